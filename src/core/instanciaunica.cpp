#include "instanciaunica.h"

#include "config.h"

#include <QDir>
#include <QFileInfo>

TInstanciaUnica::TInstanciaUnica(const QString& caminho)
    : m_caminho(caminho)
    , m_trava(caminho) {
    // Held for the whole run: only a dead owner makes the lock stale, never its age.
    m_trava.setStaleLockTime(0);
}

QString TInstanciaUnica::CaminhoPadrao() {
    return QFileInfo(CaminhoConfig()).dir().filePath(QStringLiteral("coletor.lock"));
}

TInstanciaUnica::Resultado TInstanciaUnica::Obtem() {
    QDir().mkpath(QFileInfo(m_caminho).absolutePath());
    if (m_trava.tryLock(0))
        return Resultado::Obtida;
    if (m_trava.error() == QLockFile::LockFailedError)
        return Resultado::JaAberta;
    qWarning("No lock for this home folder (%s): another program could run beside this one",
             qPrintable(m_caminho));
    return Resultado::SemTrava;
}
