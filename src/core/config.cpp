#include "config.h"

#include "inifile.h"

#include <QDir>
#include <QStandardPaths>

QString CaminhoConfig()
{
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documentos).filePath(QStringLiteral("Tervalo/config.ini"));
}

QString LerConfig(const QString& chave)
{
    return platform::IniFile(CaminhoConfig()).readString(Config::Secao, chave);
}

void GravarConfig(const QString& chave, const QString& valor)
{
    platform::IniFile(CaminhoConfig()).writeString(Config::Secao, chave, valor);
}
