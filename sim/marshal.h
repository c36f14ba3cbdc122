#pragma once

// Replies shaped the way a DataSnap server marshals its objects.

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace sim::ds {

// {"type": type, "id": n, "fields": fields}; the ids are given by envelope().
QJsonObject object(const QString& type, const QJsonObject& fields);

// A marshalled object list: fields FCount and FItems, the latter padded with null slots up to the
// list's capacity as a real server sends it.
QJsonObject list(const QString& type, const QJsonArray& items);

// {"result": [value]}, with every object numbered in document order as the marshaller does.
QJsonObject envelope(const QJsonValue& value);

// Days since 1899-12-30, the form dates take inside marshalled objects.
int daySerial(const QDate& date);

} // namespace sim::ds
