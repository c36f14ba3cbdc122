/*
 * Builds the whole in-memory warehouse from a JSON seed and refuses one that contradicts itself.
 * The file's bytes become a JSON object, and a one-shot parser walks its lists in a fixed order,
 * since later lists refer to entries of earlier ones. Each entry is read through a small wrapper
 * that checks types and knows the entry's place for messages. The first problem throws SeedError,
 * so the caller gets a finished warehouse or none.
 */
#include "seedloader.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace sim {

namespace {

// Being marked noreturn, it lets functions such as item() and the readers use a value right after
// the check, with no dummy return for the failing case.
[[noreturn]] void fail(const QString& where, const QString& what) {
    throw SeedError((where + ": " + what).toStdString());
}

// Reads one object's members by name, naming the object in every complaint.
class Reader {
public:
    // The checks use where_, not the parameter, which has been moved from by the time the body
    // runs.
    Reader(const QJsonValue& value, QString where)
        : where_(std::move(where)) {
        if (!value.isObject())
            fail(where_, "expected an object");
        obj_ = value.toObject();
    }

    const QString& where() const { return where_; }

    // JSON numbers arrive as doubles: 3.0 passes and 3.5 is refused. The range is tested before
    // the cast, because converting a double that does not fit an int is undefined in C++.
    int integer(const QString& key) const {
        const QJsonValue v = required(key);
        const double d = v.toDouble();
        if (!v.isDouble() || d != std::floor(d) || d < std::numeric_limits<int>::min() ||
            d > std::numeric_limits<int>::max())
            fail(where_, QString("\"%1\" must be a whole number").arg(key));
        return static_cast<int>(d);
    }
    // The fallback covers only an absent or null member; one that is present with the wrong type
    // still fails. The other overloads with a fallback follow the same rule.
    int integer(const QString& key, int fallback) const { return has(key) ? integer(key) : fallback; }

    double number(const QString& key) const {
        const QJsonValue v = required(key);
        if (!v.isDouble())
            fail(where_, QString("\"%1\" must be a number").arg(key));
        return v.toDouble();
    }
    double number(const QString& key, double fallback) const { return has(key) ? number(key) : fallback; }

    // An empty text is accepted here, so a caller that needs content must test for it, as
    // readBox() does for the label.
    QString text(const QString& key) const {
        const QJsonValue v = required(key);
        if (!v.isString())
            fail(where_, QString("\"%1\" must be a text").arg(key));
        return v.toString();
    }
    QString text(const QString& key, const QString& fallback) const {
        return has(key) ? text(key) : fallback;
    }

    bool boolean(const QString& key, bool fallback) const {
        if (!has(key))
            return fallback;
        if (!obj_.value(key).isBool())
            fail(where_, QString("\"%1\" must be true or false").arg(key));
        return obj_.value(key).toBool();
    }

    // A well-formed text that names no real day, such as a 30 February, is refused as well, since
    // fromString() then gives an invalid date.
    QDate date(const QString& key) const {
        const QString s = text(key);
        const QDate d = QDate::fromString(s, Qt::ISODate);
        if (!d.isValid())
            fail(where_, QString("\"%1\" must be a date written yyyy-mm-dd").arg(key));
        return d;
    }

    // An absent list reads as an empty one, so an order without "lines" or a pallet without
    // "boxes" is accepted.
    QJsonArray array(const QString& key) const {
        if (!has(key))
            return {};
        if (!obj_.value(key).isArray())
            fail(where_, QString("\"%1\" must be a list").arg(key));
        return obj_.value(key).toArray();
    }

    QStringList texts(const QString& key) const {
        QStringList out;
        for (const QJsonValue& v : array(key)) {
            if (!v.isString())
                fail(where_, QString("\"%1\" must hold texts").arg(key));
            out << v.toString();
        }
        return out;
    }

    // A member set to null counts as absent, so "order": null on a box gives the fallback 0.
    bool has(const QString& key) const { return obj_.contains(key) && !obj_.value(key).isNull(); }

private:
    QJsonValue required(const QString& key) const {
        if (!has(key))
            fail(where_, QString("\"%1\" is missing").arg(key));
        return obj_.value(key);
    }

    QJsonObject obj_;
    QString where_;
};

// Permissions not listed stay false. An unknown name is an error, so a misspelt permission shows
// up at start and not later as an operator who is refused.
Operator readOperator(const Reader& r) {
    Operator op;
    op.login = r.text("login");
    op.password = r.text("password");
    for (const QString& p : r.texts("permissions")) {
        if (p == "RemoverEtiquetas")
            op.removerEtiquetas = true;
        else if (p == "Expedicao")
            op.expedicao = true;
        else if (p == "Paletizacao")
            op.paletizacao = true;
        else if (p == "InserirPaleteEmPalete")
            op.inserirPaleteEmPalete = true;
        else if (p == "ValidarTransferencia")
            op.validarTransferencia = true;
        else
            fail(r.where(), QString("unknown permission \"%1\"").arg(p));
    }
    return op;
}

Item readItem(const Reader& r) {
    Item it;
    it.code = r.integer("code");
    it.subCode = r.text("subCode", "");
    it.name = r.text("name");
    it.netWeight = r.number("netWeight", 0);
    it.packWeight = r.number("packWeight", 0);
    it.boxesPerPallet = r.integer("boxesPerPallet", 0);
    // Code 0 is reserved: elsewhere it marks a pallet not tied to any item.
    if (it.code <= 0)
        fail(r.where(), "\"code\" must be above 0");
    return it;
}

// What every load has, written by hand or made in code: its number, romaneio and truck.
Load readLoadHeader(const Reader& r) {
    Load load;
    load.code = r.integer("code");
    load.romaneio = r.integer("romaneio");
    load.plate = r.text("plate", "");
    load.carrier = r.text("carrier", "");
    load.driver = r.text("driver", "");
    // Code 0 must stay free, because Warehouse::loadOfOrder() returns it for an order that is in
    // no load.
    if (load.code <= 0)
        fail(r.where(), "\"code\" must be above 0");
    return load;
}

Load readLoad(const Reader& r) {
    Load load = readLoadHeader(r);
    const QJsonArray orders = r.array("orders");
    for (int i = 0; i < orders.size(); ++i) {
        const Reader o(orders[i], QString("%1, order %2").arg(r.where()).arg(i + 1));
        Order order;
        order.code = o.integer("code");
        order.customer = o.text("customer");
        const QJsonArray lines = o.array("lines");
        for (int j = 0; j < lines.size(); ++j) {
            const Reader l(lines[j], QString("%1, line %2").arg(o.where()).arg(j + 1));
            order.lines.push_back({l.integer("item"), l.number("quantity")});
        }
        load.orders.push_back(std::move(order));
    }
    return load;
}

// Gathers the warehouse in d_ while the lists are read. parse() moves d_ out at the end, so a
// parser serves for one seed only.
class SeedParser {
public:
    // The order of the lists is part of the rules: loads need the items, boxes need items and
    // orders, pallets and return documents need the boxes. Large loads come after the boxes, so a
    // handwritten box cannot name one of their orders, but before the pallets, which may hold
    // their generated boxes.
    WarehouseData parse(const QJsonObject& root) {
        readList(root, "operators", [this](const Reader& r) { d_.operators.push_back(readOperator(r)); });
        readList(root, "items", [this](const Reader& r) {
            const Item it = readItem(r);
            // emplace() does not overwrite an existing key, and its false result is what reveals
            // the duplicate.
            if (!d_.items.emplace(it.code, it).second)
                fail(r.where(), QString("item %1 appears twice").arg(it.code));
        });
        readList(root, "trucks", [this](const Reader& r) {
            // The values fill Truck by position, so they must follow the order of its fields;
            // swapping two text fields in the struct would still compile and mix them up.
            d_.trucks.push_back({r.integer("entry"), r.integer("carrierCode", 0), r.text("carrier"),
                                 r.text("plate"), r.text("driver", "")});
        });
        readList(root, "loads", [this](const Reader& r) { d_.loads.push_back(readLoad(r)); });
        checkLoads();
        readList(root, "boxes", [this](const Reader& r) { readBox(r); });
        readList(root, "largeLoads", [this](const Reader& r) { addLargeLoad(r); });
        readList(root, "pallets", [this](const Reader& r) { readPallet(r); });
        readList(root, "returnDocuments", [this](const Reader& r) { readReturnDocument(r); });
        readList(root, "transfers", [this](const Reader& r) { readTransfer(r); });
        return std::move(d_);
    }

private:
    // Calls each once per entry, in list order. An absent or null list is skipped, and a top-level
    // key that parse() does not ask for goes unnoticed, so a misspelt list name reads as an empty
    // list.
    template <typename F> void readList(const QJsonObject& root, const QString& key, F each) {
        const QJsonValue v = root.value(key);
        if (v.isUndefined() || v.isNull())
            return;
        if (!v.isArray())
            fail(key, "must be a list");
        const QJsonArray list = v.toArray();
        for (int i = 0; i < list.size(); ++i)
            each(Reader(list[i], QString("%1, entry %2").arg(key).arg(i + 1)));
    }

    // Serves both as lookup and as check: several callers ignore the result and want only the
    // failure for an unknown code. The reference stays valid while more items are added, because
    // std::map does not move its entries.
    const Item& item(int code, const QString& where) const {
        const auto it = d_.items.find(code);
        if (it == d_.items.end())
            fail(where, QString("item %1 is not in \"items\"").arg(code));
        return it->second;
    }

    // Order codes must be unique across all loads, not just within one, because a box names only
    // its order and the load is found from that.
    void checkLoads() {
        std::set<int> loads, orders;
        for (const Load& load : d_.loads) {
            const QString where = QString("loads, load %1").arg(load.code);
            if (!loads.insert(load.code).second)
                fail(where, "the load appears twice");
            for (const Order& order : load.orders) {
                if (order.code <= 0 || !orders.insert(order.code).second)
                    fail(where, QString("order %1 must be above 0 and appear once").arg(order.code));
                for (const OrderLine& line : order.lines)
                    item(line.item, QString("%1, order %2").arg(where).arg(order.code));
            }
        }
    }

    // The pointer leads into d_.loads, so it must not be kept past the next load added: a growing
    // vector may move its elements.
    const Order* order(int code) const {
        for (const Load& load : d_.loads)
            for (const Order& o : load.orders)
                if (o.code == code)
                    return &o;
        return nullptr;
    }

    void readBox(const Reader& r) {
        Box box;
        // The label is stored trimmed, so pallets and return documents, whose texts are compared
        // as written, must list it without surrounding spaces.
        box.label = r.text("label").trimmed();
        box.item = r.integer("item");
        box.order = r.integer("order", 0);
        const Item& it = item(box.item, r.where());
        // The item supplies the default weights, so it must be looked up first; a box may override
        // either weight. An item of 10 kg net gives a 10 kg box unless the box says otherwise.
        box.netWeight = r.number("netWeight", it.netWeight);
        box.packWeight = r.number("packWeight", it.packWeight);
        box.loaded = r.boolean("loaded", false);
        box.inTunnel = r.boolean("inTunnel", false);
        box.tunnelRefusal = r.text("tunnelRefusal", "");
        if (box.label.isEmpty())
            fail(r.where(), "\"label\" is empty");
        if (box.order != 0) {
            const Order* o = order(box.order);
            if (!o)
                fail(r.where(), QString("order %1 is in no load").arg(box.order));
            // A box may belong to an order only if one of its lines asks for the box's item; the
            // quantity is not compared.
            const bool ordered = std::any_of(o->lines.begin(), o->lines.end(),
                                             [&](const OrderLine& l) { return l.item == box.item; });
            if (!ordered)
                fail(r.where(), QString("item %1 is not in order %2").arg(box.item).arg(box.order));
        } else if (box.loaded) {
            fail(r.where(), "a box without an order cannot be loaded");
        }
        if (!d_.boxes.emplace(box.label, box).second)
            fail(r.where(), QString("label %1 appears twice").arg(box.label));
    }

    // A load too big to write by hand, made in code: orders of itemsPerOrder items each, every line
    // with boxesPerLine unloaded boxes (1 unless given) labelled labelPrefix ("6" unless given) + the
    // order's number in the load (4 digits) + the line (2) + the box (1).
    void addLargeLoad(const Reader& r) {
        Load load = readLoadHeader(r);
        const int orders = r.integer("orders");
        const int itemsPerOrder = r.integer("itemsPerOrder");
        const int boxesPerLine = r.integer("boxesPerLine", 1);
        const QString prefix = r.text("labelPrefix", "6");
        if (orders < 1 || orders > 9999 || itemsPerOrder < 1 || itemsPerOrder > 99 || boxesPerLine < 1 ||
            boxesPerLine > 9)
            fail(r.where(), "needs 1 to 9999 orders, 1 to 99 items per order and 1 to 9 boxes per line");
        for (int line = 1; line <= itemsPerOrder; ++line) {
            // The generated items take codes 2001 to 2099 at most, the same ones for every large
            // load.
            const int code = 2000 + line;
            const QString name = QString("PRODUTO SORTIDO %1 CONGELADO IQF CAIXA 10KG FRIGORIFICO SAO JOSE "
                                         "DO VALE DO RIO PRETO LTDA")
                                     .arg(line, 2, 10, QChar('0'));
            // An item that already has this code is kept, whether handwritten or made for an
            // earlier large load, so the loop below must read weights back from the map and not
            // assume 10.0 and 0.4.
            d_.items.emplace(code, Item{code, "", name, 10.0, 0.4, 0});
        }
        for (int o = 1; o <= orders; ++o) {
            Order order;
            // Gives each load its own block of order codes: order 12 of load 3 becomes 30012. With
            // at most 9999 orders, a block does not run into that of the next load.
            order.code = load.code * 10000 + o;
            order.customer = QString("CLIENTE %1 SUPERMERCADOS LTDA").arg(o, 4, 10, QChar('0'));
            for (int line = 1; line <= itemsPerOrder; ++line) {
                const Item& lineItem = item(2000 + line, r.where());
                // The quantity is never below 30 and grows with the boxes: at 10 kg each, one box
                // still gives 30, while five give 50.
                order.lines.push_back({lineItem.code, std::max(30.0, boxesPerLine * lineItem.netWeight)});
                for (int b = 1; b <= boxesPerLine; ++b) {
                    Box box;
                    box.label = QString("%1%2%3%4")
                                    .arg(prefix)
                                    .arg(o, 4, 10, QChar('0'))
                                    .arg(line, 2, 10, QChar('0'))
                                    .arg(b);
                    box.item = lineItem.code;
                    box.order = order.code;
                    box.netWeight = lineItem.netWeight;
                    box.packWeight = lineItem.packWeight;
                    // The label does not contain the load's code, so two large loads with the same
                    // prefix collide at their very first box; each needs a "labelPrefix" of its
                    // own.
                    if (!d_.boxes.emplace(box.label, box).second)
                        fail(r.where(), QString("label %1 appears twice").arg(box.label));
                }
            }
            load.orders.push_back(std::move(order));
        }
        d_.loads.push_back(std::move(load));
        // The check in parse() ran before this load existed. Repeating it catches a load code or a
        // generated order code that is already in use.
        checkLoads();
    }

    void readPallet(const Reader& r) {
        Pallet p;
        p.code = r.integer("code");
        if (p.code <= 0)
            fail(r.where(), "\"code\" must be above 0");
        // Without an "sscc" the number is derived from the pallet code, which must be known to be
        // positive by then. Given or derived, it goes through the same shape check.
        p.sscc = r.text("sscc", ssccForPallet(p.code));
        // The handheld tells a pallet from a box by this shape.
        static const QRegularExpression ssccShape("^[02-9][0-9]{17}$");
        if (!ssccShape.match(p.sscc).hasMatch())
            fail(r.where(), "\"sscc\" must be 18 digits not beginning with 1");
        p.item = r.integer("item", 0);
        if (p.item != 0)
            item(p.item, r.where());
        p.open = r.boolean("open", true);
        p.tare = r.number("tare", 0);
        p.maxBoxes = r.integer("maxBoxes", 0);
        // Fills both sides of the membership, the pallet's list and the box's pallet field, which
        // the warehouse later changes together.
        for (const QString& label : r.texts("boxes")) {
            const auto box = d_.boxes.find(label);
            if (box == d_.boxes.end())
                fail(r.where(), QString("label %1 is not in \"boxes\"").arg(label));
            // Also catches a label listed twice on this same pallet, since its first appearance
            // has already set the field.
            if (box->second.pallet != 0)
                fail(r.where(),
                     QString("label %1 is already on pallet %2").arg(label).arg(box->second.pallet));
            box->second.pallet = p.code;
            p.boxes << label;
        }
        // Warehouse::insereNoPalete() tries a scan as an SSCC first, so a box whose label equalled
        // one could not be put on a pallet.
        if (d_.boxes.count(p.sscc))
            fail(r.where(), QString("SSCC %1 is also a box label").arg(p.sscc));
        // Lookup by SSCC needs a single answer, so a number given by hand may not repeat one
        // derived from another pallet's code.
        for (const auto& [code, other] : d_.pallets)
            if (other.sscc == p.sscc)
                fail(r.where(), QString("SSCC %1 is also pallet %2's").arg(p.sscc).arg(code));
        if (!d_.pallets.emplace(p.code, p).second)
            fail(r.where(), QString("pallet %1 appears twice").arg(p.code));
    }

    // The number is trimmed because Warehouse::devolver() trims the one it receives before
    // comparing. A label listed twice counts once, as the boxes form a set, and no box starts out
    // returned.
    void readReturnDocument(const Reader& r) {
        ReturnDocument doc;
        doc.number = r.text("number").trimmed();
        doc.customer = r.text("customer", "");
        for (const QString& label : r.texts("boxes")) {
            if (!d_.boxes.count(label))
                fail(r.where(), QString("label %1 is not in \"boxes\"").arg(label));
            doc.boxes.insert(label);
        }
        d_.returnDocuments.push_back(std::move(doc));
    }

    // A transfer must have a launch date, while its labels are optional. Each label's item must
    // exist in "items", but its number is not looked up among the boxes.
    void readTransfer(const Reader& r) {
        Transfer t;
        t.code = r.integer("code");
        if (t.code <= 0)
            fail(r.where(), "\"code\" must be above 0");
        t.situation = r.text("situation", "");
        t.launched = r.date("launched");
        const QJsonArray labels = r.array("labels");
        for (int i = 0; i < labels.size(); ++i) {
            const Reader l(labels[i], QString("%1, label %2").arg(r.where()).arg(i + 1));
            TransferLabel label;
            label.label = l.integer("label");
            label.movement = l.integer("movement");
            label.item = l.integer("item");
            item(label.item, l.where());
            // A label counts as validated when it has a date, and then it must also say by whom.
            // Without the date, verifiedOn stays null and a "verifiedBy" is not read.
            if (l.has("verifiedOn")) {
                label.verifiedOn = l.date("verifiedOn");
                label.verifiedBy = l.text("verifiedBy");
            }
            label.refusal = l.text("refusal", "");
            t.labels.push_back(label);
        }
        d_.transfers.push_back(std::move(t));
    }

    WarehouseData d_;
};

} // namespace

// Takes the bytes directly, so a seed can be loaded without a file; its messages therefore name no
// path.
WarehouseData loadSeed(const QByteArray& json) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        throw SeedError(QString("not valid JSON at offset %1: %2")
                            .arg(error.offset)
                            .arg(error.errorString())
                            .toStdString());
    // A top-level list is valid JSON too, but it has no named members to read, so it is refused
    // here.
    if (!doc.isObject())
        throw SeedError("the seed must be a JSON object");
    return SeedParser().parse(doc.object());
}

// Failures inside loadSeed() are thrown again with the path in front, for example: seed.json:
// boxes, entry 3: "label" is empty.
WarehouseData loadSeedFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SeedError(QString("cannot read %1: %2").arg(path, file.errorString()).toStdString());
    try {
        return loadSeed(file.readAll());
    } catch (const SeedError& e) {
        throw SeedError(QString("%1: %2").arg(path, QString::fromStdString(e.what())).toStdString());
    }
}

} // namespace sim
