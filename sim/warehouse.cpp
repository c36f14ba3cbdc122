/*
 * Runs the warehouse's methods by name on data held in memory. call() finds the name in a table,
 * checks the number and kinds of the parameters, then runs the member function under one mutex and
 * wraps its result in the reply envelope. The lookups hand out pointers into the shared data, with
 * nullptr for not found, and rely on that lock. Methods report a real change through
 * noteApplied(), which counts it under the method being run.
 */
#include "warehouse.h"

#include "marshal.h"

#include <QJsonArray>

#include <cmath>
#include <vector>

namespace sim {

namespace {

enum class Kind { Text, Integer, Number };

// On failure out is left alone, so the caller's default stands; a null out only tests the text.
// Blanks around are allowed, but empty text fails.
bool parseInteger(const QString& s, int* out) {
    bool ok = false;
    const int v = s.trimmed().toInt(&ok, 10);
    if (ok && out)
        *out = v;
    return ok;
}

bool parseNumber(const QString& s, double* out) {
    bool ok = false;
    const double v = s.trimmed().toDouble(&ok); // "." only, as the server's invariant format
    ok = ok && std::isfinite(v);
    if (ok && out)
        *out = v;
    return ok;
}

} // namespace

// Text that does not parse gives 0, the same as a real zero. Where the table says Integer, call()
// has already refused such text; a method that reads a Text parameter as a number must check it
// itself, as setEtqTransferida does.
int Args::integer(int i) const {
    int v = 0;
    parseInteger(values_.at(i), &v);
    return v;
}

double Args::number(int i) const {
    double v = 0;
    parseNumber(values_.at(i), &v);
    return v;
}

// One row of the call table: the length of kinds is the number of parameters the method takes, and
// their order is the order of the indexes it reads through Args.
struct Warehouse::Method {
    const char* name;
    std::vector<Kind> kinds;
    QJsonValue (Warehouse::*run)(const Args&);
};

const Warehouse::Method* Warehouse::findMethod(const QString& name) {
    using K = Kind;
    // Built once, on first use, and never changed, so threads can search it without a lock and the
    // returned pointers stay valid. A row must agree with its method: SetEtqTransferida has
    // Integer in third place because the method reads integer(2).
    static const std::vector<Method> methods = {
        {"fsLogin", {K::Text, K::Text}, &Warehouse::fsLogin},
        {"BuscarCarga", {K::Text, K::Text, K::Text}, &Warehouse::buscarCarga},
        {"BuscarCaminhao", {K::Text}, &Warehouse::buscarCaminhao},
        {"SetCaminhao", {K::Integer, K::Integer, K::Integer, K::Text, K::Text}, &Warehouse::setCaminhao},
        {"CarregarEtiqueta_Carga",
         {K::Integer, K::Integer, K::Integer, K::Text, K::Text},
         &Warehouse::carregarEtiqueta},
        {"RemoverEtiqueta_Carga",
         {K::Integer, K::Integer, K::Integer, K::Text, K::Text},
         &Warehouse::removerEtiqueta},
        {"GetPaletBySSCC", {K::Text, K::Text, K::Text, K::Text}, &Warehouse::getPaletBySscc},
        {"CriaPalete", {K::Text, K::Text}, &Warehouse::criaPalete},
        {"CriaPaleteProduto", {K::Text, K::Text, K::Integer, K::Text}, &Warehouse::criaPaleteProduto},
        {"ReabrePalete", {K::Text, K::Integer, K::Text}, &Warehouse::reabrePalete},
        {"FechaPalete", {K::Text, K::Integer}, &Warehouse::fechaPalete},
        {"SalvarTara", {K::Text, K::Integer, K::Number}, &Warehouse::salvarTara},
        {"ImprimirPalete", {K::Integer}, &Warehouse::imprimirPalete},
        {"ConsultaItem", {K::Text, K::Text}, &Warehouse::consultaItem},
        {"InsereNoPalete", {K::Integer, K::Integer, K::Text, K::Text}, &Warehouse::insereNoPalete},
        {"RetiraDoPalete_SemCarga", {K::Integer, K::Integer, K::Text}, &Warehouse::retiraDoPalete},
        {"Devolver", {K::Text, K::Text, K::Text, K::Text}, &Warehouse::devolver},
        {"fsEntradaTunnel", {K::Text, K::Text, K::Text}, &Warehouse::entradaTunnel},
        {"BuscarTransferencia", {K::Text, K::Text, K::Text}, &Warehouse::buscarTransferencia},
        {"SetEtqTransferida",
         {K::Text, K::Text, K::Integer, K::Text, K::Text},
         &Warehouse::setEtqTransferida},
    };
    for (const Method& m : methods)
        if (name == QLatin1String(m.name))
            return &m;
    return nullptr;
}

Warehouse::Warehouse(WarehouseData data)
    : d_(std::move(data)) {}

// Counts from 0 and must stay in step with fsLogin, which compares the password with text(1); the
// request log masks whatever this points at.
int Warehouse::secretParameter(const QString& method) {
    return method == "fsLogin" ? 1 : -1;
}

QJsonObject Warehouse::call(const QString& method, const QStringList& params) {
    const Method* m = findMethod(method);
    if (!m)
        throw MethodError(QString("Método \"%1\" não existe em TSMExpedicao").arg(method).toStdString());
    if (params.size() != static_cast<qsizetype>(m->kinds.size()))
        throw MethodError(QString("%1 espera %2 parâmetros e recebeu %3")
                              .arg(method)
                              .arg(m->kinds.size())
                              .arg(params.size())
                              .toStdString());
    // All parameters are checked before the method runs, so a bad one cannot leave a change half
    // made. Messages count from 1: "abc" at index 2 is reported as parameter 3.
    for (qsizetype i = 0; i < params.size(); ++i) {
        const Kind kind = m->kinds[static_cast<size_t>(i)];
        if ((kind == Kind::Integer && !parseInteger(params[i], nullptr)) ||
            (kind == Kind::Number && !parseNumber(params[i], nullptr)))
            throw MethodError(QString("%1: o parâmetro %2 (\"%3\") não é um número %4válido")
                                  .arg(method)
                                  .arg(i + 1)
                                  .arg(params[i], kind == Kind::Integer ? "inteiro " : "")
                                  .toStdString());
    }
    // Held for the whole method, so calls run one at a time, the methods need no locks of their
    // own, and currentMethod_ still names this call when noteApplied() reads it.
    const std::lock_guard lock(mutex_);
    currentMethod_ = method;
    return ds::envelope((this->*(m->run))(Args(params)));
}

// Call it only from a method run by call(), which holds the lock and has set currentMethod_. The
// key joins both, as in "SetEtqTransferida 123", so the same label is counted apart for each
// method.
void Warehouse::noteApplied(const QString& label) {
    ++applied_[currentMethod_ + ' ' + label];
}

std::map<QString, int> Warehouse::appliedChanges() const {
    // The counts are copied under the lock, so the caller can read them while calls go on.
    const std::lock_guard lock(mutex_);
    return applied_;
}

QJsonValue Warehouse::fsLogin(const Args& a) {
    const Operator* op = findOperator(a.text(0));
    // An unknown login and a wrong password give the same reply, with "N" in every field; the
    // password must match exactly, unlike the login.
    const bool valid = op && op->password == a.text(1);
    // A permission shows "S" only when the login is valid too, so a failed login does not reveal
    // what the operator may do.
    auto flag = [valid](bool granted) { return valid && granted ? "S" : "N"; };
    return ds::object("uClassesColetor.TPermissoesColetor",
                      {{"UsuarioValido", valid ? "S" : "N"},
                       {"RemoverEtiquetas", flag(op && op->removerEtiquetas)},
                       {"Expedicao", flag(op && op->expedicao)},
                       {"Paletizacao", flag(op && op->paletizacao)},
                       {"InserirPaleteEmPalete", flag(op && op->inserirPaleteEmPalete)},
                       {"ValidarTransferencia", flag(op && op->validarTransferencia)}});
}

Load* Warehouse::findLoad(int code) {
    for (Load& load : d_.loads)
        if (load.code == code)
            return &load;
    return nullptr;
}

Order* Warehouse::findOrder(Load& load, int code) {
    for (Order& order : load.orders)
        if (order.code == code)
            return &order;
    return nullptr;
}

Box* Warehouse::findBox(const QString& label) {
    const auto it = d_.boxes.find(label.trimmed());
    return it == d_.boxes.end() ? nullptr : &it->second;
}

Pallet* Warehouse::findPallet(int code) {
    const auto it = d_.pallets.find(code);
    return it == d_.pallets.end() ? nullptr : &it->second;
}

Pallet* Warehouse::findPalletBySscc(const QString& sscc) {
    const QString wanted = sscc.trimmed();
    // Pallets are keyed by code, so finding one by SSCC means going through them all. Blanks are
    // trimmed from the wanted text only, not from the stored one.
    for (auto& [code, pallet] : d_.pallets)
        if (pallet.sscc == wanted)
            return &pallet;
    return nullptr;
}

const Item* Warehouse::findItem(int code) const {
    const auto it = d_.items.find(code);
    return it == d_.items.end() ? nullptr : &it->second;
}

const Operator* Warehouse::findOperator(const QString& login) const {
    // Logins are matched as the warehouse's user table does: blanks around and letter case do not count.
    for (const Operator& op : d_.operators)
        if (QString::compare(op.login, login.trimmed(), Qt::CaseInsensitive) == 0)
            return &op;
    return nullptr;
}

// An unknown item gives an empty name, so a reply can still be built for a label whose item is not
// in the data.
QString Warehouse::itemName(int code) const {
    const Item* item = findItem(code);
    return item ? item->name : QString();
}

QString ssccForPallet(int palletCode) {
    // The code is padded to 9 digits after an 8-digit prefix, which makes 17; a 10-digit code
    // pushes out the first digit of the prefix.
    const QString body = QString("07891234%1").arg(palletCode, 9, 10, QChar('0')).right(17);
    int sum = 0;
    for (int i = 0; i < body.size(); ++i) {
        // Digits are taken from the right, with weights 3, 1, 3 and so on, starting with 3 for the
        // last one.
        const int digit = body.at(body.size() - 1 - i).digitValue();
        sum += digit * (i % 2 == 0 ? 3 : 1);
    }
    // Pallet 1 has the body 07891234000000001 and the sum 61, so the check digit is 10 - 1 = 9.
    // The outer % 10 turns 10 into 0 when the sum is already a multiple of ten.
    return body + QString::number((10 - sum % 10) % 10);
}

} // namespace sim
