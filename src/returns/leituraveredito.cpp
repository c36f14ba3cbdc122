/*
 * Turns the end of one label's request into a log entry: a reply goes through registraVeredito, a
 * failure through mostraErro, both under the flow fixed at construction.
 */
#include "leituraveredito.h"

LeituraVeredito::LeituraVeredito(DadosDevolucao& dados, DadosDevolucao::Fluxo fluxo, const QString& etiqueta)
    : LeituraEtiqueta(dados.acompanhamento, etiqueta, DadosDevolucao::assunto(fluxo))
    , m_dados(dados)
    , m_fluxo(fluxo) {}

QString LeituraVeredito::prefixoDoErro() const {
    return QStringLiteral("ERRO:");
}

void LeituraVeredito::processaRetorno() {
    // SemResposta gets the shared no-answer text and any other failure "ERRO NO PROCESSO"; the
    // return keeps the empty reply from being dereferenced below.
    if (!m_resposta) {
        m_msgErro = m_resposta.falha() == RespostaServidor::Falha::SemResposta
                        ? SemRespostaDoServidor
                        : QStringLiteral("ERRO NO PROCESSO");
        mostraErro();
        return;
    }
    const DadosDevolucao::Veredito veredito = m_dados.registraVeredito(m_fluxo, *m_resposta, reenviada());
    informa(veredito.aceito() ? Desfecho::Aceita : Desfecho::Recusada,
            veredito.status + QLatin1Char(' ') + veredito.mensagem);
}

void LeituraVeredito::mostraErro() {
    m_dados.registraErro(m_fluxo, etiqueta(), m_msgErro);
}
