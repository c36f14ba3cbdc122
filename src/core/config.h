#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

// The settings kept between runs, in one INI file. They are held in memory and read from disk again
// only when the file has changed there (or was saved here), so no request waits on the disk.
namespace Config {
inline const QString Secao = QStringLiteral("Brasquel");
inline const QString URLServer = QStringLiteral("URLServer");
inline const QString Filial = QStringLiteral("Filial");
inline const QString Usuario = QStringLiteral("Usuario");
// "N" turns the outcome sounds off.
inline const QString Sons = QStringLiteral("Sons");
// "N" turns the label queue off: a read that cannot reach the server is dropped with a warning.
inline const QString FilaDeLeituras = QStringLiteral("FilaDeLeituras");
// How the program takes the display: "cheia" (full screen), "janela" (a window); any other value or none
// decides by the screen's shape. "Escala" scales the screens (e.g. "2" or "1,5"), in place of the scale
// chosen from the screen's size.
inline const QString Tela = QStringLiteral("Tela");
inline const QString Escala = QStringLiteral("Escala");
// Limits of every server call; absent or unusable values take the defaults of the channel.
inline const QString TempoLimiteConexaoMs = QStringLiteral("TempoLimiteConexaoMs");
inline const QString TempoLimiteRespostaMs = QStringLiteral("TempoLimiteRespostaMs");
inline const QString TempoLimiteTotalMs = QStringLiteral("TempoLimiteTotalMs");
inline const QString TamanhoMaximoResposta = QStringLiteral("TamanhoMaximoResposta");
// A settings file is a few lines: anything larger is not read.
constexpr qint64 TamanhoMaximoArquivo = 1024 * 1024;
} // namespace Config

QString caminhoConfig();
// Empty text when the file, the section or the key is absent. "URLServer" comes without the slashes
// that may end it (and is saved without them), since every request adds its own. Throws (platform::IniError)
// when the file is larger than Config::TamanhoMaximoArquivo.
QString lerConfig(const QString& chave);

// The settings as they were at one moment, for a caller that reads several: one look at the file's
// state and its lock for all of them (every request reads five, from as many threads).
class ConfigLida {
public:
    // As lerConfig gives it.
    QString valor(const QString& chave) const;

private:
    friend ConfigLida lerConfigInteira();
    QHash<QString, QString> m_valores; // by key in lower case
};
// Throws as lerConfig.
ConfigLida lerConfigInteira();
// The "Filial" setting for the requests that send the branch as a number: 0 when it is not one.
qint32 filialInteira();
void gravarConfig(const QString& chave, const QString& valor);
// Several keys in one write: all of them are saved, or the file stays as it was. Throws
// (platform::IniError) when the file cannot be read, too large a file included.
void gravarConfig(const QList<QPair<QString, QString>>& valores);
// A new file holding only these keys, in place of one that cannot be read.
void substituirConfig(const QList<QPair<QString, QString>>& valores);
