#include "acompanhamentoleituras.h"

#include "config.h"
#include "sounds.h"

namespace {

bool sonsLigados() {
    try {
        return LerConfig(Config::Sons).trimmed().compare(QLatin1String("N"), Qt::CaseInsensitive) != 0;
    } catch (const std::exception&) {
        return true; // unreadable settings are told elsewhere; the sound still helps
    }
}

platform::Sound somDe(TAcompanhamentoLeituras::Desfecho desfecho) {
    switch (desfecho) {
    case TAcompanhamentoLeituras::Desfecho::Aceita:
        return platform::Sound::Accepted;
    case TAcompanhamentoLeituras::Desfecho::Recusada:
    case TAcompanhamentoLeituras::Desfecho::Reenviada:
        return platform::Sound::Refused;
    case TAcompanhamentoLeituras::Desfecho::Repetida:
        return platform::Sound::Repeated;
    default:
        return platform::Sound::Error;
    }
}

} // namespace

void TAcompanhamentoLeituras::LeituraEnviada() {
    ++m_pendentes;
    emit mudou();
}

void TAcompanhamentoLeituras::LeituraRespondida() {
    if (m_pendentes > 0)
        --m_pendentes;
    emit mudou();
}

void TAcompanhamentoLeituras::LeituraGuardada(bool gravada) {
    ++m_guardadas;
    if (!gravada)
        ++m_soNaMemoria;
    emit mudou();
}

void TAcompanhamentoLeituras::LeituraLiberada(bool gravada) {
    if (m_guardadas > 0)
        --m_guardadas;
    if (!gravada && m_soNaMemoria > 0)
        --m_soNaMemoria;
    emit mudou();
}

void TAcompanhamentoLeituras::GuardadaGravada() {
    if (m_soNaMemoria > 0)
        --m_soNaMemoria;
    emit mudou();
}

void TAcompanhamentoLeituras::MudaMotivoDaGuarda(Guarda motivo) {
    if (m_motivo == motivo)
        return;
    m_motivo = motivo;
    emit mudou();
}

void TAcompanhamentoLeituras::Abre(const QString& assunto) {
    if (assunto == m_assunto)
        return;
    m_assunto = assunto;
    m_desfecho = Desfecho::Nenhum;
    m_mensagem.clear();
    emit mudou();
}

void TAcompanhamentoLeituras::Informa(Desfecho desfecho, const QString& mensagem, const QString& etiqueta,
                                      const QString& assunto) {
    if (!assunto.isEmpty() && assunto != m_assunto) {
        emit informado(etiqueta, desfecho);
        return;
    }
    m_desfecho = desfecho;
    m_mensagem = mensagem;
    if (desfecho != Desfecho::Nenhum && sonsLigados())
        platform::sounds().play(somDe(desfecho));
    emit mudou();
    emit informado(etiqueta, desfecho);
}

QString TextoDaGuarda(TAcompanhamentoLeituras::Guarda motivo, int leituras, bool todasGravadas) {
    const QString causa = motivo == TAcompanhamentoLeituras::Guarda::Certificado
                              ? QStringLiteral("Certificado recusado")
                              : QStringLiteral("Sem conexão");
    if (todasGravadas)
        return leituras == 1 ? causa + QStringLiteral(" — 1 leitura guardada")
                             : causa + QStringLiteral(" — %1 leituras guardadas").arg(leituras);
    return leituras == 1 ? causa + QStringLiteral(" — 1 leitura aguardando")
                         : causa + QStringLiteral(" — %1 leituras aguardando").arg(leituras);
}
