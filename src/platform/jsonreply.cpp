/*
 * Parses a JSON body and reads values from it by path, converting them on request and naming the
 * full path when that fails. JsonReply::parse yields the document, root() wraps it in a node, and
 * find, get and at produce further nodes, each with its value and a link to its parent's path.
 * readText, readInteger and readNumber hold the conversion rules and return nothing on a mismatch;
 * the as and Of methods share them and turn that into a JsonError. Nodes fill self_ and object_ on
 * first use inside const methods, without locking.
 */
#include "jsonreply.h"

#include "conversions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

QString malformedPath(const QString& path) {
    return QStringLiteral("Caminho \"%1\" malformado").arg(path);
}

JsonError missingField(const QString& path) {
    return JsonError(QStringLiteral("Campo \"%1\" não encontrado na resposta").arg(path).toStdString());
}

// Qt describes parse errors in English only.
QString parseErrorText(QJsonParseError::ParseError error) {
    // NoError and any code not listed here reach the last return.
    switch (error) {
    case QJsonParseError::NoError:
        break;
    case QJsonParseError::UnterminatedObject:
        return QStringLiteral("objeto sem fim");
    case QJsonParseError::MissingNameSeparator:
        return QStringLiteral("falta \":\" depois do nome");
    case QJsonParseError::UnterminatedArray:
        return QStringLiteral("lista sem fim");
    case QJsonParseError::MissingValueSeparator:
        return QStringLiteral("falta \",\" entre valores");
    case QJsonParseError::IllegalValue:
        return QStringLiteral("valor inválido");
    case QJsonParseError::TerminationByNumber:
        return QStringLiteral("o texto termina no meio de um número");
    case QJsonParseError::IllegalNumber:
        return QStringLiteral("número inválido");
    case QJsonParseError::IllegalEscapeSequence:
        return QStringLiteral("sequência de escape inválida");
    case QJsonParseError::IllegalUTF8String:
        return QStringLiteral("texto em UTF-8 inválido");
    case QJsonParseError::UnterminatedString:
        return QStringLiteral("texto sem aspas de fechamento");
    case QJsonParseError::MissingObject:
        return QStringLiteral("era esperado um objeto");
    case QJsonParseError::DeepNesting:
        return QStringLiteral("aninhamento profundo demais");
    case QJsonParseError::DocumentTooLarge:
        return QStringLiteral("documento grande demais");
    case QJsonParseError::GarbageAtEnd:
        return QStringLiteral("há conteúdo depois do fim do documento");
    }
    return QStringLiteral("erro desconhecido");
}

// A path of one step, a name: no "." nor index in it.
bool isName(const QString& path) {
    return std::none_of(path.cbegin(), path.cend(), [](QChar c) {
        return c == QLatin1Char('.') || c == QLatin1Char('[') || c == QLatin1Char(']');
    });
}

// An index attaches directly and a name takes a dot: "itens" and "[2]" give "itens[2]", then
// "nome" gives "itens[2].nome". An empty side adds no separator.
QString joinPath(const QString& base, const QString& relative) {
    if (base.isEmpty())
        return relative;
    if (relative.isEmpty())
        return base;
    if (relative.startsWith(QLatin1Char('[')))
        return base + relative;
    return base + QLatin1Char('.') + relative;
}

// On false *out is left alone and the caller falls back to the double.
bool isInteger(const QJsonValue& value, qint64* out) {
    // Qt keeps a number written without fraction or exponent as a 64-bit integer when it fits.
    const QVariant variant = value.toVariant();
    if (variant.typeId() != QMetaType::LongLong)
        return false;
    *out = variant.toLongLong();
    return true;
}

// 1e20 comes out as "100000000000000000000", 1e21 as "1e+21" and 0.1 as "0.1", the shortest digits
// that read back as the same double.
QString formatDouble(double d) {
    if (d == 0)
        return QStringLiteral("0"); // also for -0
    // Whole numbers are written out in full up to the size where shortest form switches to exponent.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e21)
        return QString::number(d, 'f', 0);
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

// Going through the integer first keeps every digit: 9007199254740993 would print as
// 9007199254740992 if taken as a double.
QString numberText(const QJsonValue& value) {
    qint64 whole = 0;
    if (isInteger(value, &whole))
        return QString::number(whole);
    return formatDouble(value.toDouble());
}

// Compared as 64-bit before narrowing, so 2147483648 is refused instead of wrapping to a negative
// number.
bool toInt(qint64 value, int* out) {
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return false;
    *out = int(value);
    return true;
}

// A whole double such as 5.0 is accepted and 5.5 is not. The range test has to come before the
// cast, since converting an out-of-range double to int is undefined; both int limits are exact as
// doubles, so the comparison is too.
bool toInt(double value, int* out) {
    if (!std::isfinite(value) || value != std::trunc(value))
        return false;
    if (value < double(std::numeric_limits<int>::min()) || value > double(std::numeric_limits<int>::max()))
        return false;
    *out = int(value);
    return true;
}

bool numberToInt(const QJsonValue& value, int* out) {
    qint64 whole = 0;
    if (isInteger(value, &whole))
        return toInt(whole, out);
    return toInt(value.toDouble(), out);
}

// What a value reads as, for each kind a reader asks for; nothing when it cannot be read so.
std::optional<QString> readText(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        return numberText(value);
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return std::nullopt;
    }
}

// A number that fails numberToInt gives nothing; it is never rounded. Text must be a plain decimal
// integer after trimming: " 42 " reads as 42 and "010" as 10, while "4.0" is refused even though
// the number 4.0 is accepted.
std::optional<int> readInteger(const QJsonValue& value) {
    int result = 0;
    if (value.isDouble() && numberToInt(value, &result))
        return result;
    if (value.isString()) {
        bool ok = false;
        result = value.toString().trimmed().toInt(&ok, 10);
        if (ok)
            return result;
    }
    return std::nullopt;
}

std::optional<double> readNumber(const QJsonValue& value) {
    if (value.isDouble())
        return value.toDouble(); // a whole number kept as an integer reads as the same double
    if (value.isString()) {
        bool ok = false;
        // QString::toDouble always reads the C form, whatever the locale.
        const double number = value.toString().trimmed().toDouble(&ok);
        if (ok && std::isfinite(number))
            return number;
    }
    return std::nullopt;
}

// How a value is named in error texts.
QString describe(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("nulo");
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        return numberText(value);
    case QJsonValue::String: {
        // Keeps a long text from flooding the message: 40 characters are shown whole, 41 become
        // the first 40 and "...".
        constexpr int shown = 40;
        const QString text = value.toString();
        return QLatin1Char('"') + (text.size() > shown ? text.left(shown) + QStringLiteral("...") : text) +
               QLatin1Char('"');
    }
    case QJsonValue::Array:
        return QStringLiteral("uma lista");
    case QJsonValue::Object:
        return QStringLiteral("um objeto");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("ausente");
}

} // namespace

JsonNode::JsonNode(QJsonValue value, std::shared_ptr<const PathLink> base, QString relative)
    : value_(std::move(value))
    , base_(std::move(base))
    , relative_(std::move(relative)) {}

// Climbs to the topmost link and joins the steps on the way back, so a link for index 2 under
// "itens" gives "itens[2]". The cost is paid when a path is asked for, not at each lookup.
QString JsonNode::PathLink::path() const {
    return joinPath(parent ? parent->path() : QString(),
                    index >= 0 ? QLatin1Char('[') + QString::number(index) + QLatin1Char(']') : relative);
}

// relative_ stays empty; an index_ of 0 or more is what tells relative() and isRoot() that the
// step is an index.
JsonNode::JsonNode(QJsonValue value, std::shared_ptr<const PathLink> base, int index)
    : value_(std::move(value))
    , base_(std::move(base))
    , index_(index) {}

QString JsonNode::relative() const {
    return index_ >= 0 ? QLatin1Char('[') + QString::number(index_) + QLatin1Char(']') : relative_;
}

// Built once and then shared by all children looked up from this node. They hold it by shared_ptr,
// so their paths stay complete after this node is destroyed; the returned reference itself is good
// only while the node lives.
const std::shared_ptr<const JsonNode::PathLink>& JsonNode::asParent() const {
    if (!self_)
        self_ = std::make_shared<const PathLink>(PathLink{base_, relative_, index_});
    return self_;
}

// The step may be a whole path: find("a.b") makes one child whose relative part is "a.b", not two
// nested nodes.
JsonNode JsonNode::child(QJsonValue value, QString relative) const {
    // The root has no path of its own: its children's paths start with their own step.
    return isRoot() ? JsonNode(std::move(value), base_, std::move(relative))
                    : JsonNode(std::move(value), asParent(), std::move(relative));
}

QString JsonNode::path() const {
    return joinPath(base_ ? base_->path() : QString(), relative());
}

// For "itens[2].nome" the walk looks up "itens" in the object, takes element 2, passes the dot and
// looks up "nome". An absent step or a value of the wrong kind gives a missing node that still
// knows its path. Bad syntax such as "a..b", "a.", "a[x]" or "a[1]b" throws.
JsonNode JsonNode::find(const QString& path) const {
    if (path.isEmpty())
        return *this;
    // The parameter hides the method of the same name, hence this->path(). As a lambda, the text
    // is built only when an error is thrown.
    auto malformed = [&] { return JsonError(malformedPath(joinPath(this->path(), path)).toStdString()); };

    // A single name, the commonest step by far, is looked up without the walk below.
    if (isName(path))
        return child(valueOf(path), path);

    // One pass that parses and walks; after a missing step it keeps parsing, so a malformed path is
    // an error whatever the document holds.
    QJsonValue current = value_;
    // Starting from a missing node is allowed: the result is missing too, but the syntax is still
    // checked.
    bool missing = current.isUndefined();
    const qsizetype n = path.size();
    qsizetype i = 0;
    for (;;) {
        const qsizetype start = i;
        while (i < n && path[i] != QLatin1Char('.') && path[i] != QLatin1Char('[') &&
               path[i] != QLatin1Char(']'))
            ++i;
        const QStringView name = QStringView(path).mid(start, i - start);
        if (name.isEmpty()) {
            // The one place where a step may lack a name is the start of the path, as in "[0].id";
            // "a.[0]" is malformed.
            const bool leadingIndex = start == 0 && i < n && path[i] == QLatin1Char('[');
            if (!leadingIndex)
                throw malformed();
        } else if (!missing) {
            if (current.isObject()) {
                current = current.toObject().value(name);
                missing = current.isUndefined();
            } else {
                missing = true;
            }
        }
        while (i < n && path[i] == QLatin1Char('[')) {
            ++i;
            const qsizetype digitsStart = i;
            qint64 index = 0;
            while (i < n && path[i] >= QLatin1Char('0') && path[i] <= QLatin1Char('9')) {
                // Growth stops once the index passes the int limit, while the remaining digits are
                // still consumed. It can reach 21474836479 at most, so a long run of digits cannot
                // overflow the 64-bit value.
                if (index <= std::numeric_limits<int>::max())
                    index = index * 10 + (path[i].unicode() - '0');
                ++i;
            }
            // Refuses "[]", "[-1]" and an index that is never closed, such as "[1".
            if (i == digitsStart || i >= n || path[i] != QLatin1Char(']'))
                throw malformed();
            ++i;
            if (!missing) {
                // Indexing something other than an array, or past its end, counts as an absent
                // step and not as a syntax error.
                if (current.isArray() && index < current.toArray().size()) {
                    current = current.toArray().at(qsizetype(index));
                } else {
                    missing = true;
                }
            }
        }
        if (i == n)
            break;
        // After a name and its indexes only a dot with something behind it may follow.
        if (path[i] != QLatin1Char('.') || i + 1 == n)
            throw malformed();
        ++i;
    }
    // After a failed step current still holds the last value reached. If "a" is the number 5,
    // "a.b" stops with current at 5, and returning that would pass the parent off as the field.
    const QJsonValue found = missing ? QJsonValue(QJsonValue::Undefined) : current;
    return child(found, path);
}

// With an index past the end, or on a value that is no array, the result is a missing node that
// still carries the step, so a later error can name "itens[7]".
JsonNode JsonNode::at(int index) const {
    QJsonValue found(QJsonValue::Undefined);
    if (value_.isArray()) {
        const QJsonArray array = value_.toArray();
        if (index >= 0 && index < array.size())
            found = array.at(index);
    }
    if (isRoot())
        return JsonNode(found, base_, index);
    return JsonNode(found, asParent(), index);
}

QJsonValue JsonNode::valueOf(const QString& name) const {
    if (!value_.isObject())
        return QJsonValue(QJsonValue::Undefined);
    // Kept for further names, so reading many fields from one node converts the value once. No
    // method changes value_ afterwards, so the copy cannot go stale.
    if (!object_)
        object_ = value_.toObject();
    return object_->value(name);
}

QJsonValue JsonNode::field(const QString& name) const {
    // A path yields Undefined here, which sends textOf, integerOf and numberOf on to get.
    return isName(name) ? valueOf(name) : QJsonValue(QJsonValue::Undefined);
}

// A field that cannot be read so is looked up again as get(name) does, for its error.
QString JsonNode::textOf(const QString& name) const {
    if (const std::optional<QString> text = readText(field(name)))
        return *text;
    // A path such as "cliente.nome" also arrives here and may well succeed, since get walks its
    // steps. For a non-empty plain name this line ends in an exception: either the field is
    // missing or asText refuses its value again.
    return get(name).asText();
}

QString JsonNode::textOf(const QString& name, int maxUtf8Bytes) const {
    return convert::cutUtf8(textOf(name), maxUtf8Bytes);
}

int JsonNode::integerOf(const QString& name) const {
    if (const std::optional<int> integer = readInteger(field(name)))
        return *integer;
    return get(name).asInteger();
}

double JsonNode::numberOf(const QString& name) const {
    if (const std::optional<double> number = readNumber(field(name)))
        return *number;
    return get(name).asNumber();
}

JsonNode JsonNode::get(const QString& path) const {
    JsonNode node = find(path);
    // A field holding JSON null is present and passes; it is the later asText or asInteger that
    // refuses it.
    if (node.isMissing())
        throw missingField(node.path());
    return node;
}

bool JsonNode::isMissing() const {
    return value_.isUndefined();
}

bool JsonNode::isNull() const {
    return value_.isNull();
}

// A missing value is reported as not found instead of as the wrong kind. Otherwise the text reads
// like: Valor de "itens[2].qtd" não é um número inteiro: "abc". Being declared noreturn, it can
// end functions that return a value.
void JsonNode::throwNotA(const char* kind) const {
    if (isMissing())
        throw missingField(path());
    throw JsonError(QStringLiteral("Valor de \"%1\" não é %2: %3")
                        .arg(path(), QString::fromUtf8(kind), describe(value_))
                        .toStdString());
}

QString JsonNode::asText() const {
    if (const std::optional<QString> text = readText(value_))
        return *text;
    throwNotA("um texto");
}

int JsonNode::asInteger() const {
    if (const std::optional<int> integer = readInteger(value_))
        return *integer;
    throwNotA("um número inteiro");
}

double JsonNode::asNumber() const {
    if (const std::optional<double> number = readNumber(value_))
        return *number;
    throwNotA("um número");
}

bool JsonNode::asBoolean() const {
    // The text "true" and the number 1 are refused; there is no conversion as there is for
    // numbers.
    if (value_.isBool())
        return value_.toBool();
    throwNotA("um valor lógico");
}

QVariant JsonNode::asValue() const {
    switch (value_.type()) {
    case QJsonValue::String:
        return value_.toString();
    case QJsonValue::Bool:
        return value_.toBool();
    case QJsonValue::Null:
        return QVariant();
    case QJsonValue::Double: {
        int whole = 0;
        // 7 comes back as int, while 2.5 and 3000000000 come back as double, so callers must
        // expect either type for a number. The text "12" stays a text.
        if (numberToInt(value_, &whole))
            return whole;
        return asNumber();
    }
    default:
        throwNotA("um valor simples");
    }
}

int JsonNode::count() const {
    // Null and missing throw as well, so a result of 0 means an array that is really there and
    // empty.
    if (!value_.isArray())
        throwNotA("uma lista");
    return int(value_.toArray().size());
}

JsonReply::JsonReply(QJsonValue root)
    : root_(std::move(root)) {}

// *error is written only when nullptr is returned. The constructor is private, which is why the
// object is made with new here and not with std::make_unique.
std::unique_ptr<JsonReply> JsonReply::parse(const QByteArray& body, QString* error) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error == QJsonParseError::NoError) {
        QJsonValue root = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
        return std::unique_ptr<JsonReply>(new JsonReply(std::move(root)));
    }

    // QJsonDocument takes only an object or an array at the top; a lone value is still one document.
    const QByteArray trimmed = body.trimmed();
    // A body starting with "{" or "[" has already failed for a real reason, and an empty one would
    // wrap into a valid empty list, so neither is tried again.
    if (!trimmed.isEmpty() && trimmed.front() != '{' && trimmed.front() != '[') {
        QJsonParseError wrappedError;
        const QJsonDocument wrapped = QJsonDocument::fromJson('[' + body + ']', &wrappedError);
        // 42 becomes [42] and is accepted. 1,2 would also parse once wrapped, but as two elements,
        // and the size test refuses it.
        if (wrappedError.error == QJsonParseError::NoError && wrapped.array().size() == 1)
            return std::unique_ptr<JsonReply>(new JsonReply(wrapped.array().at(0)));
    }

    if (error != nullptr) {
        // Qt calls an empty body an illegal value; the operator is better told it was empty.
        *error = trimmed.isEmpty()
                     ? QStringLiteral("JSON inválido: resposta vazia")
                     : QStringLiteral("JSON inválido: %1 (posição %2)")
                           .arg(parseErrorText(parseError.error), QString::number(parseError.offset));
    }
    return nullptr;
}

// No parent link and an empty step are what make isRoot() true. Each call returns a new node with
// empty caches, so for many reads it pays to keep the node instead of going through the reply each
// time.
JsonNode JsonReply::root() const {
    return JsonNode(root_, nullptr, QString());
}

JsonNode JsonReply::find(const QString& path) const {
    return root().find(path);
}

JsonNode JsonReply::get(const QString& path) const {
    return root().get(path);
}

} // namespace platform
