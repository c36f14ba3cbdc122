/*
 * Holds the counts of a flow's reads and the outcome shown for its open subject, emitting mudou
 * when they change. A read kept by the queue enters through leituraGuardada, may pass through
 * guardadaGravada, and leaves through leituraLiberada. Both informa and informaEtiqueta end in
 * registra, which alone decides whether an outcome is stored and sounded or just passed on through
 * informado.
 */
#include "acompanhamentoleituras.h"

#include "config.h"
#include "sounds.h"

namespace {

bool sonsLigados() {
    try {
        return lerConfig(Config::Sons).trimmed().compare(QLatin1String("N"), Qt::CaseInsensitive) != 0;
    } catch (const std::exception&) {
        return true; // unreadable settings are told elsewhere; the sound still helps
    }
}

platform::Sound somDe(AcompanhamentoLeituras::Desfecho desfecho) {
    switch (desfecho) {
    case AcompanhamentoLeituras::Desfecho::Aceita:
        return platform::Sound::Accepted;
    // A resent read that was refused sounds like a plain refusal; the difference is carried by the
    // Desfecho value alone.
    case AcompanhamentoLeituras::Desfecho::Recusada:
    case AcompanhamentoLeituras::Desfecho::Reenviada:
        return platform::Sound::Refused;
    case AcompanhamentoLeituras::Desfecho::Repetida:
        return platform::Sound::Repeated;
    default:
        return platform::Sound::Error;
    }
}

} // namespace

void AcompanhamentoLeituras::leituraEnviada() {
    ++m_pendentes;
    emit mudou();
}

void AcompanhamentoLeituras::leituraRespondida() {
    if (m_pendentes > 0)
        --m_pendentes;
    emit mudou();
}

void AcompanhamentoLeituras::leituraGuardada(bool gravada) {
    ++m_guardadas;
    // Memory-only reads are counted within m_guardadas, not beside it.
    if (!gravada)
        ++m_soNaMemoria;
    emit mudou();
}

// gravada must describe the read as it is now, not as it was when kept. A read kept with false
// gives counts 1 and 1, guardadaGravada makes them 1 and 0, and releasing it with true gives 0 and
// 0; false there could take away another read's memory-only count.
void AcompanhamentoLeituras::leituraLiberada(bool gravada) {
    if (m_guardadas > 0)
        --m_guardadas;
    if (!gravada && m_soNaMemoria > 0)
        --m_soNaMemoria;
    emit mudou();
}

void AcompanhamentoLeituras::guardadaGravada() {
    if (m_soNaMemoria > 0)
        --m_soNaMemoria;
    emit mudou();
}

void AcompanhamentoLeituras::mudaMotivoDaGuarda(Guarda motivo) {
    if (m_motivo == motivo)
        return;
    m_motivo = motivo;
    emit mudou();
}

void AcompanhamentoLeituras::abre(const QString& assunto) {
    // Opening the subject already open keeps its outcome on screen.
    if (assunto == m_assunto)
        return;
    m_assunto = assunto;
    esqueceDesfecho();
}

// The counts and the open subject stay as they are; mudou is emitted even if there was no outcome
// to clear.
void AcompanhamentoLeituras::esqueceDesfecho() {
    m_desfecho = Desfecho::Nenhum;
    m_mensagem.clear();
    m_motivoDoDesfecho.clear();
    m_etiquetaDaMensagem.clear();
    emit mudou();
}

void AcompanhamentoLeituras::informa(Desfecho desfecho, const QString& mensagem, const QString& etiqueta,
                                     const QString& assunto) {
    registra(desfecho, mensagem, mensagem, {}, etiqueta, assunto);
}

void AcompanhamentoLeituras::informaEtiqueta(Desfecho desfecho, const QString& etiqueta,
                                             const QString& motivo, const QString& assunto) {
    // Both texts go in with one arg call, so a "%2" inside the label is not taken for the place of
    // the reason.
    registra(desfecho, QStringLiteral("Etiqueta %1: %2").arg(etiqueta, motivo), motivo, etiqueta, etiqueta,
             assunto);
}

void AcompanhamentoLeituras::registra(Desfecho desfecho, const QString& mensagem, const QString& motivo,
                                      const QString& etiquetaDaMensagem, const QString& etiqueta,
                                      const QString& assunto) {
    // With "palete 6" open, a reply for "palete 5" leaves the stored outcome alone, yet informado
    // still goes out so listeners learn what became of that label.
    if (!assunto.isEmpty() && assunto != m_assunto) {
        emit informado(etiqueta, desfecho);
        return;
    }
    // All four fields are set before the signals, so slots never see a new outcome beside an old
    // message.
    m_desfecho = desfecho;
    m_mensagem = mensagem;
    m_motivoDoDesfecho = motivo;
    m_etiquetaDaMensagem = etiquetaDaMensagem;
    if (desfecho != Desfecho::Nenhum && sonsLigados())
        platform::sounds().play(somDe(desfecho));
    emit mudou();
    emit informado(etiqueta, desfecho);
}

QString textoDaGuarda(AcompanhamentoLeituras::Guarda motivo, int leituras, bool todasGravadas) {
    const QString causa = motivo == AcompanhamentoLeituras::Guarda::Certificado
                              ? QStringLiteral("Certificado recusado")
                              : QStringLiteral("Sem conexão");
    // One read missing from the disk changes the word for the whole count: 3 reads give "3
    // leituras guardadas" or "3 leituras aguardando". Zero takes the plural.
    if (todasGravadas)
        return leituras == 1 ? causa + QStringLiteral(" — 1 leitura guardada")
                             : causa + QStringLiteral(" — %1 leituras guardadas").arg(leituras);
    return leituras == 1 ? causa + QStringLiteral(" — 1 leitura aguardando")
                         : causa + QStringLiteral(" — %1 leituras aguardando").arg(leituras);
}
