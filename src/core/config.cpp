#include "config.h"

#include "inifile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHash>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>

#include <sys/stat.h>

#include <mutex>

namespace {

// The settings file's path. Finding the documents folder reads the desktop's folder settings from disk,
// so it is found again only when the environment it comes from changes (a test's home folder).
class Caminho {
public:
    QString atual() {
        Ambiente agora{qgetenv("HOME"), qgetenv("XDG_CONFIG_HOME")};
        if (m_caminho.isEmpty() || !(agora == m_ambiente)) {
            const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
            m_caminho = QDir(documentos).filePath(QStringLiteral("Tervalo/config.ini"));
            m_ambiente = std::move(agora);
        }
        return m_caminho;
    }

private:
    struct Ambiente {
        QByteArray home;
        QByteArray configHome;
        bool operator==(const Ambiente&) const = default;
    };
    Ambiente m_ambiente;
    QString m_caminho;
};

// What the file looked like on the disk: a hand edit, or a file put in its place, differs in one of these.
struct Versao {
    bool existe = false;
    dev_t dispositivo = 0;
    ino_t inode = 0;
    off_t tamanho = 0;
    qint64 modificadoNs = 0;
    bool operator==(const Versao&) const = default;
};

Versao versaoNoDisco(const QByteArray& caminho) {
    struct stat info {};
    if (::stat(caminho.constData(), &info) != 0)
        return {};
    return {true, info.st_dev, info.st_ino, info.st_size,
            qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

bool naThreadPrincipal() {
    const QCoreApplication* aplicacao = QCoreApplication::instance();
    return aplicacao && QThread::currentThread() == aplicacao->thread();
}

// The section as last read. Shared by the GUI thread and the workers: a read costs no look at the disk.
// The file is read again after the program saves it, and after it changes on the disk (edited by hand
// while the program runs), which a watcher on the GUI thread tells as soon as its event loop turns. Until
// the watcher is set up for the file (before the GUI thread's first read, after the home folder changes),
// each read looks at the file's metadata instead.
class Memoria {
public:
    QString caminho() {
        std::lock_guard trava(m_trava);
        return m_caminho.atual();
    }

    QHash<QString, QString> valores() {
        std::lock_guard trava(m_trava);
        const QString caminho = m_caminho.atual();
        if (caminho != m_lido) {
            m_lido = caminho;
            m_nomeLocal = QFile::encodeName(caminho);
            m_valida = false;
            m_vigiado = false;
        }
        if (!vigiado() && naThreadPrincipal())
            vigiar();
        if (m_valida && !vigiado() && !(versaoNoDisco(m_nomeLocal) == m_versao))
            m_valida = false;
        if (!m_valida) {
            // Taken before reading: a change made meanwhile is seen at the next read.
            m_versao = versaoNoDisco(m_nomeLocal);
            platform::IniFile ini(caminho);
            ini.setMaxSize(Config::TamanhoMaximoArquivo);
            m_valores = ini.readSection(Config::Secao);
            m_valida = true;
        }
        return m_valores;
    }

    void esquecer() {
        std::lock_guard trava(m_trava);
        m_valida = false;
    }

private:
    bool vigiado() const { return m_vigiado && m_vigia; }

    // GUI thread, under the lock: watches the file, and the folder it is in (or would be: the nearest one
    // that exists), which tells when the file is created or replaced.
    void vigiar() {
        if (!m_vigia) {
            m_vigia = new QFileSystemWatcher(QCoreApplication::instance());
            const auto mudou = [this] { aoMudarNoDisco(); };
            QObject::connect(m_vigia, &QFileSystemWatcher::fileChanged, m_vigia, mudou);
            QObject::connect(m_vigia, &QFileSystemWatcher::directoryChanged, m_vigia, mudou);
        }
        const QStringList antes = m_vigia->files() + m_vigia->directories();
        if (!antes.isEmpty())
            m_vigia->removePaths(antes);
        QStringList caminhos;
        if (QFileInfo::exists(m_lido))
            caminhos << m_lido;
        QString pasta = QFileInfo(m_lido).absolutePath();
        while (!QFileInfo(pasta).isDir() && QFileInfo(pasta).absolutePath() != pasta)
            pasta = QFileInfo(pasta).absolutePath();
        caminhos << pasta;
        m_vigia->addPaths(caminhos);
        m_vigiado = true;
        // What the disk held before the watch began is read again once.
        m_valida = false;
    }

    void aoMudarNoDisco() {
        std::lock_guard trava(m_trava);
        m_valida = false;
        // A file put in place of the watched one, or created, is watched from now on.
        if (m_vigiado)
            vigiar();
    }

    std::mutex m_trava;
    Caminho m_caminho;
    QString m_lido;         // the path the values were read from
    QByteArray m_nomeLocal; // that path, as the system takes it
    bool m_valida = false;
    Versao m_versao; // what the file looked like when read, for reads made while it is not watched
    QHash<QString, QString> m_valores;
    QPointer<QFileSystemWatcher> m_vigia; // lives on the GUI thread, with the application
    bool m_vigiado = false;               // the watcher watches m_lido
};

Memoria& memoria() {
    static Memoria unica;
    return unica;
}

QString normalizado(const QString& chave, QString valor) {
    if (chave.compare(Config::URLServer, Qt::CaseInsensitive) == 0) {
        valor = valor.trimmed();
        while (valor.endsWith(u'/'))
            valor.chop(1);
    }
    return valor;
}

} // namespace

QString caminhoConfig() {
    return memoria().caminho();
}

QString lerConfig(const QString& chave) {
    return lerConfigInteira().valor(chave);
}

QString ConfigLida::valor(const QString& chave) const {
    return normalizado(chave, m_valores.value(chave.toLower()));
}

ConfigLida lerConfigInteira() {
    ConfigLida lida;
    lida.m_valores = memoria().valores();
    return lida;
}

qint32 filialInteira() {
    bool inteiro = false;
    const qint32 filial = lerConfig(Config::Filial).toInt(&inteiro);
    return inteiro ? filial : 0;
}

void gravarConfig(const QString& chave, const QString& valor) {
    gravarConfig({{chave, valor}});
}

void gravarConfig(const QList<QPair<QString, QString>>& valores) {
    QList<QPair<QString, QString>> gravados;
    for (const auto& [chave, valor] : valores)
        gravados.append({chave, normalizado(chave, valor)});
    platform::IniFile ini(caminhoConfig());
    ini.setMaxSize(Config::TamanhoMaximoArquivo);
    ini.writeStrings(Config::Secao, gravados);
    // The file's time may not tell two saves within its resolution apart.
    memoria().esquecer();
}

void substituirConfig(const QList<QPair<QString, QString>>& valores) {
    platform::IniFile(caminhoConfig()).replace(Config::Secao, valores);
    memoria().esquecer();
}
