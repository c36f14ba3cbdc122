#pragma once

#include <QString>

// Removes leading and trailing blanks and control characters (codes up to 32).
QString aparar(const QString& texto);

// A scanner read of exactly 20 characters carries the application identifier
// "00" before an 18-digit SSCC: drop those two characters.
QString regraVinteCaracteres(const QString& leitura);

// A text from a server reply as a message quotes it: at most its first TamanhoDoTrecho characters, then
// "…". However large the reply, a message box or a status line stays quick to lay out and readable.
constexpr qsizetype TamanhoDoTrecho = 300;
QString trecho(const QString& texto);
// The same for a body not yet decoded: no more of it than is shown is read.
QString trecho(const QByteArray& utf8);

// Box labels have 12 characters or fewer; 18 is the SSCC of a pallet or a box. Any other length is a
// misread.
bool tamanhoDeEtiqueta(qsizetype tamanho);
// Why a read of that length is refused on the handheld.
QString motivoTamanhoInvalido(qsizetype tamanho);
