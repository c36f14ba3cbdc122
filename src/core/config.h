#pragma once

#include <QString>

// The three settings kept between runs, in one INI file. Every read opens the
// file afresh, so a value saved on the settings screen is seen by the next read.
namespace Config {
inline const QString Secao = QStringLiteral("Brasquel");
inline const QString URLServer = QStringLiteral("URLServer");
inline const QString Filial = QStringLiteral("Filial");
inline const QString Usuario = QStringLiteral("Usuario");
} // namespace Config

QString CaminhoConfig();
QString LerConfig(const QString& chave);
void GravarConfig(const QString& chave, const QString& valor);
