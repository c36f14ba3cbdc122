#pragma once

#include "fluxodeleitura.h"

class TelaTransferencia;

namespace bench {

// Validating the labels of a stock transfer: the simplest scan path.
class FluxoTransferencia : public FluxoDeLeitura {
public:
    explicit FluxoTransferencia(DadosDoColetor& dados);
    ~FluxoTransferencia() override;

    const char* nome() const override { return "transfer validation"; }
    ServidorDeLeituras::Resposta responder(const QString& metodo,
                                           const QStringList& segmentos) const override;
    QByteArray urlDaLeitura(const QByteArray& baseUrl, int i) const override;
    void preparar(int quantidade) override;
    QWidget& tela() override;
    QLineEdit& caixa() override;
    QString etiqueta(int i) const override;
    int aplicadas() const override;
    AcompanhamentoLeituras& acompanhamento() override;

private:
    DadosDoColetor& m_dados;
    std::unique_ptr<TelaTransferencia> m_tela;
};

} // namespace bench
