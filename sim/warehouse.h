#pragma once

#include "model.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <map>
#include <mutex>
#include <stdexcept>

namespace sim {

// A call the server rejects as a whole (unknown method, wrong parameters): DataSnap answers 500.
class MethodError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The parameters of one call, already checked against the method's list of kinds.
class Args {
public:
    explicit Args(QStringList values)
        : values_(std::move(values)) {}
    QString text(int i) const { return values_.at(i); }
    int integer(int i) const;
    double number(int i) const;

private:
    QStringList values_;
};

// The warehouse server's methods over the in-memory state. Calls may come from many threads.
class Warehouse {
public:
    explicit Warehouse(WarehouseData data);

    // Runs one method; returns the reply body (the envelope). Throws MethodError.
    QJsonObject call(const QString& method, const QStringList& params);

    // For each "Method label", how many times a call of that method changed the label's state (a box
    // loaded or removed, put on a pallet, returned, entered in the tunnel, a transfer label validated).
    // A label read applied twice shows as 2.
    std::map<QString, int> appliedChanges() const;

    // Index of the parameter that must never be written to a log, or -1.
    static int secretParameter(const QString& method);

private:
    QJsonValue fsLogin(const Args& a);

    QJsonValue buscarCarga(const Args& a);
    QJsonValue buscarCaminhao(const Args& a);
    QJsonValue setCaminhao(const Args& a);
    QJsonValue carregarEtiqueta(const Args& a);
    QJsonValue removerEtiqueta(const Args& a);
    QJsonValue moveLabel(const Args& a, bool loading);

    QJsonValue getPaletBySscc(const Args& a);
    QJsonValue criaPalete(const Args& a);
    QJsonValue criaPaleteProduto(const Args& a);
    QJsonValue reabrePalete(const Args& a);
    QJsonValue fechaPalete(const Args& a);
    QJsonValue salvarTara(const Args& a);
    QJsonValue imprimirPalete(const Args& a);
    QJsonValue consultaItem(const Args& a);
    QJsonValue insereNoPalete(const Args& a);
    QJsonValue retiraDoPalete(const Args& a);

    QJsonValue devolver(const Args& a);
    QJsonValue entradaTunnel(const Args& a);

    QJsonValue buscarTransferencia(const Args& a);
    QJsonValue setEtqTransferida(const Args& a);

    struct Method;
    static const Method* findMethod(const QString& name);

    // Helpers shared by the method groups.
    Load* findLoad(int code);
    Order* findOrder(Load& load, int code);
    Box* findBox(const QString& label);
    Pallet* findPallet(int code);
    Pallet* findPalletBySscc(const QString& sscc);
    const Item* findItem(int code) const;
    const Operator* findOperator(const QString& login) const;
    QString itemName(int code) const;
    int loadOfOrder(int order) const;

    Pallet& newPallet(int item, int maxBoxes);
    void addBox(Pallet& pallet, Box& box, int from, QJsonArray& errors);
    QJsonObject palletError(int palletCode, const Box* box, const QString& message);
    QJsonValue palletReply(const Pallet* pallet, const QJsonArray& errors) const;

    // Under mutex_, inside a call: the call changed this label's state.
    void noteApplied(const QString& label);

    mutable std::mutex mutex_;
    WarehouseData d_;
    QString currentMethod_;
    std::map<QString, int> applied_;
};

} // namespace sim
