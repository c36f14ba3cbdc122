#include "processaetiqueta.h"

TProcessaEtiqueta::TProcessaEtiqueta(TAcompanhamentoLeituras& acompanhamento, const QString& etiqueta)
    : m_acompanhamento(acompanhamento)
    , m_etiqueta(etiqueta)
{
    m_acompanhamento.LeituraEnviada();
}

void TProcessaEtiqueta::Informa(Desfecho desfecho, const QString& texto)
{
    m_acompanhamento.Informa(desfecho, QStringLiteral("Etiqueta %1: %2").arg(m_etiqueta, texto));
}

void TProcessaEtiqueta::Execute()
{
    try {
        try {
            Resposta = Chamar();
            if (!Resposta) {
                const QString falha = TextoDaFalha(MensagemDeFalha(), Resposta);
                Synchronize([this, &falha] { Informa(Desfecho::Falhou, falha); });
            }
            const bool semChamada = Resposta.falha() == RespostaServidor::Falha::Configuracao;
            if (Resposta || (ProcessaSemResposta() && !semChamada))
                Synchronize([this] { ProcessaRetorno(); });
        } catch (const std::exception& erro) {
            MsgErro = PrefixoDoErro() + QString::fromUtf8(erro.what());
            Synchronize([this] {
                MostraErro();
                Informa(Desfecho::Falhou, MsgErro);
            });
        }
    } catch (const std::exception& erro) {
        // Even recording the failure failed: it is only logged, but the label no longer waits.
        qWarning("Label worker could not record its failure: %s", erro.what());
    }
    Resposta.reset();
    Synchronize([this] {
        m_acompanhamento.LeituraRespondida();
        LeituraEncerrada();
    });
}
