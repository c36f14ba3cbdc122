#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QVariant>

#include <memory>
#include <stdexcept>

namespace platform {

// A reply that cannot be read the way the caller asked: a missing field, a value of the wrong kind,
// a malformed path.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value inside a reply. Paths are names separated by "." where "[i]" directly after a name selects
// element i (from 0) of an array; a path may also start with "[i]" when the node itself is an array.
// A node keeps its own share of the document, so it stays valid after the reply is gone.
class JsonNode {
public:
    JsonNode() = default; // missing

    JsonNode find(const QString& path) const; // isMissing() when a step is absent
    JsonNode get(const QString& path) const;  // JsonError naming the path when a step is absent

    bool isMissing() const;
    bool isNull() const;
    // The path this node was looked up by, from the document root.
    QString path() const;

    QString asText() const;   // text unchanged; number as decimal text; true/false
    int asInteger() const;    // whole number in 32-bit range, or a text holding one
    double asNumber() const;  // number, or a numeric text in C form
    bool asBoolean() const;   // JSON true/false only
    QVariant asValue() const; // QString, int, double, bool, or a null QVariant for JSON null
    int count() const;        // every entry of an array, nulls included

private:
    friend class JsonReply;
    JsonNode(QJsonValue value, QString base, QString relative);

    [[noreturn]] void throwNotA(const char* kind) const;

    QJsonValue value_{QJsonValue::Undefined};
    // The path in two parts, joined only when a message needs it: loaders read many fields.
    QString base_;
    QString relative_;
};

// Owns one parsed reply body.
class JsonReply {
public:
    // nullptr when body is not exactly one JSON document; *error (when given) then says why.
    static std::unique_ptr<JsonReply> parse(const QByteArray& body, QString* error);

    JsonNode root() const;
    JsonNode find(const QString& path) const;
    JsonNode get(const QString& path) const;

private:
    explicit JsonReply(QJsonValue root);

    QJsonValue root_;
};

} // namespace platform
