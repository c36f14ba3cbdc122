#pragma once

#include "jsonfixture.h"
#include "operadorfixture.h"
#include "respostascarga.h"
#include "telateste.h"
#include "worker.h"

#include <QTest>

#include <memory>

// Loads and orders as the fake server gives them, for operator "op" of branch "01".
struct CargaFixture : OperadorFixture {
    DadosCarga& carga = dados.carga;

    // Load 77: order 5 (items "9", "10" and "7"; "10" is over-loaded) and order 3 (items "9" and "60").
    static QByteArray cargaPadrao(const char* placa = "ABC1D23") {
        using namespace respostas;
        return envelope(respostas::carga(
            77,
            {pedido(5, {item("9", 10, 4, 1), item("10", 10, 12, 3), item("7", 2, 0)}, 22, true,
                    QStringLiteral("MERCADO-CENTRAL")),
             pedido(3, {item("9", 10, 0), item("60", 1, 0)}, 11, true, QStringLiteral("EMPORIO"))},
            placa));
    }

    void carregar(const QByteArray& resposta = cargaPadrao()) {
        carga.carregaCarga(*testsupport::json(resposta));
    }

    // The order the operator chose, as the order screen leaves it.
    void escolher(int codPedido) { QVERIFY(carga.abrePedido(codPedido)); }

    static QString caminho(const QString& metodo, const QString& parametros) {
        return Raiz + metodo + QLatin1Char('/') + parametros;
    }
    // A label sent for order `pedido` of load 77, as the server receives it.
    static QString carregamento(const QString& etiqueta, int pedido = 5) {
        return caminho(QStringLiteral("CarregarEtiqueta_Carga"),
                       QStringLiteral("1/77/%1/%2/op").arg(pedido).arg(etiqueta));
    }
    static QString remocao(const QString& etiqueta, int pedido = 5) {
        return caminho(QStringLiteral("RemoverEtiqueta_Carga"),
                       QStringLiteral("1/77/%1/%2/op").arg(pedido).arg(etiqueta));
    }

    // A value of an order's row, or of one of its items; -999 when there is no such row.
    template <class Valor> Valor doPedido(int codPedido, Valor DadosCarga::Pedido::*campo) const {
        const DadosCarga::Pedido* pedido = carga.pedidos().find(codPedido);
        return pedido ? pedido->*campo : Valor(-999);
    }
    template <class Valor>
    Valor doItem(int codPedido, const char* codItem, Valor DadosCarga::Item::*campo) const {
        const DadosCarga::Item* item = carga.itens().find({codPedido, QString::fromLatin1(codItem)});
        return item ? item->*campo : Valor(-999);
    }

    QStringList linhasDeErro() const {
        QStringList linhas;
        for (const LogLeituras::Linha& linha : carga.log().linhas())
            linhas << linha.mensagemFormatada;
        return linhas;
    }
};
