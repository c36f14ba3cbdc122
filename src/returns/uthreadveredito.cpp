/*
 * Records how one label's request ended: a reply is registered as a verdict and then announced,
 * while a failure sets MsgErro and is logged by MostraErro.
 */
#include "uthreadveredito.h"

#include "dadosdevolucao.h"

TProcessaVeredito::TProcessaVeredito(TDadosDevolucao& dados, const QString& etiqueta)
    : TProcessaEtiqueta(dados.Acompanhamento, etiqueta)
    , m_dados(dados)
{
}

QString TProcessaVeredito::PrefixoDoErro() const
{
    return QStringLiteral("ERRO:");
}

void TProcessaVeredito::ProcessaRetorno()
{
    // MsgErro must be set before MostraErro, which logs whatever it holds; returning then avoids
    // dereferencing an empty Resposta.
    if (!Resposta) {
        MsgErro = Resposta.falha() == RespostaServidor::Falha::SemResposta
                      ? SemRespostaDoServidor
                      : QStringLiteral("ERRO NO PROCESSO");
        MostraErro();
        return;
    }
    // Registering comes first because the announcement is built from the verdict it returns:
    // accepted or refused, then status, a space and the message.
    const TDadosDevolucao::Veredito veredito = m_dados.RegistraVeredito(*Resposta, Reenviada());
    Informa(veredito.aceito() ? Desfecho::Aceita : Desfecho::Recusada,
            veredito.Status + QLatin1Char(' ') + veredito.Mensagem);
}

void TProcessaVeredito::MostraErro()
{
    m_dados.RegistraErro(Etiqueta(), MsgErro);
}
