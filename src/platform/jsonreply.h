#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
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
    // Element i of an array, as find("[i]") finds it, without writing and parsing a path: loaders
    // walk lists of thousands of entries.
    JsonNode at(int index) const;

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

    // get(name).asText(), get(name).asInteger() and get(name).asNumber(), errors included, without a
    // node for the field when `name` is a plain name: loaders read tens of thousands of fields.
    QString textOf(const QString& name) const;
    // textOf(name) cut to at most maxUtf8Bytes bytes of UTF-8, at a whole character: what a fixed-size
    // text column keeps.
    QString textOf(const QString& name, int maxUtf8Bytes) const;
    int integerOf(const QString& name) const;
    double numberOf(const QString& name) const;

private:
    friend class JsonReply;

    [[noreturn]] void throwNotA(const char* kind) const;

    // The path to a node's parent, shared by its children: a loader reads thousands of fields, and
    // only an error message needs a path written out.
    struct PathLink {
        std::shared_ptr<const PathLink> parent;
        QString relative;
        int index = -1; // a step "[index]", written out only when a path is
        QString path() const;
    };
    JsonNode(QJsonValue value, std::shared_ptr<const PathLink> base, QString relative);
    // This node's path as a parent link, made when the first child is looked up (a node, like the
    // reply it comes from, is read by one thread at a time).
    const std::shared_ptr<const PathLink>& asParent() const;

    JsonNode(QJsonValue value, std::shared_ptr<const PathLink> base, int index);
    QString relative() const; // the last step of the path: a name, a path, or "[i]"
    bool isRoot() const { return relative_.isEmpty() && index_ < 0; }
    JsonNode child(QJsonValue value, QString relative) const;
    // The value of a name of this object; Undefined when there is none (or, for field, when `name` is
    // a path).
    QJsonValue valueOf(const QString& name) const;
    QJsonValue field(const QString& name) const;

    QJsonValue value_{QJsonValue::Undefined};
    std::shared_ptr<const PathLink> base_;
    QString relative_;
    int index_ = -1; // when at() found the node: its last step is "[index_]", written only if needed
    mutable std::shared_ptr<const PathLink> self_;
    // The value as an object, taken once for all the names looked up in it.
    mutable std::optional<QJsonObject> object_;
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
