// Pallets: lookup, creation, boxes on and off, close, reopen, tare and print.

#include "marshal.h"
#include "warehouse.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <cmath>

namespace sim {

namespace {

// Works to three decimals: 0.1 + 0.2, held as 0.30000000000000004, is scaled to about 300, rounded
// and divided back to 0.3.
double rounded(double v) {
    return std::round(v * 1000.0) / 1000.0; // keeps sums of weights free of binary noise
}

const char* const kErrorListType = "TObjectList<uClassesPalete.TErroPalete>";

} // namespace

// Each call uses up the next lastErrorId, which is why the method is not const and why error
// numbers go on rising from one reply to the next. A null box gives item 0, an empty description
// and quantity 0, for problems that concern no particular box.
QJsonObject Warehouse::palletError(int palletCode, const Box* box, const QString& message) {
    return ds::object("uClassesPalete.TErroPalete", {{"R_CODIGO", box ? box->item : 0},
                                                     {"R_DESC_ITEM", box ? itemName(box->item) : QString()},
                                                     {"R_QTDE", box ? box->netWeight : 0.0},
                                                     {"R_OBS", message},
                                                     {"ERR_PAL_CODIGO", palletCode},
                                                     {"R_ID", ++d_.lastErrorId}});
}

// The one reply shape shared by the pallet calls, on success and on failure. A null pallet gives
// zeros and empty texts, so the caller must pass errors to say why. Weights are summed afresh from
// the boxes each time and rounded only on output; no total is stored that could go stale.
QJsonValue Warehouse::palletReply(const Pallet* p, const QJsonArray& errors) const {
    double net = 0;
    double gross = 0;
    if (p) {
        for (const QString& label : p->boxes) {
            // at() throws for an unknown label, so each label on a pallet must exist in d_.boxes.
            // The seed loader checks this, and addBox() takes only boxes that are already there.
            const Box& box = d_.boxes.at(label);
            net += box.netWeight;
            gross += box.netWeight + box.packWeight;
        }
    }
    // "S" stands for an open pallet, "N" for a closed one, and the empty text for no pallet at
    // all.
    const QString status = p ? (p->open ? "S" : "N") : "";
    return ds::object("uClassesPalete.TPalete", {{"PAL_CODIGO", p ? p->code : 0},
                                                 {"PAL_ITEM_CODIGO", p ? p->item : 0},
                                                 {"PAL_ITEM_DESCRICAO", p ? itemName(p->item) : QString()},
                                                 {"PAL_PESO_LIQUIDO", rounded(net)},
                                                 {"PAL_PESO_BRUTO", rounded(gross)},
                                                 {"PAL_PESO_TARA", p ? rounded(p->tare) : 0.0},
                                                 {"PAL_PESO_TOTAL", p ? rounded(gross + p->tare) : 0.0},
                                                 {"PAL_VOLUMES", p ? static_cast<int>(p->boxes.size()) : 0},
                                                 {"TAMANHO_MAXIMO", p ? p->maxBoxes : 0},
                                                 {"PAL_SSCC", p ? p->sscc : QString()},
                                                 {"PAL_TRANSFERENCIA", status},
                                                 {"QTD_ERROS", errors.size()},
                                                 {"FERROS", ds::list(kErrorListType, errors)}});
}

// The map is sorted by code, so its last key is the highest: with pallets 3 and 7 the new code is
// 8, and gaps are not refilled. The new key is above all the others, so emplace() inserts it, and
// the returned reference stays valid while further pallets are added.
Pallet& Warehouse::newPallet(int item, int maxBoxes) {
    Pallet p;
    p.code = d_.pallets.empty() ? 1 : d_.pallets.rbegin()->first + 1;
    p.sscc = ssccForPallet(p.code);
    p.item = item;
    p.maxBoxes = maxBoxes;
    return d_.pallets.emplace(p.code, p).first->second;
}

// Returns 0 when no load holds the order. Order codes are unique across loads, as the seed loader
// insists, so the first match is the only one.
int Warehouse::loadOfOrder(int order) const {
    for (const Load& load : d_.loads)
        for (const Order& o : load.orders)
            if (o.code == order)
                return load.code;
    return 0;
}

QJsonValue Warehouse::getPaletBySscc(const Args& a) {
    // The third parameter ("S") is accepted and has no effect here.
    const QString code = a.text(1).trimmed();
    // "P" looks for a pallet by SSCC first and by pallet code second; "I" looks for the box and
    // follows it to its pallet. Each branch sets either found or problem, so the error below
    // always has a text.
    const QString kind = a.text(3).trimmed();
    const Pallet* found = nullptr;
    QString problem;
    if (kind == "P") {
        found = findPalletBySscc(code);
        // Nine digits at most keep toInt() within range: 999999999 fits a 32-bit int, while an
        // 18-digit SSCC that matched no pallet is not tried as a code.
        static const QRegularExpression palletCode("^[0-9]{1,9}$");
        if (!found && palletCode.match(code).hasMatch())
            found = findPallet(code.toInt());
        if (!found)
            problem = QString("Palete %1 não encontrado.").arg(code);
    } else if (kind == "I") {
        const Box* box = findBox(code);
        if (!box)
            problem = QString("Etiqueta %1 não encontrada.").arg(code);
        else if (box->pallet == 0)
            problem = QString("Etiqueta %1 não está em nenhum palete.").arg(code);
        else
            found = findPallet(box->pallet);
    } else {
        problem = QString("Tipo de pesquisa \"%1\" inválido: use P (palete) ou I (caixa).").arg(kind);
    }
    QJsonArray errors;
    if (!found)
        errors.append(palletError(0, nullptr, problem));
    return palletReply(found, errors);
}

// Item 0 and limit 0 switch off both checks in addBox(), so this pallet takes boxes of mixed items
// in any number.
QJsonValue Warehouse::criaPalete(const Args&) {
    return palletReply(&newPallet(0, 0), {});
}

// An unknown item creates nothing. A known one fixes the pallet's item and box limit at creation;
// addBox() enforces both later.
QJsonValue Warehouse::criaPaleteProduto(const Args& a) {
    // The sub-code only echoes what ConsultaItem gave; the item code decides.
    const Item* item = findItem(a.integer(2));
    if (!item)
        return palletReply(nullptr,
                           {palletError(0, nullptr, QString("Item %1 não encontrado.").arg(a.integer(2)))});
    return palletReply(&newPallet(item->code, item->boxesPerPallet), {});
}

// Only a closed pallet with none of its boxes on a truck can be reopened. An empty refusal is the
// sign of success throughout, so each failing branch must set a text.
QJsonValue Warehouse::reabrePalete(const Args& a) {
    Pallet* p = findPallet(a.integer(1));
    QString refusal;
    if (!p) {
        refusal = QString("Palete %1 não encontrado.").arg(a.integer(1));
    } else if (p->open) {
        refusal = QString("Palete %1 já está aberto.").arg(p->code);
    } else {
        // A single loaded box is enough to refuse, and the message names the load of the first one
        // found.
        for (const QString& label : p->boxes) {
            const Box& box = d_.boxes.at(label);
            if (box.loaded) {
                refusal = QString("Palete %1 tem caixas carregadas na carga %2: não pode ser reaberto.")
                              .arg(p->code)
                              .arg(loadOfOrder(box.order));
                break;
            }
        }
    }
    // A missing pallet has already set a refusal, so p is not null here, nor where the success
    // message reads its code.
    if (refusal.isEmpty())
        p->open = true;
    return ds::object(
        "uClassesPalete.TRetorno",
        {{"Status", refusal.isEmpty() ? "OK" : "ERRO"},
         {"Mensagem", refusal.isEmpty() ? QString("Palete %1 reaberto.").arg(p->code) : refusal}});
}

// Closing a pallet that is already closed succeeds and changes nothing; an empty pallet can be
// closed too.
QJsonValue Warehouse::fechaPalete(const Args& a) {
    Pallet* p = findPallet(a.integer(1));
    if (!p)
        return palletReply(nullptr,
                           {palletError(0, nullptr, QString("Palete %1 não encontrado.").arg(a.integer(1)))});
    p->open = false;
    return palletReply(p, {});
}

// The tare is stored only when every check passes. On a refusal the reply still shows the pallet
// with its old tare, next to the error line.
QJsonValue Warehouse::salvarTara(const Args& a) {
    Pallet* p = findPallet(a.integer(1));
    const double tare = a.number(2);
    QString problem;
    if (!p)
        problem = QString("Palete %1 não encontrado.").arg(a.integer(1));
    else if (!p->open)
        problem = QString("Palete %1 está finalizado: reabra-o para alterar a tara.").arg(p->code);
    else if (tare < 0)
        problem = QString("Tara inválida: %1.").arg(a.text(2));
    else
        p->tare = tare;
    QJsonArray errors;
    if (!problem.isEmpty())
        errors.append(palletError(p ? p->code : 0, nullptr, problem));
    return palletReply(p, errors);
}

// Here the pallet code is parameter 0, not 1 as in the other pallet calls. Closed pallets can be
// printed as well, and every print is counted.
QJsonValue Warehouse::imprimirPalete(const Args& a) {
    Pallet* p = findPallet(a.integer(0));
    if (!p)
        return false;
    ++p->printed;
    return true;
}

// Text that is not a number makes toInt() return 0 and clear ok, so ok is tested along with item;
// either failure gives a reply with code 0 and empty texts.
QJsonValue Warehouse::consultaItem(const Args& a) {
    bool ok = false;
    const Item* item = findItem(a.text(1).trimmed().toInt(&ok));
    int openPallet = 0;
    if (ok && item) {
        // The map runs in code order, so when several pallets of the item are open the lowest code
        // is reported.
        for (const auto& [code, pallet] : d_.pallets) {
            if (pallet.item == item->code && pallet.open) {
                openPallet = code;
                break;
            }
        }
    }
    const bool found = ok && item;
    return ds::object("uClassesPalete.TRetItem", {{"CodItem", found ? item->code : 0},
                                                  {"SubCodItem", found ? item->subCode : QString()},
                                                  {"NomeItem", found ? item->name : QString()},
                                                  {"CodPaleteAberto", openPallet}});
}

// Puts one box on an open pallet; `from` is the pallet being emptied onto it, if any.
void Warehouse::addBox(Pallet& p, Box& box, int from, QJsonArray& errors) {
    // The first failing check gives the message, and a refused box is left untouched. A box still
    // recorded on the pallet being emptied passes the second check, because its pallet equals
    // from.
    QString problem;
    if (box.pallet == p.code)
        problem = QString("Etiqueta %1 já está neste palete.").arg(box.label);
    else if (box.pallet != 0 && box.pallet != from)
        problem = QString("Etiqueta %1 já está no palete %2.").arg(box.label).arg(box.pallet);
    else if (p.item != 0 && box.item != p.item)
        problem = QString("Etiqueta %1 é do item %2; o palete %3 é do item %4.")
                      .arg(box.label)
                      .arg(box.item)
                      .arg(p.code)
                      .arg(p.item);
    else if (p.maxBoxes > 0 && p.boxes.size() >= p.maxBoxes)
        problem = QString("Palete %1 cheio: limite de %2 caixas.").arg(p.code).arg(p.maxBoxes);
    // A refusal adds a line and returns, so a caller moving many boxes goes on with the next.
    // Emptying a pallet of 5 onto one with room for 3 moves three boxes, leaves two on the source
    // and reports two errors.
    if (!problem.isEmpty()) {
        errors.append(palletError(p.code, &box, problem));
        return;
    }
    // Membership is kept twice, in the pallet's label list and in box.pallet. The box must leave
    // the old list before its pallet field is overwritten, or the way back to that list is lost.
    if (Pallet* old = findPallet(box.pallet))
        old->boxes.removeAll(box.label);
    box.pallet = p.code;
    p.boxes << box.label;
    noteApplied(box.label);
}

// The scanned text is tried as a pallet's SSCC before it is tried as a box label. The reply shows
// the target pallet as it stands afterwards, with the errors gathered on the way, so some boxes
// may have moved even when errors are present.
QJsonValue Warehouse::insereNoPalete(const Args& a) {
    Pallet* p = findPallet(a.integer(1));
    const QString label = a.text(2).trimmed();
    QJsonArray errors;
    auto refuse = [&](const QString& problem) {
        errors.append(palletError(p ? p->code : 0, nullptr, problem));
    };

    if (!p) {
        refuse(QString("Palete %1 não encontrado.").arg(a.integer(1)));
    } else if (!p->open) {
        refuse(QString("Palete %1 está finalizado: reabra-o para incluir caixas.").arg(p->code));
    } else if (Pallet* source = findPalletBySscc(label)) {
        // The operator matters only when one pallet is emptied onto another; a single box needs no
        // permission here.
        const Operator* op = findOperator(a.text(3));
        if (source == p)
            refuse(QString("O palete %1 não pode ser inserido nele mesmo.").arg(p->code));
        else if (!op || !op->inserirPaleteEmPalete)
            refuse(QString("Usuário %1 não tem permissão para inserir um palete em outro.").arg(a.text(3)));
        else if (source->boxes.isEmpty())
            refuse(QString("Palete %1 não tem caixas.").arg(source->code));
        // The loop runs over its own copy of the list, because addBox() removes labels from
        // source->boxes as it goes. Any refusal above leaves the copy empty, so nothing moves.
        const QStringList moving = errors.isEmpty() ? source->boxes : QStringList();
        for (const QString& code : moving)
            addBox(*p, d_.boxes.at(code), source->code, errors);
    } else if (Box* box = findBox(label)) {
        // With from as 0, a box that sits on another pallet is refused rather than moved: it has
        // to be taken off there first.
        addBox(*p, *box, 0, errors);
    } else {
        refuse(QString("Etiqueta %1 não encontrada.").arg(label));
    }
    return palletReply(p, errors);
}

// The pallet must be open, and the box must be on it and not on a truck. The checks on box->pallet
// and box->loaded rely on the null tests before them.
QJsonValue Warehouse::retiraDoPalete(const Args& a) {
    Pallet* p = findPallet(a.integer(1));
    const QString label = a.text(2).trimmed();
    Box* box = findBox(label);
    QString problem;
    if (!p)
        problem = QString("Palete %1 não encontrado.").arg(a.integer(1));
    else if (!p->open)
        problem = QString("Palete %1 está finalizado: reabra-o para retirar caixas.").arg(p->code);
    else if (!box)
        problem = QString("Etiqueta %1 não encontrada.").arg(label);
    else if (box->pallet != p->code)
        problem = QString("Etiqueta %1 não está no palete %2.").arg(label).arg(p->code);
    else if (box->loaded)
        problem = QString("Etiqueta %1 está carregada na carga %2: retire-a da carga antes.")
                      .arg(label)
                      .arg(loadOfOrder(box->order));
    QJsonArray errors;
    if (problem.isEmpty()) {
        // Both records of membership are cleared together; with pallet back at 0 the box can go
        // onto another pallet.
        p->boxes.removeAll(label);
        box->pallet = 0;
    } else {
        // The box, when found, goes into the error line, so the reply can show its item and
        // weight.
        errors.append(palletError(p ? p->code : 0, box, problem));
    }
    return palletReply(p, errors);
}

} // namespace sim
