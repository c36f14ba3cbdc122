/*
 * Keeps two counts and the last outcome of a flow's reads, and tells listeners of each change
 * through mudou. Sends and replies move m_pendentes, keeping and releasing move m_guardadas, and
 * Informa stores an outcome, sounds it and then announces it, so a slot that reads the getters
 * already finds the new values.
 */
#include "acompanhamento.h"

#include "config.h"
#include "sounds.h"

namespace {

bool sonsLigados()
{
    try {
        // Just N turns the sounds off, in either case and with blanks around it: " n " is off, an
        // empty value is on.
        return LerConfig(Config::Sons).trimmed().compare(QLatin1String("N"), Qt::CaseInsensitive) != 0;
    } catch (const std::exception&) {
        return true; // unreadable settings are told elsewhere; the sound still helps
    }
}

platform::Sound somDe(TAcompanhamentoLeituras::Desfecho desfecho)
{
    switch (desfecho) {
    case TAcompanhamentoLeituras::Desfecho::Aceita:
        return platform::Sound::Accepted;
    case TAcompanhamentoLeituras::Desfecho::Recusada:
        return platform::Sound::Refused;
    case TAcompanhamentoLeituras::Desfecho::Repetida:
        return platform::Sound::Repeated;
    // Falhou lands here; Informa stops Nenhum before asking for a sound.
    default:
        return platform::Sound::Error;
    }
}

} // namespace

void TAcompanhamentoLeituras::LeituraEnviada()
{
    ++m_pendentes;
    emit mudou();
}

void TAcompanhamentoLeituras::LeituraRespondida()
{
    // A reply with no send counted leaves zero rather than going negative.
    if (m_pendentes > 0)
        --m_pendentes;
    emit mudou();
}

void TAcompanhamentoLeituras::LeituraGuardada()
{
    ++m_guardadas;
    emit mudou();
}

void TAcompanhamentoLeituras::LeituraLiberada()
{
    if (m_guardadas > 0)
        --m_guardadas;
    emit mudou();
}

void TAcompanhamentoLeituras::Informa(Desfecho desfecho, const QString& mensagem, const QString& etiqueta)
{
    m_desfecho = desfecho;
    m_mensagem = mensagem;
    if (desfecho != Desfecho::Nenhum && sonsLigados())
        platform::sounds().play(somDe(desfecho));
    emit mudou();
    emit informado(etiqueta, desfecho);
}
