// Loads, their orders and the labelled boxes loaded onto the truck.

#include "marshal.h"
#include "warehouse.h"

#include <QJsonArray>

#include <algorithm>
#include <map>
#include <utility>

namespace sim {

namespace {

// What a loaded box adds to its item line: its weight, or one unit when the item is not weighed.
double loadedQuantity(const Box& box) {
    // Two boxes of 12.5 add 25 to the line; two unweighed ones add 2.
    return box.netWeight > 0 ? box.netWeight : 1.0;
}

} // namespace

// A number that does not parse or matches no load is no error here: the reply is still a TCarga,
// with CodCarga 0, empty texts and no orders.
QJsonValue Warehouse::buscarCarga(const Args& a) {
    // The handheld sends the number as typed, blanks and all.
    bool ok = false;
    const int code = a.text(1).trimmed().toInt(&ok);
    const Load* load = ok ? findLoad(code) : nullptr;

    // What is on the truck, per order and item, counted in one pass over the boxes.
    struct Loaded {
        double quantity = 0;
        double weight = 0;
        int volumes = 0;
    };
    // Keyed by order code, then item. Boxes of other loads' orders are counted too, but their
    // entries are not looked up below.
    std::map<std::pair<int, int>, Loaded> loaded;
    if (load) {
        for (const auto& [label, box] : d_.boxes) {
            // Order 0 marks a box that belongs to no order, so it cannot count towards one.
            if (!box.loaded || box.order == 0)
                continue;
            // The first box of a pair creates its entry with zeros, so the sums need no separate
            // start.
            Loaded& l = loaded[{box.order, box.item}];
            l.quantity += loadedQuantity(box);
            // Kept apart from the quantity: an unweighed box adds 1 there and 0 here, while a box
            // of 12.5 adds 12.5 to both.
            l.weight += box.netWeight;
            ++l.volumes;
        }
    }

    QJsonArray orders;
    if (load) {
        for (const Order& order : load->orders) {
            QJsonArray items;
            double ordered = 0;
            // Sums net weights, not quantities, so unweighed boxes raise QuantCarregado and
            // Volumes of their line but leave the order's QtdCarregada as it was.
            double loadedWeight = 0;
            for (const OrderLine& line : order.lines) {
                // An item with nothing on the truck has no entry, and its line is sent with zeros
                // rather than left out.
                const auto found = loaded.find({order.code, line.item});
                const Loaded l = found == loaded.end() ? Loaded{} : found->second;
                ordered += line.quantity;
                loadedWeight += l.weight;
                items.append(ds::object("uClassesExpedicao.TItemPedido", {{"CodItem", line.item},
                                                                          {"NomeItem", itemName(line.item)},
                                                                          {"QuantPedido", line.quantity},
                                                                          {"QuantCarregado", l.quantity},
                                                                          {"Volumes", l.volumes}}));
            }
            orders.append(
                ds::object("uClassesExpedicao.TPedido",
                           {{"CodPedido", order.code},
                            {"QtdPedido", ordered},
                            {"NomeCliente", order.customer},
                            {"QtdCarregada", loadedWeight},
                            {"Itens", ds::list("TObjectList<uClassesExpedicao.TItemPedido>", items)}}));
        }
    }
    return ds::object("uClassesExpedicao.TCarga",
                      {{"CodCarga", load ? load->code : 0},
                       {"CodRomaneio", load ? load->romaneio : 0},
                       {"Placa", load ? load->plate : QString()},
                       {"NomeTransportadora", load ? load->carrier : QString()},
                       {"Motorista", load ? load->driver : QString()},
                       {"Pedidos", ds::list("TObjectList<uClassesExpedicao.TPedido>", orders)}});
}

QJsonValue Warehouse::buscarCaminhao(const Args&) {
    QJsonArray trucks;
    for (const Truck& t : d_.trucks)
        trucks.append(ds::object("uClassesExpedicao.TCaminhao", {{"CodEntrada", t.entry},
                                                                 {"CodTransportadora", t.carrierCode},
                                                                 {"NomeTransportadora", t.carrier},
                                                                 {"Placa", t.plate},
                                                                 {"Motorista", t.driver}}));
    return ds::list("TObjectList<uClassesExpedicao.TCaminhao>", trucks);
}

// Assigns a truck to a load. The entry number must match a known truck, which supplies the
// carrier; plate and driver are taken from the request, not from that truck.
QJsonValue Warehouse::setCaminhao(const Args& a) {
    Load* load = findLoad(a.integer(1));
    const int entry = a.integer(2);
    const auto truck = std::find_if(d_.trucks.begin(), d_.trucks.end(),
                                    [entry](const Truck& t) { return t.entry == entry; });
    // Both lookups are checked before the first write, so a refused request leaves the load
    // unchanged.
    if (!load || truck == d_.trucks.end())
        return false;
    load->plate = a.text(3);
    load->driver = a.text(4);
    load->carrier = truck->carrier;
    return true;
}

namespace {

// The results of one read, in the order the boxes were met.
struct LabelRun {
    int load = 0;
    int order = 0;
    bool loading = true;
    QJsonArray results;

    // Without a box, the item and weights go out as 0 and the order is the requested one. A box
    // that has an order reports its own, so a box of order 7 read for order 5 shows 7.
    void add(const QString& label, const Box* box, const QString& itemName, bool ok, const QString& message) {
        results.append(ds::object("uClassesExpedicao.TRetEtiqueta",
                                  {{"Tipo", loading ? "I" : "R"},
                                   {"CodBarra", label},
                                   {"CodItem", box ? box->item : 0},
                                   {"NomeItem", itemName},
                                   {"CodPedido", box && box->order ? box->order : order},
                                   {"CodCarga", load},
                                   {"PesoLiquido", box ? box->netWeight : 0.0},
                                   {"PesoEmbalagem", box ? box->packWeight : 0.0},
                                   {"Sucesso", ok ? "S" : "N"},
                                   {"Mensagem", message}}));
    }
};

} // namespace

// Loads or removes one label; a pallet's SSCC stands for every box on the pallet.
QJsonValue Warehouse::moveLabel(const Args& a, bool loading) {
    // The last member, results, starts empty. Every path below adds at least one result, so a
    // refusal reaches the caller as an entry with Sucesso "N" and its message, not as an empty
    // list.
    LabelRun run{a.integer(1), a.integer(2), loading, {}};
    const QString label = a.text(3).trimmed();
    Load* load = findLoad(run.load);
    Order* order = load ? findOrder(*load, run.order) : nullptr;

    // Stays empty when the load, the order or the pallet's boxes are missing, so the loop is
    // skipped and the refusal added here is the whole answer. The loop may use order freely, since
    // labels are filled only once it is found.
    QStringList labels;
    if (!load) {
        run.add(label, nullptr, {}, false, QString("Carga %1 não encontrada.").arg(run.load));
    } else if (!order) {
        run.add(label, nullptr, {}, false,
                QString("Pedido %1 não pertence à carga %2.").arg(run.order).arg(run.load));
    } else if (const Pallet* pallet = findPalletBySscc(label)) {
        labels = pallet->boxes;
        if (labels.isEmpty())
            run.add(label, nullptr, {}, false, QString("Palete %1 não tem caixas.").arg(pallet->code));
    } else {
        // Whatever is not a pallet's SSCC is taken as a box label; the loop reports it if no box
        // has it.
        labels << label;
    }

    // Each box is judged alone, with no rollback: loading a pallet of three with one already on
    // the truck gives two "S" and one "N", and the two stay loaded.
    for (const QString& code : labels) {
        Box* box = findBox(code);
        if (!box) {
            run.add(code, nullptr, {}, false, QString("Etiqueta %1 não encontrada.").arg(code));
            continue;
        }
        const QString name = itemName(box->item);
        // Checked before the loaded state, so a box of another order is refused with its owner
        // named, whether loaded or not.
        if (box->order != order->code) {
            const QString owner =
                box->order ? QString("ao pedido %1").arg(box->order) : QString("a nenhum pedido");
            run.add(code, box, name, false,
                    QString("Etiqueta %1 pertence %2, não ao pedido %3.").arg(code, owner).arg(order->code));
        } else if (loading && box->loaded) {
            // Reading the same label twice changes nothing the second time; the repeat is answered
            // as a refusal.
            run.add(code, box, name, false, QString("Etiqueta %1 já foi carregada.").arg(code));
        } else if (!loading && !box->loaded) {
            run.add(code, box, name, false, QString("Etiqueta %1 não está carregada.").arg(code));
        } else {
            // Only the loaded mark changes. The box keeps its order, so one that was removed can
            // be loaded again for it.
            box->loaded = loading;
            // Reached only when a box really changed state, so refused labels are not noted.
            noteApplied(code);
            run.add(code, box, name, true,
                    loading ? QString("Etiqueta %1 carregada.").arg(code)
                            : QString("Etiqueta %1 retirada da carga.").arg(code));
        }
    }
    return ds::list("TObjectList<uClassesExpedicao.TRetEtiqueta>", run.results);
}

QJsonValue Warehouse::carregarEtiqueta(const Args& a) {
    return moveLabel(a, true);
}

QJsonValue Warehouse::removerEtiqueta(const Args& a) {
    return moveLabel(a, false);
}

} // namespace sim
