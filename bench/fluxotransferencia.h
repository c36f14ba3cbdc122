#pragma once

#include "fluxodeleitura.h"

class TelaTransferencia;

namespace bench {

// A "BuscarTransferencia" reply for transfer "TR-9" holding `quantidade` labels numbered from `primeira`
// on, none validated.
QByteArray corpoDaTransferencia(int primeira, int quantidade);

// Validating the labels of a stock transfer: the simplest scan path. The transfer holds `etiquetas`
// labels, or one more than are read when that is more.
class FluxoTransferencia : public FluxoDeLeitura {
public:
    explicit FluxoTransferencia(DadosDoColetor& dados, int etiquetas = 0);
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
    int m_etiquetas;
    std::unique_ptr<TelaTransferencia> m_tela;
};

} // namespace bench
