#include "leituraveredito.h"

TProcessaVeredito::TProcessaVeredito(TDadosDevolucao& dados, TDadosDevolucao::Fluxo fluxo,
                                     const QString& etiqueta)
    : TProcessaEtiqueta(dados.Acompanhamento, etiqueta, TDadosDevolucao::Assunto(fluxo))
    , m_dados(dados)
    , m_fluxo(fluxo) {}

QString TProcessaVeredito::PrefixoDoErro() const {
    return QStringLiteral("ERRO:");
}

void TProcessaVeredito::ProcessaRetorno() {
    if (!Resposta) {
        MsgErro = Resposta.falha() == RespostaServidor::Falha::SemResposta
                      ? SemRespostaDoServidor
                      : QStringLiteral("ERRO NO PROCESSO");
        MostraErro();
        return;
    }
    const TDadosDevolucao::Veredito veredito = m_dados.RegistraVeredito(m_fluxo, *Resposta, Reenviada());
    Informa(veredito.aceito() ? Desfecho::Aceita : Desfecho::Recusada,
            veredito.Status + QLatin1Char(' ') + veredito.Mensagem);
}

void TProcessaVeredito::MostraErro() {
    m_dados.RegistraErro(m_fluxo, Etiqueta(), MsgErro);
}
