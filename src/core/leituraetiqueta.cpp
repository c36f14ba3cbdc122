#include "leituraetiqueta.h"

#include "envioleitura.h"
#include "filaleituras.h"
#include "texto.h"

#include <memory>

TProcessaEtiqueta::TProcessaEtiqueta(TAcompanhamentoLeituras& acompanhamento, const QString& etiqueta,
                                     const QString& assunto)
    : m_acompanhamento(acompanhamento)
    , m_etiqueta(etiqueta)
    , m_assunto(assunto) {
    m_acompanhamento.LeituraEnviada();
}

TProcessaEtiqueta::~TProcessaEtiqueta() = default;

void TProcessaEtiqueta::start() {
    std::unique_ptr<TProcessaEtiqueta> leitura(this);
    if (TFilaLeituras* fila = TFilaLeituras::Instalada())
        fila->Recebe(std::move(leitura));
    else
        EnviaUmaVez(std::move(leitura));
}

void TProcessaEtiqueta::EnviaUmaVez(std::unique_ptr<TProcessaEtiqueta> leitura) {
    // The read lives as long as its one request.
    const std::shared_ptr<TProcessaEtiqueta> dono(std::move(leitura));
    (new TEnvioLeitura(dono->PedidoAoServidor(), [dono](RespostaServidor&& resposta) {
        dono->Conclui(std::move(resposta));
    }))->start();
}

void TProcessaEtiqueta::Informa(Desfecho desfecho, const QString& texto) {
    m_desfecho = desfecho;
    m_mensagem = Trecho(texto);
    if (desfecho == Desfecho::Recusada && m_reenviada) {
        m_desfecho = Desfecho::Reenviada;
        m_mensagem = QStringLiteral("reenviada após perda da resposta: ") + m_mensagem;
    }
    m_acompanhamento.Informa(m_desfecho, QStringLiteral("Etiqueta %1: %2").arg(m_etiqueta, m_mensagem),
                             m_etiqueta, m_assunto);
}

void TProcessaEtiqueta::Reabre() {
    m_desfecho = Desfecho::Nenhum;
    m_mensagem.clear();
    MsgErro.clear();
    Resposta = RespostaServidor();
    m_acompanhamento.LeituraEnviada();
}

void TProcessaEtiqueta::Descartada() {
    m_acompanhamento.LeituraRespondida();
    LeituraEncerrada();
}

void TProcessaEtiqueta::Conclui(RespostaServidor resposta) {
    Resposta = std::move(resposta);
    try {
        try {
            if (Resposta.falha() == RespostaServidor::Falha::SemResposta)
                Informa(Desfecho::Falhou, SemRespostaDoServidor);
            else if (!Resposta)
                Informa(Desfecho::Falhou, TextoDaFalha(MensagemDeFalha(), Resposta));
            const bool semChamada = Resposta.falha() == RespostaServidor::Falha::Configuracao;
            if (Resposta || (ProcessaSemResposta() && !semChamada)) {
                ProcessaRetorno();
            } else if (ProcessaSemResposta()) {
                MsgErro = PrefixoDoErro() + Resposta.detalhe();
                MostraErro();
            }
        } catch (const std::exception& erro) {
            MsgErro = PrefixoDoErro() + QString::fromUtf8(erro.what());
            MostraErro();
            Informa(Desfecho::Falhou, MsgErro);
        }
    } catch (const std::exception& erro) {
        // Even recording the failure failed: it is only logged, but the label no longer waits.
        qWarning("Label worker could not record its failure: %s", erro.what());
    }
    Resposta.reset();
    m_acompanhamento.LeituraRespondida();
    LeituraEncerrada();
}
