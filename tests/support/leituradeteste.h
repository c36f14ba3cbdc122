#pragma once

#include "catalogoleituras.h"
#include "leituraetiqueta.h"
#include "metodosservidor.h"

#include <QString>

// A flow's label read reduced to what the label queue sees: a label, its request (a tunnel entry of
// operator "ana" on branch 1), and the verdict the server's "Status" and "Mensagem" tell. It registers
// that kind of read as the tunnel flow does, so a test using it links no flow.
class LeituraDeTeste : public LeituraEtiqueta {
public:
    static inline const QString Metodo = QStringLiteral("/datasnap/rest/TSMExpedicao/fsEntradaTunnel/");

    static VereditoLeitura vereditoDe(const platform::JsonReply& resposta) {
        const QString status = resposta.get(QStringLiteral("result[0].fields.Status")).asText();
        return {status == QLatin1String("OK") ? Desfecho::Aceita : Desfecho::Recusada,
                resposta.get(QStringLiteral("result[0].fields.Mensagem")).asText()};
    }
    static inline const bool Registrada = CatalogoLeituras::registra(
        {Servidor::Metodo::FsEntradaTunnel, QStringLiteral("Entrada Tunnel"), &LeituraDeTeste::vereditoDe});

    LeituraDeTeste(AcompanhamentoLeituras& acompanhamento, const QString& etiqueta)
        : LeituraEtiqueta(acompanhamento, etiqueta) {
        Q_UNUSED(Registrada); // odr-used, so that every test including this header registers it
    }

    PedidoServidor pedidoAoServidor() const override {
        return Servidor::Pedido::fsEntradaTunnel(QStringLiteral("1"), etiqueta(), QStringLiteral("ana"));
    }

    static QByteArray veredito(const char* status, const char* mensagem) {
        return QStringLiteral(R"({"result":[{"fields":{"Status":"%1","Mensagem":"%2"}}]})")
            .arg(QLatin1String(status), QString::fromUtf8(mensagem))
            .toUtf8();
    }

protected:
    QString mensagemDeFalha() const override { return QStringLiteral("Não foi possivel dar entrada."); }
    void processaRetorno() override {
        const VereditoLeitura veredito = vereditoDe(*m_resposta);
        informa(veredito.desfecho, veredito.mensagem);
    }
    void mostraErro() override {}
};
