#include "marshal.h"

namespace sim::ds {

namespace {

QJsonValue numbered(const QJsonValue& value, int& nextId) {
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue& v : value.toArray())
            out.append(numbered(v, nextId));
        return out;
    }
    if (!value.isObject())
        return value;
    QJsonObject obj = value.toObject();
    if (obj.contains("type") && obj.contains("fields"))
        obj["id"] = nextId++;
    for (auto it = obj.begin(); it != obj.end(); ++it)
        if (it.key() != "id")
            it.value() = numbered(it.value(), nextId);
    return obj;
}

// The capacity a growing list has reached when it holds count entries: the marshaller sends every slot,
// the spare ones as null, so clients must stop at the first null.
qsizetype capacityFor(qsizetype count) {
    qsizetype capacity = 0;
    while (capacity < count)
        capacity += capacity > 64 ? capacity / 4 : (capacity > 8 ? 16 : 4);
    return capacity;
}

} // namespace

QJsonObject object(const QString& type, const QJsonObject& fields) {
    return {{"type", type}, {"id", 0}, {"fields", fields}};
}

QJsonObject list(const QString& type, const QJsonArray& items) {
    QJsonArray padded = items;
    while (padded.size() < capacityFor(items.size()))
        padded.append(QJsonValue::Null);
    return object(type, {{"FOwnsObjects", true}, {"FCount", items.size()}, {"FItems", padded}});
}

QJsonObject envelope(const QJsonValue& value) {
    int nextId = 1;
    return {{"result", QJsonArray{numbered(value, nextId)}}};
}

int daySerial(const QDate& date) {
    return static_cast<int>(QDate(1899, 12, 30).daysTo(date));
}

} // namespace sim::ds
