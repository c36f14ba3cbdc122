// Stock transfers and the validation of their labels.

#include "marshal.h"
#include "warehouse.h"

#include <QJsonArray>

#include <algorithm>

namespace sim {

namespace {

// Gives nullptr both for text that is not a number and for an unknown code; " 0042 " finds
// transfer 42. The pointer leads into the vector, so it holds only while no transfer is added or
// removed.
Transfer* findTransfer(std::vector<Transfer>& transfers, const QString& number) {
    bool ok = false;
    const int code = number.trimmed().toInt(&ok); // the handheld sends the number as typed
    if (!ok)
        return nullptr;
    const auto it = std::find_if(transfers.begin(), transfers.end(),
                                 [code](const Transfer& t) { return t.code == code; });
    return it == transfers.end() ? nullptr : &*it;
}

} // namespace

// An unknown transfer is not an error here: the reply has the same shape, with CodTransf "0",
// empty texts and an empty list.
QJsonValue Warehouse::buscarTransferencia(const Args& a) {
    const Transfer* t = findTransfer(d_.transfers, a.text(1));
    QJsonArray labels;
    if (t) {
        for (const TransferLabel& l : t->labels) {
            // A valid date is the only mark of a verified label; the text flag and the serial, 0
            // when unverified, both follow from it.
            const bool verified = l.verifiedOn.isValid();
            labels.append(ds::object("uClassesTransferencia.TEtiquetaTransferencia",
                                     {{"CodTransf", QString::number(t->code)},
                                      {"BNI_IDMOV", l.movement},
                                      {"Emb_Codigo", l.label},
                                      {"CodItem", QString::number(l.item)},
                                      {"NomeItem", itemName(l.item)},
                                      {"Verificado", verified ? "Sim" : ""},
                                      {"DataVerficado", verified ? ds::daySerial(l.verifiedOn) : 0},
                                      {"UsuarioVerificado", l.verifiedBy}}));
        }
    }
    // Lancamento goes as text in the server's regional short date; the other dates inside objects are
    // serials.
    return ds::object(
        "uClassesTransferencia.TTransferencia",
        {{"CodTransf", t ? QString::number(t->code) : QString("0")},
         {"Situacao", t ? t->situation : QString()},
         {"Lancamento", t ? t->launched.toString("dd/MM/yyyy") : QString()},
         {"ListaEtiquetas", ds::list("TObjectList<uClassesTransferencia.TEtiquetaTransferencia>", labels)}});
}

// Checks run from the transfer down to the label, and the first that fails decides the message.
// Refusals are ordinary replies with Status "ERRO", not exceptions, so they do not become status
// 500.
QJsonValue Warehouse::setEtqTransferida(const Args& a) {
    // The handheld matches CodBarra against Emb_Codigo as a number: send it without leading zeros.
    bool numeric = false;
    // "000123" gives 123 and goes back as "123"; text that is not a number goes back as it came.
    const int number = a.text(1).trimmed().toInt(&numeric);
    const QString codBarra = numeric ? QString::number(number) : a.text(1);
    const int movement = a.integer(2);
    const QString user = a.text(4);
    auto reply = [&](const QString& status, const QString& message) {
        return ds::object("uClassesTransferencia.TRetorno",
                          {{"Status", status}, {"Mensagem", message}, {"CodBarra", codBarra}});
    };

    // Looked up before the barcode is judged, so when both are wrong the message is about the
    // transfer.
    Transfer* t = findTransfer(d_.transfers, a.text(3));
    if (!t)
        return reply("ERRO", QString("Transferência %1 não encontrada.").arg(a.text(3).trimmed()));
    if (!numeric)
        return reply("ERRO", QString("Etiqueta %1 inválida.").arg(a.text(1)));
    // Only this transfer's own labels are searched, so a label that belongs to another transfer is
    // refused as not belonging.
    const auto label = std::find_if(t->labels.begin(), t->labels.end(),
                                    [number](const TransferLabel& l) { return l.label == number; });
    if (label == t->labels.end())
        return reply("ERRO",
                     QString("Etiqueta %1 não pertence à transferência %2.").arg(number).arg(t->code));
    if (label->movement != movement)
        return reply("ERRO",
                     QString("Movimento %1 não corresponde à etiqueta %2.").arg(movement).arg(number));
    // A refusal set in the data comes before the repeat check, so such a label is refused even if
    // it already has a date.
    if (!label->refusal.isEmpty())
        return reply("ERRO", label->refusal);
    // A repeated validation is confirmed again; the first date and user stay on record.
    if (label->verifiedOn.isValid())
        return reply("OK", QString("já validada em %1 por %2.")
                               .arg(label->verifiedOn.toString("dd/MM/yyyy"), label->verifiedBy));
    // From here on the label counts as verified, and a repeat takes the branch above.
    label->verifiedOn = QDate::currentDate();
    label->verifiedBy = user;
    // Reached only on the first validation, so a client that retries after a lost reply still
    // leaves the count at 1. The number without leading zeros is used, so "000123" and "123" share
    // one entry.
    noteApplied(QString::number(number));
    return reply("OK", QString("validada."));
}

} // namespace sim
