/*
 * Carries one label read from its start to the outcome told to the operator. A read goes to the
 * one installed destination or, with none, out in a single send whose callback runs conclui, where
 * the flow's own steps are called. The constructor and reabre each raise the count of waiting
 * labels, and conclui or descartada lowers it, so each raise needs exactly one of those two to
 * follow.
 */
#include "leituraetiqueta.h"

#include "envioleitura.h"
#include "texto.h"

#include <memory>

namespace {

LeituraEtiqueta::Destino* s_destino = nullptr;

} // namespace

void LeituraEtiqueta::defineDestino(Destino* destino) {
    s_destino = destino;
}

LeituraEtiqueta::LeituraEtiqueta(AcompanhamentoLeituras& acompanhamento, const QString& etiqueta,
                                 const QString& assunto)
    : m_acompanhamento(acompanhamento)
    , m_etiqueta(etiqueta)
    , m_assunto(assunto) {
    m_acompanhamento.leituraEnviada();
}

LeituraEtiqueta::~LeituraEtiqueta() = default;

// The read must have been made with new, because ownership of this is taken here. The caller must
// not touch it afterwards: it may already be gone when start returns.
void LeituraEtiqueta::start() {
    std::unique_ptr<LeituraEtiqueta> leitura(this);
    if (s_destino)
        s_destino->recebe(std::move(leitura));
    else
        enviaUmaVez(std::move(leitura));
}

void LeituraEtiqueta::enviaUmaVez(std::unique_ptr<LeituraEtiqueta> leitura) {
    // The read lives as long as its one request.
    const std::shared_ptr<LeituraEtiqueta> dono(std::move(leitura));
    (new EnvioLeitura(dono->pedidoAoServidor(), [dono](RespostaServidor&& resposta) {
        dono->conclui(std::move(resposta));
    }))->start();
}

void LeituraEtiqueta::informa(Desfecho desfecho, const QString& texto) {
    m_desfecho = desfecho;
    m_mensagem = trecho(texto);
    // The prefix goes on after trecho has cut the text, so it always stays whole: a refusal "x" is
    // told as "reenviada após perda da resposta: x".
    if (desfecho == Desfecho::Recusada && m_reenviada) {
        m_desfecho = Desfecho::Reenviada;
        m_mensagem = QStringLiteral("reenviada após perda da resposta: ") + m_mensagem;
    }
    m_acompanhamento.informaEtiqueta(m_desfecho, m_etiqueta, m_mensagem, m_assunto);
}

void LeituraEtiqueta::reabre() {
    m_desfecho = Desfecho::Nenhum;
    m_mensagem.clear();
    m_msgErro.clear();
    m_resposta = RespostaServidor();
    m_acompanhamento.leituraEnviada();
}

void LeituraEtiqueta::descartada() {
    m_acompanhamento.leituraRespondida();
    leituraEncerrada();
}

void LeituraEtiqueta::conclui(RespostaServidor resposta) {
    m_resposta = std::move(resposta);
    try {
        try {
            if (m_resposta.falha() == RespostaServidor::Falha::SemResposta)
                informa(Desfecho::Falhou, SemRespostaDoServidor);
            else if (!m_resposta)
                informa(Desfecho::Falhou, textoDaFalha(mensagemDeFalha(), m_resposta));
            // For a flow with processaSemResposta, a Configuracao failure goes to mostraErro and
            // other failures to processaRetorno; for the rest, a failure runs neither.
            const bool semChamada = m_resposta.falha() == RespostaServidor::Falha::Configuracao;
            if (m_resposta || (processaSemResposta() && !semChamada)) {
                processaRetorno();
            } else if (processaSemResposta()) {
                m_msgErro = prefixoDoErro() + m_resposta.detalhe();
                mostraErro();
            }
        } catch (const std::exception& erro) {
            // An exception here may come after an outcome was already told; the Falhou below then
            // replaces it in m_desfecho.
            m_msgErro = prefixoDoErro() + QString::fromUtf8(erro.what());
            mostraErro();
            informa(Desfecho::Falhou, m_msgErro);
        }
    } catch (const std::exception& erro) {
        // Even recording the failure failed: it is only logged, but the label no longer waits.
        qWarning("Label worker could not record its failure: %s", erro.what());
    }
    // Outside both try blocks, so a std::exception from the flow's steps still lets the count go
    // down.
    m_resposta.reset();
    m_acompanhamento.leituraRespondida();
    leituraEncerrada();
}
