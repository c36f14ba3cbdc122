/*
 * Trims, shortens and checks scanned and server texts with small functions that share no state and
 * leave their input unchanged.
 */
#include "texto.h"

QString aparar(const QString& texto) {
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && texto.at(inicio).unicode() <= 32)
        ++inicio;
    // Stopping at inicio makes a text of blanks alone come out empty.
    while (fim > inicio && texto.at(fim - 1).unicode() <= 32)
        --fim;
    return texto.mid(inicio, fim - inicio);
}

QString regraVinteCaracteres(const QString& leitura) {
    return leitura.size() == 20 ? leitura.mid(2) : leitura;
}

QString trecho(const QString& texto) {
    return texto.size() > TamanhoDoTrecho ? texto.left(TamanhoDoTrecho) + QStringLiteral("…") : texto;
}

QString trecho(const QByteArray& utf8) {
    // Four bytes are the most one character takes.
    const QString inicio = QString::fromUtf8(utf8.left(TamanhoDoTrecho * 4));
    // The byte cut may split a character, but only past the 300 kept: 1200 bytes decode to about
    // 400 units or more.
    return inicio.size() > TamanhoDoTrecho || utf8.size() > TamanhoDoTrecho * 4
               ? inicio.left(TamanhoDoTrecho) + QStringLiteral("…")
               : inicio;
}

bool tamanhoDeEtiqueta(qsizetype tamanho) {
    return tamanho <= 12 || tamanho == 18;
}

QString motivoTamanhoInvalido(qsizetype tamanho) {
    return QStringLiteral("Etiqueta invalida: tamanho:") + QString::number(tamanho);
}
