#include "instanciaunica.h"

#include "config.h"

#include <QDir>
#include <QFileInfo>

InstanciaUnica::InstanciaUnica(const QString& caminho)
    : m_caminho(caminho)
    , m_trava(caminho) {
    // Held for the whole run: only a dead owner makes the lock stale, never its age.
    m_trava.setStaleLockTime(0);
}

QString InstanciaUnica::caminhoPadrao() {
    return QFileInfo(caminhoConfig()).dir().filePath(QStringLiteral("coletor.lock"));
}

InstanciaUnica::Resultado InstanciaUnica::obtem() {
    QDir().mkpath(QFileInfo(m_caminho).absolutePath());
    if (m_trava.tryLock(0))
        return Resultado::Obtida;
    if (m_trava.error() == QLockFile::LockFailedError)
        return Resultado::JaAberta;
    qWarning("No lock for this home folder (%s): another program could run beside this one",
             qPrintable(m_caminho));
    return Resultado::SemTrava;
}
