#include "config.h"

#include "inifile.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStandardPaths>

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

// The section as last read, and what the file looked like then. Shared by the GUI thread and the workers:
// a read costs one look at the file's metadata, and the file itself is read again only when that changed
// (edited by hand while the program runs) or the program saved it.
class Memoria {
public:
    QString caminho() {
        std::lock_guard trava(m_trava);
        return m_caminho.atual();
    }

    QString ler(const QString& chave) {
        std::lock_guard trava(m_trava);
        const QString caminho = m_caminho.atual();
        if (caminho != m_lido) {
            m_lido = caminho;
            m_nomeLocal = QFile::encodeName(caminho);
            m_valida = false;
        }
        const Versao agora = versaoNoDisco(m_nomeLocal);
        if (!m_valida || !(agora == m_versao)) {
            platform::IniFile ini(caminho);
            ini.setMaxSize(Config::TamanhoMaximoArquivo);
            m_valores = ini.readSection(Config::Secao);
            m_versao = agora;
            m_valida = true;
        }
        return m_valores.value(chave.toLower());
    }

    void esquecer() {
        std::lock_guard trava(m_trava);
        m_valida = false;
    }

private:
    std::mutex m_trava;
    Caminho m_caminho;
    QString m_lido;         // the path the values were read from
    QByteArray m_nomeLocal; // that path, as the system takes it
    bool m_valida = false;
    Versao m_versao;
    QHash<QString, QString> m_valores;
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
    return normalizado(chave, memoria().ler(chave));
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
