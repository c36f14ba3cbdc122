#include "situacaoservidor.h"

#include <QCoreApplication>
#include <QMutexLocker>

SituacaoServidor::SituacaoServidor() {
    // Its first call may come from a worker: the signal must still reach the GUI thread's receivers.
    if (const QCoreApplication* app = QCoreApplication::instance())
        moveToThread(app->thread());
}

SituacaoServidor& SituacaoServidor::instancia() {
    // Never freed: a worker still in flight at the program's end may tell it its last outcome.
    static SituacaoServidor* const unica = new SituacaoServidor;
    return *unica;
}

SituacaoServidor::Ultima SituacaoServidor::ultima() const {
    const QMutexLocker trava(&m_mutex);
    return m_ultima;
}

std::optional<SituacaoServidor::Situacao> SituacaoServidor::situacaoDe(const RespostaServidor& resposta) {
    using Falha = RespostaServidor::Falha;
    if (resposta)
        return Situacao::Responde;
    switch (resposta.falha()) {
    case Falha::Servidor:
        return Situacao::Responde;
    case Falha::Conexao:
        return Situacao::SemConexao;
    case Falha::SemResposta:
        return Situacao::SemResposta;
    case Falha::Certificado:
        return Situacao::Certificado;
    case Falha::Nenhuma:
    case Falha::Configuracao:
        break;
    }
    return std::nullopt;
}

void SituacaoServidor::registra(const QString& endereco, const RespostaServidor& resposta) {
    const std::optional<Situacao> situacao = situacaoDe(resposta);
    if (!situacao)
        return;
    // Every call of every thread comes here: local time would read the time zone's file each time.
    const QDateTime agora = QDateTime::currentDateTimeUtc();
    bool mudouAgora = false;
    {
        const QMutexLocker trava(&m_mutex);
        // A burst of reads answered within the minute tells the screens nothing new.
        mudouAgora = m_ultima.situacao != *situacao || m_ultima.endereco != endereco ||
                     !m_ultima.quando.isValid() || m_ultima.quando.secsTo(agora) >= 60 ||
                     m_ultima.quando.time().minute() != agora.time().minute();
        m_ultima = {*situacao, agora, endereco};
    }
    if (mudouAgora)
        QMetaObject::invokeMethod(
            this, [this] { emit mudou(); }, Qt::QueuedConnection);
}
