// How long importing a large shipping load takes beside a bare parse of the same reply, at 1,000 and
// 5,000 orders of 10 items, and how long opening one order's items takes once it is loaded. Reports
// medians.
#include "dadosdocoletor.h"
#include "jsonreply.h"
#include "medidas.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

constexpr int ItemsPerOrder = 10;

// A list as the server marshals it: FCount, then its entries and the spare capacity as null slots.
QByteArray list(const char* type, const QByteArray& entries, int count, int spare) {
    QByteArray body = QByteArray(R"({"type":"TObjectList<)") + type +
                      R"(>","id":0,"fields":{"FOwnsObjects":true,"FCount":)" + QByteArray::number(count) +
                      R"(,"FItems":[)" + entries;
    for (int i = 0; i < spare; ++i)
        body += count + i > 0 ? ",null" : "null";
    return body + "]}}";
}

// Shaped like the simulator's BuscarCarga reply.
QByteArray largeLoad(int orders) {
    int id = 1;
    QByteArray ordersJson;
    for (int o = 0; o < orders; ++o) {
        QByteArray items;
        for (int i = 0; i < ItemsPerOrder; ++i) {
            if (i > 0)
                items += ',';
            items +=
                QStringLiteral(
                    R"({"type":"uClassesExpedicao.TItemPedido","id":%1,"fields":{"CodItem":%2,)"
                    R"("NomeItem":"ASA DE FRANGO CONGELADA IQF CAIXA 18KG LOTE %3 FRIGORIFICO SAO JOSE DO VALE",)"
                    R"("QuantPedido":%4,"QuantCarregado":%5,"Volumes":%6}})")
                    .arg(id++)
                    .arg(1000 + (o * 7 + i * 13) % 900)
                    .arg(i)
                    .arg(120.5 + i)
                    .arg(i * 3)
                    .arg(i)
                    .toUtf8();
        }
        if (o > 0)
            ordersJson += ',';
        ordersJson +=
            QStringLiteral(R"({"type":"uClassesExpedicao.TPedido","id":%1,"fields":{"CodPedido":%2,)"
                           R"("QtdPedido":%3,"NomeCliente":"SUPERMERCADO BOM PRECO FILIAL %4 LTDA",)"
                           R"("QtdCarregada":%5,"Itens":)")
                .arg(id++)
                .arg(500000 + o)
                .arg(1250.5)
                .arg(o)
                .arg(45)
                .toUtf8() +
            list("uClassesExpedicao.TItemPedido", items, ItemsPerOrder, 2) + "}}";
    }
    return R"({"result":[{"type":"uClassesExpedicao.TCarga","id":0,"fields":{"CodCarga":77,"CodRomaneio":15,)"
           R"("Placa":"","NomeTransportadora":"","Motorista":"","Pedidos":)" +
           list("uClassesExpedicao.TPedido", ordersJson, orders, orders / 4) + "}}]}";
}

double ms(const std::function<void()>& run) {
    const auto start = bench::Relogio::now();
    run();
    return bench::msDesde(start);
}

std::unique_ptr<platform::JsonReply> parsed(const QByteArray& body) {
    QString error;
    auto reply = platform::JsonReply::parse(body, &error);
    if (!reply) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        std::exit(1);
    }
    return reply;
}

// One size: the import against the bare parse, then opening orders. False when the tables came out wrong.
bool measure(int orders) {
    const QByteArray body = largeLoad(orders);
    DadosDoColetor dados;
    qsizetype sink = 0;
    const auto held = parsed(body);

    // Side by side, round after round, so both run on a heap in the same state (a loaded table set).
    constexpr int Rounds = 11;
    QList<double> bare, whole, parseOnly, load;
    for (int r = 0; r < Rounds; ++r) {
        bare << ms([&] { sink += QJsonDocument::fromJson(body).object().size(); });
        whole << ms([&] { dados.carga.carregaCarga(*parsed(body)); });
        // Where the import's time goes: the reader's parse, then filling the tables.
        parseOnly << ms([&] { sink += parsed(body) != nullptr; });
        load << ms([&] { dados.carga.carregaCarga(*held); });
    }
    if (dados.carga.pedidos().size() != orders || dados.carga.itens().size() != orders * ItemsPerOrder) {
        std::fprintf(stderr, "imported %d orders, %d items\n", dados.carga.pedidos().size(),
                     dados.carga.itens().size());
        return false;
    }

    // What opening an order's items screen does with the data: the order opened, its items filtered.
    QList<double> pick;
    for (int r = 0; r < 31; ++r) {
        pick << ms([&] {
            const qint32 codPedido = dados.carga.pedidos().at((r * 379) % orders).codPedido;
            dados.carga.abrePedido(codPedido);
            const std::unique_ptr<QAbstractItemModel> itens(dados.carga.vistaDosItens(codPedido, nullptr));
            sink += itens->rowCount();
        });
    }

    std::printf("%d orders x %d items, reply %.2f MB (sink %lld)\n", orders, ItemsPerOrder,
                double(body.size()) / 1e6, static_cast<long long>(sink));
    bench::relatar("parse + carregaCarga", bench::mediana(whole), "bare QJsonDocument parse",
                   bench::mediana(bare), "ms", "<= 2x");
    bench::relatar("  of which JsonReply::parse", bench::mediana(parseOnly), "ms", "-");
    bench::relatar("  of which carregaCarga (held)", bench::mediana(load), "ms", "-");
    bench::relatar("open an order's items", bench::mediana(pick), "ms", "< 16 ms");
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    for (const int orders : {1000, 5000})
        if (!measure(orders))
            return 1;
    return 0;
}
