// How long importing a large shipping load takes beside a bare parse of the same reply, and how long
// making one order current and filtering its items takes once it is loaded. Reports medians.
#include "dadosdocoletor.h"
#include "jsonreply.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr int Orders = 1000;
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
QByteArray largeLoad() {
    int id = 1;
    QByteArray orders;
    for (int o = 0; o < Orders; ++o) {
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
            orders += ',';
        orders += QStringLiteral(R"({"type":"uClassesExpedicao.TPedido","id":%1,"fields":{"CodPedido":%2,)"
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
           list("uClassesExpedicao.TPedido", orders, Orders, 250) + "}}]}";
}

double ms(const std::function<void()>& run) {
    QElapsedTimer timer;
    timer.start();
    run();
    return double(timer.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QByteArray body = largeLoad();
    DadosDoColetor dados;
    qsizetype sink = 0;

    const auto importa = [&](const QByteArray& resposta) {
        QString error;
        const auto reply = platform::JsonReply::parse(resposta, &error);
        if (!reply) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            std::exit(1);
        }
        dados.carga.carregaCarga(*reply);
    };
    const auto held = platform::JsonReply::parse(body, nullptr);

    // Side by side, round after round, so both run on a heap in the same state (a loaded table set).
    constexpr int Rounds = 11;
    std::vector<double> bare, import, parseOnly, load;
    for (int r = 0; r < Rounds; ++r) {
        bare.push_back(ms([&] { sink += QJsonDocument::fromJson(body).object().size(); }));
        import.push_back(ms([&] { importa(body);
    }));
    // Where the import's time goes: the reader's parse, then emptying and filling the tables.
    parseOnly.push_back(ms([&] { sink += platform::JsonReply::parse(body, nullptr) != nullptr; }));
    load.push_back(ms([&] { dados.carga.carregaCarga(*held); }));
}
if (dados.tabelaPedido.recordCount() != Orders ||
    dados.tabelaPedidoItem.recordCount() != Orders * ItemsPerOrder) {
    std::fprintf(stderr, "imported %d orders, %d items\n", dados.tabelaPedido.recordCount(),
                 dados.tabelaPedidoItem.recordCount());
    return 1;
}

// What the items screen does when an order is picked: the order row, then its items alone.
std::vector<double> pick;
for (int r = 0; r < 31; ++r) {
    pick.push_back(ms([&] {
        const int row = (r * 379) % Orders;
        dados.tabelaPedido.moveTo(row);
        dados.carga.abrePedido(dados.carga.codPedidoAtual());
        dados.tabelaPedidoItem.first();
        sink += dados.tabelaPedidoItem.recordCount();
    }));
}

std::printf("reply: %.2f MB, %d orders x %d items (sink %lld)\n", double(body.size()) / 1e6, Orders,
            ItemsPerOrder, static_cast<long long>(sink));
std::printf("median, bare QJsonDocument::fromJson:   %8.2f ms\n", median(bare));
std::printf("median, parse + CarregaCarga:           %8.2f ms\n", median(import));
std::printf("ratio import/bare: %.2fx (goal <= 2.5x)\n", median(import) / median(bare));
std::printf("  of which JsonReply::parse:            %8.2f ms\n", median(parseOnly));
std::printf("  of which CarregaCarga (held reply):   %8.2f ms\n", median(load));
std::printf("median, pick an order and filter items: %8.3f ms (goal < 16 ms)\n", median(pick));
return 0;
}
