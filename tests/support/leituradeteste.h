#pragma once

#include "leituraetiqueta.h"

#include <QString>

// A flow's label read reduced to what the label queue sees: a label, its request (a tunnel entry of
// operator "ana" on branch 1), and the verdict the server's "Status" and "Mensagem" tell.
class LeituraDeTeste : public TProcessaEtiqueta {
public:
    static inline const QString Metodo = QStringLiteral("/datasnap/rest/TSMExpedicao/fsEntradaTunnel/");

    LeituraDeTeste(TAcompanhamentoLeituras& acompanhamento, const QString& etiqueta)
        : TProcessaEtiqueta(acompanhamento, etiqueta)
    {
    }

    PedidoServidor PedidoAoServidor() const override
    {
        return {QStringLiteral("TSMExpedicao/fsEntradaTunnel"), {QStringLiteral("1"), Etiqueta(), QStringLiteral("ana")}};
    }

    static QByteArray veredito(const char* status, const char* mensagem)
    {
        return QStringLiteral(R"({"result":[{"fields":{"Status":"%1","Mensagem":"%2"}}]})")
            .arg(QLatin1String(status), QString::fromUtf8(mensagem))
            .toUtf8();
    }

protected:
    QString MensagemDeFalha() const override { return QStringLiteral("Não foi possivel dar entrada."); }
    void ProcessaRetorno() override
    {
        const QString status = Resposta->get(QStringLiteral("result[0].fields.Status")).asText();
        Informa(status == QLatin1String("OK") ? Desfecho::Aceita : Desfecho::Recusada,
                Resposta->get(QStringLiteral("result[0].fields.Mensagem")).asText());
    }
    void MostraErro() override {}
};
