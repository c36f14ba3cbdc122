/*
 * Works out how many entries of a reply's list are real and checks that none of them is null, so
 * callers can read that many without testing each.
 */
#include "listas.h"

int tamanhoDaLista(const platform::JsonNode& campos) {
    const platform::JsonNode itens = campos.get(QStringLiteral("FItems"));
    const int capacidade = itens.count();
    int tamanho = capacidade;
    if (const platform::JsonNode fcount = campos.find(QStringLiteral("FCount")); !fcount.isMissing()) {
        tamanho = fcount.asInteger();
        if (tamanho < 0 || tamanho > capacidade)
            throw platform::JsonError(QStringLiteral("Lista malformada em \"%1\": FCount %2 para %3 itens")
                                          .arg(campos.path())
                                          .arg(tamanho)
                                          .arg(capacidade)
                                          .toStdString());
    } else {
        // FItems of [a, b, null, null] gives 2, and all nulls give 0. In [a, null, b, null] the
        // trimming stops at 3, and the loop below then throws for item 1.
        while (tamanho > 0 && itens.at(tamanho - 1).isNull())
            --tamanho;
    }
    for (int i = 0; i < tamanho; ++i) {
        if (itens.at(i).isNull())
            throw platform::JsonError(QStringLiteral("Lista malformada em \"%1\": o item %2 é nulo")
                                          .arg(itens.path())
                                          .arg(i)
                                          .toStdString());
    }
    return tamanho;
}
