#include "config.h"

#include "inifile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

#include <mutex>

namespace {

// The section as last read, and what the file looked like then. Shared by the GUI thread and the workers.
class Memoria {
public:
    QString ler(const QString& caminho, const QString& chave) {
        std::lock_guard trava(m_trava);
        const QFileInfo arquivo(caminho);
        const Versao agora{caminho, arquivo.exists(), arquivo.exists() ? arquivo.lastModified() : QDateTime(),
                           arquivo.exists() ? arquivo.size() : -1};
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
    struct Versao {
        QString caminho;
        bool existe = false;
        QDateTime modificado;
        qint64 tamanho = -1;
        bool operator==(const Versao&) const = default;
    };

    std::mutex m_trava;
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
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documentos).filePath(QStringLiteral("Tervalo/config.ini"));
}

QString lerConfig(const QString& chave) {
    return normalizado(chave, memoria().ler(caminhoConfig(), chave));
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
