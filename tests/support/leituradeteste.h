#pragma once

#include "leituraetiqueta.h"

#include <QString>

// A flow's label read reduced to what the label queue sees: a label, its request (a tunnel entry of
// operator "ana" on branch 1), and the verdict the server's "Status" and "Mensagem" tell.
class LeituraDeTeste : public LeituraEtiqueta {
public:
    static inline const QString Metodo = QStringLiteral("/datasnap/rest/TSMExpedicao/fsEntradaTunnel/");

    LeituraDeTeste(AcompanhamentoLeituras& acompanhamento, const QString& etiqueta)
        : LeituraEtiqueta(acompanhamento, etiqueta) {}

    PedidoServidor pedidoAoServidor() const override {
        return {QStringLiteral("TSMExpedicao/fsEntradaTunnel"),
                {QStringLiteral("1"), etiqueta(), QStringLiteral("ana")}};
    }

    static QByteArray veredito(const char* status, const char* mensagem) {
        return QStringLiteral(R"({"result":[{"fields":{"Status":"%1","Mensagem":"%2"}}]})")
            .arg(QLatin1String(status), QString::fromUtf8(mensagem))
            .toUtf8();
    }

protected:
    QString mensagemDeFalha() const override { return QStringLiteral("Não foi possivel dar entrada."); }
    void processaRetorno() override {
        const QString status = m_resposta->get(QStringLiteral("result[0].fields.Status")).asText();
        informa(status == QLatin1String("OK") ? Desfecho::Aceita : Desfecho::Recusada,
                m_resposta->get(QStringLiteral("result[0].fields.Mensagem")).asText());
    }
    void mostraErro() override {}
};
