// Returned goods against a return document, and boxes entering the freezing tunnel.

#include "marshal.h"
#include "warehouse.h"

#include <algorithm>

namespace sim {

namespace {

// An empty refusal means success, so a caller that refuses must pass a text. The label goes back
// exactly as received, even where the lookup used a trimmed copy.
QJsonValue verdict(const QString& label, const QString& refusal, const QString& success) {
    return ds::object("uClassesExpedicao.TRetorno", {{"Status", refusal.isEmpty() ? "OK" : "ERRO"},
                                                     {"Mensagem", refusal.isEmpty() ? success : refusal},
                                                     {"CodBarra", label}});
}

} // namespace

// The document is settled first, then the code is tried as a pallet's SSCC and last as a box
// label. Returned boxes are recorded in the document only; the box and its pallet stay as they
// were.
QJsonValue Warehouse::devolver(const Args& a) {
    const QString label = a.text(1);
    const QString code = label.trimmed();
    const QString number = a.text(3).trimmed();
    const auto doc = std::find_if(d_.returnDocuments.begin(), d_.returnDocuments.end(),
                                  [&](const ReturnDocument& r) { return r.number == number; });
    if (doc == d_.returnDocuments.end())
        return verdict(label, QString("Documento de devolução %1 não encontrado.").arg(number), {});

    // A pallet's SSCC returns every box of the pallet that the document lists.
    if (const Pallet* pallet = findPalletBySscc(code)) {
        // insert() reports false for a box already returned, so each counts once: of 5 boxes on
        // the pallet, with 3 listed and 1 of those returned before, 2 are counted.
        int returned = 0;
        for (const QString& box : pallet->boxes)
            if (doc->boxes.count(box) && doc->returned.insert(box).second) {
                noteApplied(box);
                ++returned;
            }
        // Zero covers both cases: no box of the pallet is listed, or all the listed ones were
        // returned earlier.
        if (returned == 0)
            return verdict(label,
                           QString("Nenhuma caixa do palete %1 a devolver no documento %2.")
                               .arg(pallet->code)
                               .arg(number),
                           {});
        return verdict(label, {},
                       QString("%1 caixa(s) do palete %2 devolvida(s).").arg(returned).arg(pallet->code));
    }

    const Box* box = findBox(code);
    if (!box)
        return verdict(label, QString("Etiqueta %1 não encontrada.").arg(code), {});
    if (!doc->boxes.count(code))
        return verdict(label, QString("Etiqueta %1 não pertence ao documento %2.").arg(code, number), {});
    // One insert() both tests for a repeat and records the return, so it must come after the check
    // that the document lists the box.
    if (!doc->returned.insert(code).second)
        return verdict(label, QString("Etiqueta %1 já foi devolvida.").arg(code), {});
    noteApplied(code);
    return verdict(label, {}, QString("Devolvido: %1.").arg(itemName(box->item)));
}

// A box with a refusal text is turned away on every attempt, before the check for a repeated
// entry, and inTunnel stays unset.
QJsonValue Warehouse::entradaTunnel(const Args& a) {
    const QString label = a.text(1);
    Box* box = findBox(label);
    if (!box)
        return verdict(label, QString("Etiqueta %1 não encontrada.").arg(label.trimmed()), {});
    if (!box->tunnelRefusal.isEmpty())
        return verdict(label, box->tunnelRefusal, {});
    if (box->inTunnel)
        return verdict(label, QString("Etiqueta %1 já deu entrada no túnel.").arg(box->label), {});
    // This flag is what makes a second scan of the same box fail.
    box->inTunnel = true;
    noteApplied(box->label);
    return verdict(label, {}, QString("Entrada registrada: %1.").arg(itemName(box->item)));
}

} // namespace sim
