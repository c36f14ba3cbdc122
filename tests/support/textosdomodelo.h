#pragma once

#include <QAbstractItemModel>
#include <QStringList>

// What a model shows in one column, row by row: the texts a grid over it shows.
inline QStringList textosDaColuna(const QAbstractItemModel& modelo, int coluna = 0) {
    QStringList textos;
    for (int linha = 0; linha < modelo.rowCount(); ++linha)
        textos << modelo.index(linha, coluna).data().toString();
    return textos;
}
