// The simulator over real loopback HTTP: reply shapes, business rules, protocol errors, logging.

#include "requesttarget.h"
#include "seedloader.h"
#include "simulatorserver.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

#include <httplib.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// A small warehouse: one load of two orders, pallets open, closed and nearly full, a return document
// and a transfer with one label already validated.
const char* const kFixture = R"({
  "operators": [
    {"login": "admin", "password": "1234",
     "permissions": ["RemoverEtiquetas", "Expedicao", "Paletizacao", "InserirPaleteEmPalete", "ValidarTransferencia"]},
    {"login": "exp/01 turno", "password": "9", "permissions": ["Expedicao"]},
    {"login": "paletes", "password": "5", "permissions": ["Paletizacao"]}
  ],
  "items": [
    {"code": 1, "subCode": "01", "name": "CAIXA A", "netWeight": 10.5, "packWeight": 0.5, "boxesPerPallet": 3},
    {"code": 2, "subCode": "01", "name": "UNIDADE B", "netWeight": 0},
    {"code": 3, "subCode": "07", "name": "CAIXA C", "netWeight": 5, "packWeight": 0.25}
  ],
  "trucks": [{"entry": 7, "carrierCode": 70, "carrier": "TRANSP", "plate": "AAA1B22", "driver": "ZE"}],
  "loads": [
    {"code": 10, "romaneio": 100, "plate": "",
     "orders": [
       {"code": 501, "customer": "CLIENTE UM", "lines": [{"item": 1, "quantity": 21}, {"item": 2, "quantity": 2}]},
       {"code": 502, "customer": "CLIENTE DOIS", "lines": [{"item": 1, "quantity": 10.5}]}
     ]}
  ],
  "boxes": [
    {"label": "A1", "item": 1, "order": 501},
    {"label": "B1", "item": 2, "order": 501},
    {"label": "C1", "item": 1, "order": 502},
    {"label": "P1", "item": 1, "order": 501},
    {"label": "P2", "item": 1, "order": 501},
    {"label": "L1", "item": 1},
    {"label": "L2", "item": 1},
    {"label": "L3", "item": 1},
    {"label": "T1", "item": 1, "tunnelRefusal": "Caixa T1 avariada."},
    {"label": "M1", "item": 3}
  ],
  "pallets": [
    {"code": 1, "item": 1, "open": true, "maxBoxes": 2, "boxes": ["L1"]},
    {"code": 2, "item": 1, "open": false, "boxes": ["P1", "P2"]},
    {"code": 3, "open": true, "tare": 2, "boxes": ["M1"]}
  ],
  "returnDocuments": [{"number": "D1", "boxes": ["L2", "P1", "P2"]}],
  "transfers": [
    {"code": 55, "situation": "ABERTA", "launched": "2024-05-02",
     "labels": [
       {"label": 500003, "movement": 9003, "item": 1},
       {"label": 500001, "movement": 9001, "item": 1, "verifiedOn": "2024-05-03", "verifiedBy": "admin"}
     ]}
  ]
})";

// The fixture gives pallet 2 no SSCC of its own, so the server must arrive at this same value. The
// pallet is closed and holds P1 and P2, both for order 501.
const QString kClosedSscc = sim::ssccForPallet(2);

// A status of 0 means that no full HTTP reply came, as when a connection is refused or dropped.
// doc stays null when the body is not JSON, and body keeps the raw bytes for failure messages.
struct Reply {
    int status = 0;
    QJsonDocument doc;
    QByteArray body;
};

// Walks a dotted path with [i] indexes; an undefined value when a step is missing.
QJsonValue at(QJsonValue v, const QString& path) {
    // Splits one step into a name and an optional index: "FItems[0]" gives FItems and 0, "fields"
    // gives the name alone. Static, so that the pattern is built once for the many calls.
    static const QRegularExpression step(R"(^(\w+)(?:\[(\d+)\])?$)");
    // Empty parts are skipped, so the trailing dot in "result[0]." does no harm and the path means
    // result[0] itself. The replies that are a bare true or false are read this way.
    for (const QString& part : path.split('.', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = step.match(part);
        if (!m.hasMatch())
            return QJsonValue(QJsonValue::Undefined);
        // A step taken on something that is no object or no array reads from an empty one and
        // gives Undefined. A missing member therefore travels to the end of the path as Undefined
        // instead of needing a check at each step.
        v = v.toObject().value(m.captured(1));
        if (m.hasCaptured(2))
            v = v.toArray().at(m.captured(2).toInt());
    }
    return v;
}

// The words used by the "path kind" entries of replyShapes_data. Null and Undefined stay apart, so
// that a member sent as null is not reported as one that was left out.
QString kindOf(const QJsonValue& v) {
    switch (v.type()) {
    case QJsonValue::Null:
        return "null";
    case QJsonValue::Bool:
        return "bool";
    case QJsonValue::Double:
        return "number";
    case QJsonValue::String:
        return "string";
    case QJsonValue::Array:
        return "array";
    case QJsonValue::Object:
        return "object";
    case QJsonValue::Undefined:
        break;
    }
    return "missing";
}

} // namespace

// Each test talks over loopback HTTP to a server of its own, seeded from kFixture, so codes such
// as the next pallet number can be compared with fixed values. Calls go through get(), which
// builds the target, or getRaw(), which sends one as given; the replies are then read with
// field().
class TstSimulator : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void replyShapes_data();
    void replyShapes();
    void login_data();
    void login();

    void labelLoadsOnceAndIsRemovedOnce();
    void refusedLabels_data();
    void refusedLabels();
    void palletSsccYieldsOneResultPerBox();
    void concurrentReadsLoadALabelOnce();
    void truckIsAssignedToTheLoad();

    void palletLookup_data();
    void palletLookup();
    void closedPalletRefusesLabelsUntilReopened();
    void fullPalletRefusesBoxes();
    void palletOntoPalletNeedsThePermission();
    void tareAndPrint();
    void newPalletsAndItemLookup();

    void returnsAndTunnelEntry_data();
    void returnsAndTunnelEntry();
    void transferLabelValidatesOnce();

    void protocolErrors_data();
    void protocolErrors();
    void parameterWithSlashAndSpaceArrivesWhole();
    void droppedNetworkRefusesThenServesAgain();
    void chaosFailsAtItsRateReproducibly();
    void chaosDropAfterTheCallKeepsWhatItApplied();
    void targetSplitting_data();
    void targetSplitting();
    void logHasOneLinePerRequestWithoutThePassword();

    void seedErrors_data();
    void seedErrors();
    void realSeedServesTheDemoLogins();
    void realSeedHasTheLargeLoad();

private:
    Reply get(const QString& method, const QStringList& params);
    Reply getRaw(const std::string& target);
    // Looks under result[0], where every method puts its answer. With an empty path it gives that
    // value itself, as needed for SetCaminhao and ImprimirPalete, which answer a plain bool.
    QJsonValue field(const Reply& r, const QString& path) { return at(r.doc.object(), "result[0]." + path); }
    // The pallet as the server has it now, fetched anew on each call. Used to check what a call
    // left behind rather than what its own reply claimed.
    QJsonObject pallet(int code);

    std::unique_ptr<sim::SimulatorServer> server_;
    // Guards log_, which the server's log callback fills from the threads that serve requests
    // while a test reads it.
    std::mutex logMutex_;
    QStringList log_;
};

// Runs before each test and each data row, so every row starts from the untouched warehouse. This
// is why a row may refuse, load or close something without regard to the others.
void TstSimulator::init() {
    log_.clear();
    server_ =
        std::make_unique<sim::SimulatorServer>(sim::loadSeed(kFixture), [this](const std::string& line) {
            const std::lock_guard lock(logMutex_);
            log_ << QString::fromStdString(line);
        });
    // Port 0 lets the system choose a free one, so that test programs can run side by side;
    // getRaw() asks the server which one it got.
    server_->start(0);
}

void TstSimulator::cleanup() {
    // Ends the server while log_ and the mutex its callback uses still exist. As members they are
    // destroyed before server_, which is declared ahead of them.
    server_.reset();
}

// Makes a client for each call and touches no other member than server_, which lets
// concurrentReadsLoadALabelOnce call it from many threads at once.
Reply TstSimulator::getRaw(const std::string& target) {
    httplib::Client client("127.0.0.1", server_->port());
    client.set_url_encode(false);   // targets are sent exactly as built, like the handheld does
    client.set_read_timeout(60, 0); // the large load takes a while in sanitizer builds
    const auto res = client.Get(target.c_str());
    Reply r;
    // No reply at all, not an HTTP error: the caller gets status 0, which the tests of drops and
    // chaos look for. An answer of 404 or 500 goes on and keeps its status and body.
    if (!res)
        return r;
    r.status = res->status;
    r.body = QByteArray::fromStdString(res->body);
    r.doc = QJsonDocument::fromJson(r.body);
    return r;
}

// Encodes each parameter by itself before joining, so a slash inside one does not start another:
// "exp/01 turno" goes out as exp%2F01%20turno. An empty parameter becomes an empty segment.
Reply TstSimulator::get(const QString& method, const QStringList& params) {
    QByteArray target = "/datasnap/rest/TSMExpedicao/" + method.toUtf8();
    for (const QString& p : params)
        target += '/' + QUrl::toPercentEncoding(p);
    return getRaw(target.toStdString());
}

// Asks with kind "P" and the code in digits, which the lookup takes as well as an SSCC. For a code
// not found the reply still has fields, with PAL_CODIGO 0.
QJsonObject TstSimulator::pallet(int code) {
    return at(get("GetPaletBySSCC", {"1", QString::number(code), "S", "P"}).doc.object(), "result[0].fields")
        .toObject();
}

// --- shapes ------------------------------------------------------------------------------------------

void TstSimulator::replyShapes_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QStringList>("params");
    // One blank separates path and kind. An entry that begins with the blank, such as " bool", has
    // an empty path and speaks of result[0] itself.
    QTest::addColumn<QStringList>("paths"); // "path kind", the path under result[0]

    const QStringList palletPaths = {
        "fields.PAL_CODIGO number",           "fields.PAL_ITEM_CODIGO number",
        "fields.PAL_ITEM_DESCRICAO string",   "fields.PAL_PESO_LIQUIDO number",
        "fields.PAL_PESO_BRUTO number",       "fields.PAL_PESO_TARA number",
        "fields.PAL_PESO_TOTAL number",       "fields.PAL_VOLUMES number",
        "fields.TAMANHO_MAXIMO number",       "fields.PAL_SSCC string",
        "fields.PAL_TRANSFERENCIA string",    "fields.QTD_ERROS number",
        "fields.FERROS.fields.FCount number", "fields.FERROS.fields.FItems array"};
    // Added to palletPaths for the refused calls: a refusal is still a whole pallet reply, with
    // the reason as a line of its FERROS list.
    const QStringList errorLine = {"fields.FERROS.fields.FItems[0].fields.R_CODIGO number",
                                   "fields.FERROS.fields.FItems[0].fields.R_DESC_ITEM string",
                                   "fields.FERROS.fields.FItems[0].fields.R_QTDE number",
                                   "fields.FERROS.fields.FItems[0].fields.R_OBS string",
                                   "fields.FERROS.fields.FItems[0].fields.ERR_PAL_CODIGO number",
                                   "fields.FERROS.fields.FItems[0].fields.R_ID number"};
    // One list for loading and removing, since both answer in the same shape whether the label was
    // taken or refused. The removal row asks for a label that was never loaded and gets a refusal
    // with these same members.
    const QStringList labelResult = {"fields.FCount number",
                                     "fields.FItems[0].fields.Tipo string",
                                     "fields.FItems[0].fields.CodBarra string",
                                     "fields.FItems[0].fields.CodItem number",
                                     "fields.FItems[0].fields.NomeItem string",
                                     "fields.FItems[0].fields.CodPedido number",
                                     "fields.FItems[0].fields.CodCarga number",
                                     "fields.FItems[0].fields.PesoLiquido number",
                                     "fields.FItems[0].fields.PesoEmbalagem number",
                                     "fields.FItems[0].fields.Sucesso string",
                                     "fields.FItems[0].fields.Mensagem string"};
    const QStringList verdict = {"fields.Status string", "fields.Mensagem string", "fields.CodBarra string"};
    // These three end in a dot so that a member's name can be added to them. They look at the
    // first element of each list, so a row that uses them needs a reply with at least one order,
    // item or label.
    const QString order = "fields.Pedidos.fields.FItems[0].fields.";
    const QString item = order + "Itens.fields.FItems[0].fields.";
    const QString label = "fields.ListaEtiquetas.fields.FItems[0].fields.";

    QTest::newRow("fsLogin") << "fsLogin" << QStringList{"admin", "1234"}
                             << QStringList{"fields.UsuarioValido string",
                                            "fields.RemoverEtiquetas string",
                                            "fields.Expedicao string",
                                            "fields.Paletizacao string",
                                            "fields.InserirPaleteEmPalete string",
                                            "fields.ValidarTransferencia string"};
    QTest::newRow("BuscarCarga") << "BuscarCarga" << QStringList{"01", "10", "admin"}
                                 << QStringList{"fields.CodCarga number",
                                                "fields.CodRomaneio number",
                                                "fields.Placa string",
                                                "fields.NomeTransportadora string",
                                                "fields.Pedidos.fields.FCount number",
                                                order + "CodPedido number",
                                                order + "QtdPedido number",
                                                order + "NomeCliente string",
                                                order + "QtdCarregada number",
                                                order + "Itens.fields.FCount number",
                                                item + "CodItem number",
                                                item + "NomeItem string",
                                                item + "QuantPedido number",
                                                item + "QuantCarregado number",
                                                item + "Volumes number"};
    // A load that does not exist is no error: the reply has the usual members, with CodCarga as a
    // number and Pedidos as an array, and the client has to go by their values.
    QTest::newRow("BuscarCarga unknown")
        << "BuscarCarga" << QStringList{"01", "999", "admin"}
        << QStringList{"fields.CodCarga number", "fields.Pedidos.fields.FItems array"};
    QTest::newRow("BuscarCaminhao") << "BuscarCaminhao" << QStringList{"01"}
                                    << QStringList{"fields.FCount number",
                                                   "fields.FItems[0].fields.CodEntrada number",
                                                   "fields.FItems[0].fields.CodTransportadora number",
                                                   "fields.FItems[0].fields.NomeTransportadora string",
                                                   "fields.FItems[0].fields.Placa string",
                                                   "fields.FItems[0].fields.Motorista string"};
    QTest::newRow("SetCaminhao") << "SetCaminhao" << QStringList{"1", "10", "7", "AAA1B22", "ZE"}
                                 << QStringList{" bool"};
    QTest::newRow("CarregarEtiqueta_Carga")
        << "CarregarEtiqueta_Carga" << QStringList{"1", "10", "501", "A1", "admin"} << labelResult;
    QTest::newRow("RemoverEtiqueta_Carga")
        << "RemoverEtiqueta_Carga" << QStringList{"1", "10", "501", "A1", "admin"} << labelResult;
    QTest::newRow("GetPaletBySSCC") << "GetPaletBySSCC" << QStringList{"01", kClosedSscc, "S", "P"}
                                    << palletPaths;
    QTest::newRow("GetPaletBySSCC unknown")
        << "GetPaletBySSCC" << QStringList{"01", "XYZ", "S", "I"} << palletPaths + errorLine;
    QTest::newRow("CriaPalete") << "CriaPalete" << QStringList{"01", "admin"} << palletPaths;
    QTest::newRow("CriaPaleteProduto")
        << "CriaPaleteProduto" << QStringList{"01", "admin", "3", "07"} << palletPaths;
    // Pallet 2 is closed in the fixture, so this is a reopening that is accepted; the refusal has
    // the same two members.
    QTest::newRow("ReabrePalete") << "ReabrePalete" << QStringList{"01", "2", "admin"}
                                  << QStringList{"fields.Status string", "fields.Mensagem string"};
    QTest::newRow("FechaPalete") << "FechaPalete" << QStringList{"01", "1"} << QStringList{"fields object"};
    QTest::newRow("SalvarTara") << "SalvarTara" << QStringList{"01", "1", "7.25"}
                                << QStringList{"fields object"};
    QTest::newRow("ImprimirPalete") << "ImprimirPalete" << QStringList{"1"} << QStringList{" bool"};
    QTest::newRow("ConsultaItem") << "ConsultaItem" << QStringList{"01", "1"}
                                  << QStringList{"fields.CodItem number", "fields.SubCodItem string",
                                                 "fields.NomeItem string", "fields.CodPaleteAberto number"};
    // Pallet 2 is closed, which is why the box is refused and the error line can be checked. The
    // next row is refused for another reason: pallet 1 holds L1, not L2.
    QTest::newRow("InsereNoPalete refused")
        << "InsereNoPalete" << QStringList{"1", "2", "L2", "admin"} << palletPaths + errorLine;
    QTest::newRow("RetiraDoPalete_SemCarga refused")
        << "RetiraDoPalete_SemCarga" << QStringList{"1", "1", "L2"} << palletPaths + errorLine;
    QTest::newRow("Devolver") << "Devolver" << QStringList{"01", "L2", "admin", "D1"} << verdict;
    QTest::newRow("fsEntradaTunnel") << "fsEntradaTunnel" << QStringList{"01", "L3", "admin"} << verdict;
    // The kinds are not the same across methods: CodItem is a string here and a number in
    // ConsultaItem and in the label results, and CodTransf is a string too. DataVerficado must be
    // asked for in just this spelling.
    QTest::newRow("BuscarTransferencia")
        << "BuscarTransferencia" << QStringList{"01", "55", "admin"}
        << QStringList{"fields.CodTransf string",      "fields.Situacao string",
                       "fields.Lancamento string",     "fields.ListaEtiquetas.fields.FCount number",
                       label + "CodTransf string",     label + "BNI_IDMOV number",
                       label + "Emb_Codigo number",    label + "CodItem string",
                       label + "NomeItem string",      label + "Verificado string",
                       label + "DataVerficado number", label + "UsuarioVerificado string"};
    QTest::newRow("SetEtqTransferida")
        << "SetEtqTransferida" << QStringList{"01", "500003", "9003", "55", "admin"} << verdict;
}

void TstSimulator::replyShapes() {
    QFETCH(QString, method);
    QFETCH(QStringList, params);
    QFETCH(QStringList, paths);

    const Reply r = get(method, params);
    QCOMPARE(r.status, 200);
    // Exactly one element in result, whatever the method; lists are inside it, never spread over
    // result.
    QCOMPARE(r.doc.object().value("result").toArray().size(), 1);
    for (const QString& spec : paths) {
        // Section 0 is the path and section 1 the kind. For " bool" section 0 is empty, which
        // field() takes as result[0] itself.
        const QString path = spec.section(' ', 0, 0);
        const QString kind = spec.section(' ', 1, 1);
        QVERIFY2(kindOf(field(r, path)) == kind,
                 qPrintable(
                     QString("%1: %2 instead of %3 in %4").arg(path, kindOf(field(r, path)), kind, r.body)));
    }
}

void TstSimulator::login_data() {
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>(
        "flags"); // UsuarioValido, RemoverEtiquetas, Expedicao, Paletizacao, Inserir..., Validar...

    QTest::newRow("all permissions") << "admin"
                                     << "1234"
                                     << "SSSSSS";
    // The operator is "admin": the login is compared without its outer blanks and without regard
    // to case.
    QTest::newRow("login ignores case and blanks") << " ADMIN "
                                                   << "1234"
                                                   << "SSSSSS";
    QTest::newRow("only shipping") << "exp/01 turno"
                                   << "9"
                                   << "SNSNNN";
    // admin has all five permissions, yet a failed login shows none of them: every flag is N, not
    // only UsuarioValido.
    QTest::newRow("wrong password") << "admin"
                                    << "12345"
                                    << "NNNNNN";
    // The password of paletes is "5"; a blank before it is enough to refuse it. The login is
    // forgiving, the password is not.
    QTest::newRow("password is exact") << "paletes"
                                       << " 5"
                                       << "NNNNNN";
    QTest::newRow("unknown login") << "ninguem"
                                   << "1234"
                                   << "NNNNNN";
}

void TstSimulator::login() {
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(QString, flags);

    const Reply r = get("fsLogin", {login, password});
    const QStringList names = {"UsuarioValido", "RemoverEtiquetas",      "Expedicao",
                               "Paletizacao",   "InserirPaleteEmPalete", "ValidarTransferencia"};
    // The flags are joined into one string in the order of names, which must stay the order of the
    // flags column. A member missing from the reply adds nothing, so the string comes out short
    // and the comparison fails.
    QString got;
    for (const QString& name : names)
        got += field(r, "fields." + name).toString();
    QCOMPARE(got, flags);
}

// --- loads -------------------------------------------------------------------------------------------

void TstSimulator::labelLoadsOnceAndIsRemovedOnce() {
    const QStringList loadA1 = {"1", "10", "501", "A1", "admin"};
    // Fetches the load anew on each call, since the replies are snapshots. The load is asked for
    // as " 10 " to show that blanks around the code are ignored. Order 501 is the first in it,
    // hence index 0 below.
    auto order501 = [this] { return get("BuscarCarga", {"1", " 10 ", "admin"}); };

    Reply r = get("CarregarEtiqueta_Carga", loadA1);
    QCOMPARE(field(r, "fields.FCount").toInt(), 1);
    QCOMPARE(field(r, "fields.FItems[0].fields.Sucesso").toString(), "S");
    // "I" marks a result of loading and "R", further down, one of removing.
    QCOMPARE(field(r, "fields.FItems[0].fields.Tipo").toString(), "I");
    QCOMPARE(field(r, "fields.FItems[0].fields.CodItem").toInt(), 1);
    QCOMPARE(field(r, "fields.FItems[0].fields.PesoLiquido").toDouble(), 10.5);
    // A unit item (no weight) counts one per box on its line and nothing on the order's weight.
    QCOMPARE(field(get("CarregarEtiqueta_Carga", {"1", "10", "501", "B1", "admin"}),
                   "fields.FItems[0].fields.Sucesso")
                 .toString(),
             "S");

    r = order501();
    // Two boxes are on the truck, but the total is that of A1 alone: 10.5 from A1 and 0 from B1,
    // whose item has no weight. B1 shows only on its own line, as 1.0 in QuantCarregado and 1 in
    // Volumes.
    QCOMPARE(field(r, "fields.Pedidos.fields.FItems[0].fields.QtdCarregada").toDouble(), 10.5);
    const QString items = "fields.Pedidos.fields.FItems[0].fields.Itens.fields.FItems";
    QCOMPARE(field(r, items + "[0].fields.QuantCarregado").toDouble(), 10.5);
    QCOMPARE(field(r, items + "[0].fields.Volumes").toInt(), 1);
    QCOMPARE(field(r, items + "[1].fields.QuantCarregado").toDouble(), 1.0);
    QCOMPARE(field(r, items + "[1].fields.Volumes").toInt(), 1);

    // The same label a second time is refused and the reason quotes it, so that the operator can
    // tell which box it was.
    r = get("CarregarEtiqueta_Carga", loadA1);
    QCOMPARE(field(r, "fields.FItems[0].fields.Sucesso").toString(), "N");
    QVERIFY(field(r, "fields.FItems[0].fields.Mensagem").toString().contains("A1"));

    r = get("RemoverEtiqueta_Carga", loadA1);
    QCOMPARE(field(r, "fields.FItems[0].fields.Sucesso").toString(), "S");
    QCOMPARE(field(r, "fields.FItems[0].fields.Tipo").toString(), "R");
    r = get("RemoverEtiqueta_Carga", loadA1);
    QCOMPARE(field(r, "fields.FItems[0].fields.Sucesso").toString(), "N");
    QVERIFY(!field(r, "fields.FItems[0].fields.Mensagem").toString().isEmpty());

    r = order501();
    QCOMPARE(field(r, items + "[0].fields.Volumes").toInt(), 0);
    // Back to 0.0 although B1 is still loaded, because a unit item never added to the order's
    // weight.
    QCOMPARE(field(r, "fields.Pedidos.fields.FItems[0].fields.QtdCarregada").toDouble(), 0.0);
}

void TstSimulator::refusedLabels_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("load");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("label");
    // Text the reason must contain, so that a row passes only if it was refused for the cause it
    // is meant to show.
    QTest::addColumn<QString>("mentions");

    // C1 is meant for order 502. The reason has to name the order the box belongs to, not the one
    // it was read for.
    QTest::newRow("label of another order") << "CarregarEtiqueta_Carga"
                                            << "10"
                                            << "501"
                                            << "C1"
                                            << "502";
    QTest::newRow("unknown label") << "CarregarEtiqueta_Carga"
                                   << "10"
                                   << "501"
                                   << "ZZ9"
                                   << "ZZ9";
    QTest::newRow("order not in the load") << "CarregarEtiqueta_Carga"
                                           << "10"
                                           << "777"
                                           << "A1"
                                           << "777";
    QTest::newRow("unknown load") << "CarregarEtiqueta_Carga"
                                  << "11"
                                  << "501"
                                  << "A1"
                                  << "11";
    QTest::newRow("removing a label never loaded") << "RemoverEtiqueta_Carga"
                                                   << "10"
                                                   << "501"
                                                   << "A1"
                                                   << "A1";
    // A1 is asked for under order 502 but belongs to 501, and it is 501 that the reason must name.
    QTest::newRow("removing another order's label") << "RemoverEtiqueta_Carga"
                                                    << "10"
                                                    << "502"
                                                    << "A1"
                                                    << "501";
}

void TstSimulator::refusedLabels() {
    QFETCH(QString, method);
    QFETCH(QString, load);
    QFETCH(QString, order);
    QFETCH(QString, label);
    QFETCH(QString, mentions);

    const Reply r = get(method, {"1", load, order, label, "admin"});
    QCOMPARE(field(r, "fields.FCount").toInt(), 1);
    QCOMPARE(field(r, "fields.FItems[0].fields.Sucesso").toString(), "N");
    QVERIFY2(field(r, "fields.FItems[0].fields.Mensagem").toString().contains(mentions), r.body);

    const Reply after = get("BuscarCarga", {"1", "10", "admin"});
    // A refusal must leave no trace: the weight loaded stays 0 on both orders of the load, the one
    // asked for and the other one.
    for (int o = 0; o < 2; ++o)
        QCOMPARE(
            field(after, QString("fields.Pedidos.fields.FItems[%1].fields.QtdCarregada").arg(o)).toDouble(),
            0.0);
}

void TstSimulator::palletSsccYieldsOneResultPerBox() {
    // An SSCC read in place of a box label stands for all boxes on the pallet. Pallet 2 holds P1
    // and P2, so one call gives two results, in the order the seed lists them, each with its own
    // Sucesso.
    Reply r = get("CarregarEtiqueta_Carga", {"1", "10", "501", kClosedSscc, "admin"});
    QCOMPARE(field(r, "fields.FCount").toInt(), 2);
    QCOMPARE(field(r, "fields.FItems[0].fields.CodBarra").toString(), "P1");
    QCOMPARE(field(r, "fields.FItems[1].fields.CodBarra").toString(), "P2");
    QCOMPARE(field(r, "fields.FItems[0].fields.Sucesso").toString(), "S");
    QCOMPARE(field(r, "fields.FItems[1].fields.Sucesso").toString(), "S");
    // As a real server's marshaller does, the list's spare capacity follows as null slots.
    const QJsonArray padded = field(r, "fields.FItems").toArray();
    // FCount is 2 and the array has 4 slots, so the number of results is FCount. Code that walks
    // the whole array meets nulls at indexes 2 and 3.
    QCOMPARE(padded.size(), 4);
    QVERIFY(padded.at(2).isNull() && padded.at(3).isNull());

    // The boxes now on the truck: read again, both are refused; a box of them can be removed alone.
    r = get("CarregarEtiqueta_Carga", {"1", "10", "501", kClosedSscc, "admin"});
    QCOMPARE(field(r, "fields.FItems[0].fields.Sucesso").toString(), "N");
    QCOMPARE(field(r, "fields.FItems[1].fields.Sucesso").toString(), "N");
    r = get("RemoverEtiqueta_Carga", {"1", "10", "501", "P2", "admin"});
    QCOMPARE(field(r, "fields.FItems[0].fields.Sucesso").toString(), "S");
}

void TstSimulator::concurrentReadsLoadALabelOnce() {
    // Atomic because all the threads below write to them. The checks are made only on the test's
    // own thread, after the joins.
    std::atomic<int> accepted{0};
    std::atomic<int> answered{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 16; ++i) {
        readers.emplace_back([&] {
            // Sixteen clients ask for the same label at once. If the server looked whether A1 was
            // free and marked it loaded in two separate steps, several could be told "S".
            const Reply r = get("CarregarEtiqueta_Carga", {"1", "10", "501", "A1", "admin"});
            if (r.status == 200)
                ++answered;
            if (field(r, "fields.FItems[0].fields.Sucesso").toString() == "S")
                ++accepted;
        });
    }
    // The threads hold references to the local counters, so all must have ended before these are
    // read and before the function returns.
    for (std::thread& t : readers)
        t.join();
    // Checked first: with lost replies a single acceptance would prove nothing. All 16 got an
    // answer, 1 accepted and 15 refused.
    QCOMPARE(answered.load(), 16);
    QCOMPARE(accepted.load(), 1);
}

void TstSimulator::truckIsAssignedToTheLoad() {
    QCOMPARE(field(get("BuscarCarga", {"1", "10", "admin"}), "fields.Placa").toString(), "");
    // The fixture has only entry 7, so entry 8 is answered false. It is a normal reply with status
    // 200, not a protocol error.
    QCOMPARE(field(get("SetCaminhao", {"1", "10", "8", "XXX", "Y"}), "").toBool(), false); // unknown entry
    QCOMPARE(field(get("SetCaminhao", {"1", "10", "7", "AAA1B22", "ZE"}), "").toBool(), true);
    const Reply r = get("BuscarCarga", {"1", "10", "admin"});
    QCOMPARE(field(r, "fields.Placa").toString(), "AAA1B22");
    // The call sends entry, plate and driver but no carrier, so TRANSP shows that the server found
    // the truck by its entry number.
    QCOMPARE(field(r, "fields.NomeTransportadora").toString(), "TRANSP");
}

// --- pallets -----------------------------------------------------------------------------------------

void TstSimulator::palletLookup_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("pallet"); // 0: not found

    QTest::newRow("SSCC") << kClosedSscc << "P" << 2;
    QTest::newRow("SSCC with blanks") << " " + kClosedSscc + " "
                                      << "P" << 2;
    // Digits that are no SSCC are taken as the pallet's own number.
    QTest::newRow("pallet code in digits") << "1"
                                           << "P" << 1;
    // Kind "I" asks by a box label and gives the pallet the box stands on. L2 in the next row
    // exists but is on no pallet, which counts as not found.
    QTest::newRow("box on a pallet") << "P1"
                                     << "I" << 2;
    QTest::newRow("box on no pallet") << "L2"
                                      << "I" << 0;
    // The kind is obeyed: P1 is a box on pallet 2, yet asked for as a pallet it finds nothing,
    // with no second try as a box.
    QTest::newRow("box label asked as a pallet") << "P1"
                                                 << "P" << 0;
    QTest::newRow("unknown") << "999"
                             << "P" << 0;
    QTest::newRow("unknown kind") << "1"
                                  << "X" << 0;
}

void TstSimulator::palletLookup() {
    QFETCH(QString, code);
    QFETCH(QString, kind);
    QFETCH(int, pallet);

    const Reply r = get("GetPaletBySSCC", {"01", code, "S", kind});
    QCOMPARE(field(r, "fields.PAL_CODIGO").toInt(), pallet);
    if (pallet) {
        QCOMPARE(field(r, "fields.QTD_ERROS").toInt(), 0);
        QCOMPARE(field(r, "fields.PAL_SSCC").toString(), sim::ssccForPallet(pallet));
    } else {
        // Not found is told inside a normal reply: PAL_CODIGO 0, an empty SSCC and one error line
        // with a text. QTD_ERROS and FCount must agree.
        QCOMPARE(field(r, "fields.QTD_ERROS").toInt(), 1);
        QCOMPARE(field(r, "fields.FERROS.fields.FCount").toInt(), 1);
        QVERIFY(!field(r, "fields.FERROS.fields.FItems[0].fields.R_OBS").toString().isEmpty());
        QCOMPARE(field(r, "fields.PAL_SSCC").toString(), "");
    }
}

void TstSimulator::closedPalletRefusesLabelsUntilReopened() {
    // PAL_TRANSFERENCIA tells open from closed: "N" while closed, "S" once ReabrePalete has opened
    // it.
    QCOMPARE(pallet(2).value("PAL_TRANSFERENCIA").toString(), "N");
    Reply r = get("InsereNoPalete", {"1", "2", "L2", "admin"});
    QCOMPARE(field(r, "fields.QTD_ERROS").toInt(), 1);
    // A refused insertion still answers with the pallet as it stands, here the two boxes it had.
    // The error line names the pallet in ERR_PAL_CODIGO.
    QCOMPARE(field(r, "fields.PAL_VOLUMES").toInt(), 2);
    QCOMPARE(field(r, "fields.FERROS.fields.FItems[0].fields.ERR_PAL_CODIGO").toInt(), 2);
    // Closed works both ways: a box cannot be taken off either, even one that is truly on the
    // pallet.
    QCOMPARE(field(get("RetiraDoPalete_SemCarga", {"1", "2", "P1"}), "fields.QTD_ERROS").toInt(), 1);

    r = get("ReabrePalete", {"1", "2", "admin"});
    QCOMPARE(field(r, "fields.Status").toString(), "OK");
    QCOMPARE(pallet(2).value("PAL_TRANSFERENCIA").toString(), "S");
    r = get("InsereNoPalete", {"1", "2", "L2", "admin"});
    QCOMPARE(field(r, "fields.QTD_ERROS").toInt(), 0);
    QCOMPARE(field(r, "fields.PAL_VOLUMES").toInt(), 3);
    // Three boxes of item 1 at 10.5 each: P1, P2 and the L2 just added make 31.5.
    QCOMPARE(field(r, "fields.PAL_PESO_LIQUIDO").toDouble(), 31.5);

    get("FechaPalete", {"1", "2"});
    QCOMPARE(pallet(2).value("PAL_TRANSFERENCIA").toString(), "N");
    r = get("ReabrePalete", {"1", "1", "admin"}); // already open
    QVERIFY(field(r, "fields.Status").toString() != "OK");
    QVERIFY(!field(r, "fields.Mensagem").toString().isEmpty());

    // A pallet with boxes on a truck stays closed, and its boxes cannot leave it.
    get("CarregarEtiqueta_Carga", {"1", "10", "501", "P1", "admin"});
    r = get("ReabrePalete", {"1", "2", "admin"});
    QVERIFY(field(r, "fields.Status").toString() != "OK");
    // The reason has to name the load that holds the box, which is load 10.
    QVERIFY(field(r, "fields.Mensagem").toString().contains("10"));
    QCOMPARE(pallet(2).value("PAL_TRANSFERENCIA").toString(), "N");
}

void TstSimulator::fullPalletRefusesBoxes() {
    // Pallet 1 holds L1 and takes at most two boxes.
    Reply r = get("InsereNoPalete", {"1", "1", "L2", "admin"});
    QCOMPARE(field(r, "fields.QTD_ERROS").toInt(), 0);
    QCOMPARE(field(r, "fields.PAL_VOLUMES").toInt(), 2);

    r = get("InsereNoPalete", {"1", "1", "L3", "admin"});
    QCOMPARE(field(r, "fields.PAL_VOLUMES").toInt(), 2);
    QCOMPARE(field(r, "fields.QTD_ERROS").toInt(), 1);
    // R_CODIGO is the item of the box refused, 1 for L3 here and 3 for M1 below, and not a code of
    // the error or of the pallet.
    QCOMPARE(field(r, "fields.FERROS.fields.FItems[0].fields.R_CODIGO").toInt(), 1);
    // The reason quotes the limit, maxBoxes, which is 2 for this pallet.
    QVERIFY(field(r, "fields.FERROS.fields.FItems[0].fields.R_OBS").toString().contains("2"));
    // Kept to compare with the id of a later refusal, which must be higher even though other calls
    // come between the two.
    const int firstId = field(r, "fields.FERROS.fields.FItems[0].fields.R_ID").toInt();

    // Pallet 3 has no item, so any box goes; M1 of item 3 never goes onto pallet 1 of item 1.
    r = get("InsereNoPalete", {"1", "3", "L3", "admin"});
    QCOMPARE(field(r, "fields.QTD_ERROS").toInt(), 0);
    get("RetiraDoPalete_SemCarga", {"1", "3", "M1"});
    get("RetiraDoPalete_SemCarga", {"1", "1", "L2"});
    // The two removals above leave the item as the cause: M1 is off pallet 3, so it is on no other
    // pallet, and L2 is off pallet 1, so there is room. Only L1 is left there, which is the 1
    // checked in PAL_VOLUMES.
    r = get("InsereNoPalete", {"1", "1", "M1", "admin"});
    QCOMPARE(field(r, "fields.QTD_ERROS").toInt(), 1);
    QCOMPARE(field(r, "fields.FERROS.fields.FItems[0].fields.R_CODIGO").toInt(), 3);
    QVERIFY(field(r, "fields.FERROS.fields.FItems[0].fields.R_ID").toInt() >
            firstId); // ids rise across the run
    QCOMPARE(field(r, "fields.PAL_VOLUMES").toInt(), 1);

    r = get("InsereNoPalete", {"1", "1", "L2", "admin"}); // room again after the removal
    QCOMPARE(field(r, "fields.QTD_ERROS").toInt(), 0);
    r = get("RetiraDoPalete_SemCarga", {"1", "1", "M1"}); // not on this pallet
    QCOMPARE(field(r, "fields.QTD_ERROS").toInt(), 1);
}

void TstSimulator::palletOntoPalletNeedsThePermission() {
    get("ReabrePalete", {"1", "2", "admin"});
    get("RetiraDoPalete_SemCarga", {"1", "2", "P2"});
    // Pallet 2 is now open and holds only P1, after the reopening and removal above, so what moves
    // below is a single box.
    const QString sscc = sim::ssccForPallet(2);

    // The operator paletes has Paletizacao but not InserirPaleteEmPalete: enough for boxes, not
    // for a whole pallet. Pallet 3 keeps its one box, M1.
    Reply r = get("InsereNoPalete", {"1", "3", sscc, "paletes"});
    QCOMPARE(field(r, "fields.QTD_ERROS").toInt(), 1);
    QCOMPARE(field(r, "fields.PAL_VOLUMES").toInt(), 1);

    // The same call by admin is accepted. What moves are the boxes: pallet 3 then has M1 and P1,
    // pallet 2 stays behind with 0, and a lookup of P1 gives pallet 3.
    r = get("InsereNoPalete", {"1", "3", sscc, "admin"});
    QCOMPARE(field(r, "fields.QTD_ERROS").toInt(), 0);
    QCOMPARE(field(r, "fields.PAL_VOLUMES").toInt(), 2);
    QCOMPARE(pallet(2).value("PAL_VOLUMES").toInt(), 0);
    QCOMPARE(field(get("GetPaletBySSCC", {"1", "P1", "S", "I"}), "fields.PAL_CODIGO").toInt(), 3);
}

void TstSimulator::tareAndPrint() {
    Reply r = get("SalvarTara", {"1", "3", "7.25"});
    QCOMPARE(field(r, "fields.PAL_PESO_TARA").toDouble(), 7.25);
    const QJsonObject p = pallet(3);
    QCOMPARE(p.value("PAL_PESO_TARA").toDouble(), 7.25);
    // Pallet 3 holds only M1: 5 net and 0.25 of packing make 5.25 gross, and with the tare of 7.25
    // the total is 12.5. The new tare replaces the 2 of the seed, it is not added to it.
    QCOMPARE(p.value("PAL_PESO_BRUTO").toDouble(), 5.25);
    QCOMPARE(p.value("PAL_PESO_TOTAL").toDouble(), 12.5);

    QCOMPARE(get("SalvarTara", {"1", "3", "7,25"}).status, 500); // the tare travels with a point
    // Two ways of failing: a tare that cannot be read is a status 500, while a rule of the
    // warehouse, such as a closed pallet, is a normal reply with an error line and leaves the tare
    // at 0.
    r = get("SalvarTara", {"1", "2", "1"});                      // closed pallet keeps its tare
    QCOMPARE(field(r, "fields.QTD_ERROS").toInt(), 1);
    QCOMPARE(pallet(2).value("PAL_PESO_TARA").toDouble(), 0.0);

    QCOMPARE(field(get("ImprimirPalete", {"3"}), "").toBool(), true);
    QCOMPARE(field(get("ImprimirPalete", {"99"}), "").toBool(), false);
}

void TstSimulator::newPalletsAndItemLookup() {
    Reply r = get("ConsultaItem", {"1", "3"});
    QCOMPARE(field(r, "fields.CodItem").toInt(), 3);
    QCOMPARE(field(r, "fields.SubCodItem").toString(), "07");
    // Pallet 3 is open and has a box of item 3 on it, but was made for no item, so it does not
    // count as the item's open pallet.
    QCOMPARE(field(r, "fields.CodPaleteAberto").toInt(), 0);
    QCOMPARE(field(get("ConsultaItem", {"1", "1"}), "fields.CodPaleteAberto").toInt(), 1);
    // The item is looked up as text: a word is simply not found and gives CodItem 0, unlike the
    // integer parameters in protocolErrors_data, where a word is a status 500.
    QCOMPARE(field(get("ConsultaItem", {"1", "abc"}), "fields.CodItem").toInt(), 0);

    r = get("CriaPaleteProduto", {"1", "admin", "3", "07"});
    const int created = field(r, "fields.PAL_CODIGO").toInt();
    // The seed ends at pallet 3, so new pallets are numbered from 4 on.
    QCOMPARE(created, 4);
    QCOMPARE(field(r, "fields.PAL_TRANSFERENCIA").toString(), "S");
    QCOMPARE(field(r, "fields.PAL_ITEM_CODIGO").toInt(), 3);
    QCOMPARE(field(r, "fields.PAL_SSCC").toString(), sim::ssccForPallet(4));
    QCOMPARE(field(get("ConsultaItem", {"1", "3"}), "fields.CodPaleteAberto").toInt(), created);

    r = get("CriaPaleteProduto", {"1", "admin", "1", "01"}); // a second open pallet of an item is allowed
    QCOMPARE(field(r, "fields.PAL_CODIGO").toInt(), 5);
    // The limit comes from the item's boxesPerPallet, 3 for item 1, and not from pallet 1, whose
    // own limit is 2.
    QCOMPARE(field(r, "fields.TAMANHO_MAXIMO").toInt(), 3);
    // An unknown item makes no pallet and uses up no number: the next one created, below, is 6,
    // right after 5.
    QCOMPARE(field(get("CriaPaleteProduto", {"1", "admin", "42", ""}), "fields.PAL_CODIGO").toInt(), 0);

    r = get("CriaPalete", {"1", "admin"});
    QCOMPARE(field(r, "fields.PAL_CODIGO").toInt(), 6);
    // A pallet made without an item has item code 0 and is open from the start.
    QCOMPARE(field(r, "fields.PAL_ITEM_CODIGO").toInt(), 0);
    QCOMPARE(field(r, "fields.PAL_TRANSFERENCIA").toString(), "S");
}

// --- returns, tunnel, transfers ------------------------------------------------------------------------

void TstSimulator::returnsAndTunnelEntry_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QStringList>("params");
    // Each row makes the same call twice. "OK" then "ERRO" shows that an accepted box is not
    // accepted again; "ERRO" both times shows that a refusal changes nothing that would let the
    // second one through.
    QTest::addColumn<QStringList>("statuses"); // of the same call made twice

    QTest::newRow("return") << "Devolver" << QStringList{"01", "L2", "admin", "D1"}
                            << QStringList{"OK", "ERRO"};
    // The SSCC stands for P1 and P2, and document D1 lists both. The whole pallet still gets a
    // single verdict, not one per box as in loading.
    QTest::newRow("return of a whole pallet")
        << "Devolver" << QStringList{"01", kClosedSscc, "admin", "D1"} << QStringList{"OK", "ERRO"};
    QTest::newRow("label not in the document")
        << "Devolver" << QStringList{"01", "L3", "admin", "D1"} << QStringList{"ERRO", "ERRO"};
    QTest::newRow("unknown document")
        << "Devolver" << QStringList{"01", "L2", "admin", "D9"} << QStringList{"ERRO", "ERRO"};
    QTest::newRow("unknown label") << "Devolver" << QStringList{"01", "??", "admin", "D1"}
                                   << QStringList{"ERRO", "ERRO"};
    QTest::newRow("tunnel entry") << "fsEntradaTunnel" << QStringList{"01", "L3", "admin"}
                                  << QStringList{"OK", "ERRO"};
    // T1 exists and is on no pallet, but the seed gives it a tunnelRefusal, so it is refused each
    // time.
    QTest::newRow("tunnel, a box the seed refuses")
        << "fsEntradaTunnel" << QStringList{"01", "T1", "admin"} << QStringList{"ERRO", "ERRO"};
    QTest::newRow("tunnel, unknown label")
        << "fsEntradaTunnel" << QStringList{"01", "?? ", "admin"} << QStringList{"ERRO", "ERRO"};
}

void TstSimulator::returnsAndTunnelEntry() {
    QFETCH(QString, method);
    QFETCH(QStringList, params);
    QFETCH(QStringList, statuses);

    for (const QString& expected : statuses) {
        const Reply r = get(method, params);
        QCOMPARE(field(r, "fields.Status").toString(), expected);
        QCOMPARE(field(r, "fields.CodBarra").toString(), params.at(1));
        QVERIFY(!field(r, "fields.Mensagem").toString().isEmpty());
    }
}

void TstSimulator::transferLabelValidatesOnce() {
    // The first label of the transfer is 500003, the one not yet validated. The list keeps the
    // order of the seed, where 500003 comes before 500001.
    const QString label = "result[0].fields.ListaEtiquetas.fields.FItems[0].fields.";
    Reply r = get("BuscarTransferencia", {"1", " 55 ", "admin"});
    QCOMPARE(field(r, "fields.CodTransf").toString(), "55");
    // The seed has 2024-05-02; the reply carries the date as day/month/year text.
    QCOMPARE(field(r, "fields.Lancamento").toString(), "02/05/2024");
    QCOMPARE(at(r.doc.object(), label + "Verificado").toString(), "");
    QCOMPARE(at(r.doc.object(), label + "DataVerficado").toInt(), 0);
    QCOMPARE(field(r, "fields.ListaEtiquetas.fields.FItems[1].fields.Verificado").toString(), "Sim");
    // The date goes out as a number of days counted from 30 December 1899: 3 May 2024 is 45415. A
    // label that was not validated has 0.
    QCOMPARE(field(r, "fields.ListaEtiquetas.fields.FItems[1].fields.DataVerficado").toInt(),
             QDate(1899, 12, 30).daysTo(QDate(2024, 5, 3)));
    // A code that is no number is answered like a transfer not found, with CodTransf "0".
    QCOMPARE(field(get("BuscarTransferencia", {"1", "abc", "admin"}), "fields.CodTransf").toString(), "0");

    // Refusals: the wrong movement, a label of no such transfer, a transfer that does not exist.
    for (const QStringList& params : {QStringList{"1", "500003", "9001", "55", "admin"},
                                      QStringList{"1", "500002", "9003", "55", "admin"},
                                      QStringList{"1", "500003", "9003", "56", "admin"}}) {
        // None of the three may validate the label. The first gives the movement of the other
        // label, 9001 in place of 9003, so label and movement must match as a pair. The call
        // below, with the right values, is still accepted as the first one.
        r = get("SetEtqTransferida", params);
        QVERIFY2(field(r, "fields.Status").toString() != "OK", r.body);
        QVERIFY(!field(r, "fields.Mensagem").toString().isEmpty());
    }

    // Leading zeros are accepted, and the reply gives the label as the plain number 500003. The
    // user "ana" is no operator of the fixture, so the name is recorded without being looked up.
    r = get("SetEtqTransferida", {"1", "000500003", "9003", "55", "ana"});
    QCOMPARE(field(r, "fields.Status").toString(), "OK");
    QCOMPARE(field(r, "fields.CodBarra").toString(), "500003");
    const QDate today = QDate::currentDate();

    // Confirmed again, but the first validation stays on record.
    r = get("SetEtqTransferida", {"1", "500003", "9003", "55", "admin"});
    QCOMPARE(field(r, "fields.Status").toString(), "OK");
    QVERIFY(!field(r, "fields.Mensagem").toString().isEmpty());
    r = get("BuscarTransferencia", {"1", "55", "admin"});
    QCOMPARE(at(r.doc.object(), label + "Verificado").toString(), "Sim");
    // admin confirmed the label last, but the record still names ana: a second confirmation
    // answers "OK" and writes nothing over the first one.
    QCOMPARE(at(r.doc.object(), label + "UsuarioVerificado").toString(), "ana");
    QCOMPARE(at(r.doc.object(), label + "DataVerficado").toInt(), QDate(1899, 12, 30).daysTo(today));
}

// --- protocol ----------------------------------------------------------------------------------------

void TstSimulator::protocolErrors_data() {
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<int>("status");

    // A target inside the class that cannot be carried out is a 500; a target outside it is a 404.
    QTest::newRow("unknown method") << QByteArray("/datasnap/rest/TSMExpedicao/Inexistente/1") << 500;
    QTest::newRow("method name is case-sensitive")
        << QByteArray("/datasnap/rest/TSMExpedicao/fslogin/a/b") << 500;
    QTest::newRow("no method") << QByteArray("/datasnap/rest/TSMExpedicao/") << 500;
    QTest::newRow("too few parameters") << QByteArray("/datasnap/rest/TSMExpedicao/fsLogin/admin") << 500;
    QTest::newRow("too many parameters")
        << QByteArray("/datasnap/rest/TSMExpedicao/ImprimirPalete/1/2") << 500;
    // The empty text after the last slash counts as a parameter, so ImprimirPalete, which takes
    // one, gets two.
    QTest::newRow("trailing slash is an empty parameter")
        << QByteArray("/datasnap/rest/TSMExpedicao/ImprimirPalete/1/") << 500;
    QTest::newRow("word for an integer")
        << QByteArray("/datasnap/rest/TSMExpedicao/FechaPalete/1/dois") << 500;
    // 99999999999 does not fit in 32 bits, whose largest signed value is 2147483647. It is refused
    // instead of being cut down to some other pallet's number.
    QTest::newRow("integer too large")
        << QByteArray("/datasnap/rest/TSMExpedicao/InsereNoPalete/1/99999999999/L1/admin") << 500;
    QTest::newRow("word for a number") << QByteArray("/datasnap/rest/TSMExpedicao/SalvarTara/1/1/abc") << 500;
    QTest::newRow("another class") << QByteArray("/datasnap/rest/TSMOutro/fsLogin/a/b") << 404;
    // The path must begin exactly with the REST root; the extra slash is not folded away.
    QTest::newRow("doubled slash of a base address ending in /")
        << QByteArray("//datasnap/rest/TSMExpedicao/fsLogin/a/b") << 404;
}

void TstSimulator::protocolErrors() {
    QFETCH(QByteArray, target);
    QFETCH(int, status);

    const Reply r = getRaw(target.toStdString());
    QCOMPARE(r.status, status);
    // Failures answer with JSON too: an object with a text in "error", which a client can show.
    QVERIFY2(r.doc.object().value("error").isString(), r.body);
    QVERIFY(!r.doc.object().value("error").toString().isEmpty());
    // What follows a method's name may be a password: an unserved target never shows it.
    if (status == 404) {
        QVERIFY2(!r.body.contains("/a/b"), r.body);
        QVERIFY2(!log_.last().contains("/a/b"), qPrintable(log_.last()));
    }
    QCOMPARE(get("ImprimirPalete", {"1"}).status, 200); // and the server goes on serving
}

// A drop refuses connections (no HTTP reply at all) and ends by itself, with the warehouse as it was.
void TstSimulator::droppedNetworkRefusesThenServesAgain() {
    // Validated before the drop, to have a change whose survival can be checked afterwards.
    QCOMPARE(get("SetEtqTransferida", {"1", "500003", "9003", "55", "admin"}).status, 200);
    QCOMPARE(getRaw("/sim/queda/700").status, 200);
    // The drop begins after its own request was answered, so this asks again until a request gets
    // no reply at all, status 0.
    QTRY_COMPARE(getRaw("/datasnap/rest/TSMExpedicao/ImprimirPalete/1").status, 0);
    // Asks again until the server is back, for up to ten seconds. Nothing restarts it from here:
    // the drop has to end by itself.
    QTRY_COMPARE_WITH_TIMEOUT(get("ImprimirPalete", {"1"}).status, 200, 10000);
    // The label validated before the drop is still validated.
    const Reply again = get("SetEtqTransferida", {"1", "500003", "9003", "55", "admin"});
    QVERIFY2(again.body.contains("500003"), again.body);
    // A drop of 0 is refused as a bad request.
    QCOMPARE(getRaw("/sim/queda/0").status, 400);
}

// What each call of a run came to: its status (0: the connection closed with no full reply).
QList<int> statusesOf(const std::function<int()>& call, int calls) {
    // The calls run strictly one after another, so the position in the list is the number of the
    // call. Comparing two runs depends on that.
    QList<int> statuses;
    for (int i = 0; i < calls; ++i)
        statuses << call();
    return statuses;
}

void TstSimulator::chaosFailsAtItsRateReproducibly() {
    auto print = [this] { return get("ImprimirPalete", {"1"}).status; };
    server_->setChaos(42, 0.3, 2);
    const QList<int> first = statusesOf(print, 200);
    const auto counts = server_->chaosCounts();
    // What the client saw must agree with what the server counted: a 500 for each ServerError, and
    // a 0 for each drop. The two drops are added up because from outside they look the same; only
    // the server knows whether the method had run.
    QCOMPARE(first.count(500), counts[size_t(sim::Chaos::Fault::ServerError)]);
    QCOMPARE(first.count(0), counts[size_t(sim::Chaos::Fault::DropBeforeCalling)] +
                                 counts[size_t(sim::Chaos::Fault::DropAfterCalling)]);
    QCOMPARE(first.count(200), counts[size_t(sim::Chaos::Fault::None)]);
    for (int kind = 1; kind < sim::Chaos::kFaultKinds; ++kind)
        QVERIFY2(counts[size_t(kind)] > 0, qPrintable(QString("fault kind %1 never drawn").arg(kind)));
    // At a rate of 0.3, 60 of 200 calls are expected to fail, and 20 more or less is allowed. The
    // sequence is fixed by the seed, so the number is the same on each run and the test does not
    // fail by chance.
    const int failed = 200 - first.count(200);
    QVERIFY2(failed >= 40 && failed <= 80, qPrintable(QString("%1 of 200 failed").arg(failed)));

    // The same seed, the same run; off again, every call answers.
    server_->setChaos(42, 0.3, 2);
    // Setting the same values again starts the sequence from its beginning: the same calls fail in
    // the same way, one by one and not only in total.
    QCOMPARE(statusesOf(print, 200), first);
    server_->setChaos(0, 0, 0);
    QCOMPARE(statusesOf(print, 20), QList<int>(20, 200));
}

void TstSimulator::chaosDropAfterTheCallKeepsWhatItApplied() {
    // Every call fails; which way is told by its log line.
    server_->setChaos(7, 1.0, 0);
    // Boxes the tunnel would accept. T1 is left out because the seed refuses it, so it could never
    // give the "OK" expected below.
    const QStringList boxes = {"A1", "B1", "C1", "L1", "L2", "L3", "M1", "P1", "P2"};
    QStringList notCalled, calledThenDropped;
    for (const QString& box : boxes) {
        // A rate of 1.0 lets no call through, so each box is sent once and ends as a 500 or as a
        // closed connection. Its log line, the last one written, then tells which group it goes
        // to.
        QVERIFY(get("fsEntradaTunnel", {"01", box, "admin"}).status != 200);
        const std::lock_guard lock(logMutex_);
        (log_.last().contains("reply dropped") ? calledThenDropped : notCalled) << box;
    }
    // Both groups need a box, or one of the loops below would pass without checking anything.
    QVERIFY(!notCalled.isEmpty() && !calledThenDropped.isEmpty());

    server_->setChaos(0, 0, 0);
    // Taken after the failed calls and before the repeats, so it tells what the failures alone
    // applied. The keys are the method and the label, as in "fsEntradaTunnel A1".
    const auto applied = server_->appliedChanges();
    auto timesApplied = [&applied](const QString& box) {
        const auto it = applied.find("fsEntradaTunnel " + box);
        return it == applied.end() ? 0 : it->second;
    };
    for (const QString& box : calledThenDropped) {
        // The change was made although the client got no reply. That is why the repeat is answered
        // "ERRO" and must not be read as a box that never went in.
        QCOMPARE(timesApplied(box), 1);
        // Sent again, as a client does when the reply never came: refused, and applied still once.
        QCOMPARE(field(get("fsEntradaTunnel", {"01", box, "admin"}), "fields.Status").toString(), "ERRO");
    }
    // The calls that failed before reaching the method, by a server error or an early drop,
    // changed nothing, so the repeat is the first real entry and gets "OK".
    for (const QString& box : notCalled) {
        QCOMPARE(timesApplied(box), 0);
        QCOMPARE(field(get("fsEntradaTunnel", {"01", box, "admin"}), "fields.Status").toString(), "OK");
    }
    // Read again after the repeats: by now each box of both groups has been applied exactly once.
    for (const auto& [key, times] : server_->appliedChanges())
        QVERIFY2(times == 1, qPrintable(key));
}

void TstSimulator::parameterWithSlashAndSpaceArrivesWhole() {
    // The login holds a slash and a blank. If the server decoded the target before splitting it,
    // there would be three parameters and the login would fail.
    const Reply r = get("fsLogin", {"exp/01 turno", "9"});
    QCOMPARE(field(r, "fields.UsuarioValido").toString(), "S");
    const std::lock_guard lock(logMutex_);
    // The log shows the parameters after decoding, as a JSON list, with the password replaced.
    QVERIFY2(log_.last().contains(R"(["exp/01 turno","***"])"), qPrintable(log_.last()));
}

void TstSimulator::targetSplitting_data() {
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<bool>("served");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QStringList>("params");

    const QByteArray base = "/datasnap/rest/TSMExpedicao/";
    QTest::newRow("plain") << base + "fsLogin/admin/1234" << true << "fsLogin"
                           << QStringList{"admin", "1234"};
    // The target is split at its slashes first and decoded afterwards: a%2Fb stays one parameter
    // and becomes "a/b".
    QTest::newRow("encoded slash and space stay in their segment")
        << base + "M/a%2Fb/c%20d" << true << "M" << QStringList{"a/b", "c d"};
    QTest::newRow("UTF-8 bytes") << base + "M/Jo%C3%A3o" << true << "M"
                                 << QStringList{QString::fromUtf8("João")};
    // In a path a plus is an ordinary character; it means a blank only in form data. %25 is
    // decoded once, into a percent sign.
    QTest::newRow("plus stays a plus, %25 a percent")
        << base + "M/a+b/100%25" << true << "M" << QStringList{"a+b", "100%"};
    // After M come "", "x" and "": neither a doubled slash nor a trailing one is dropped. This is
    // what makes the trailing slash in protocolErrors_data one parameter too many.
    QTest::newRow("empty segments are parameters")
        << base + "M//x/" << true << "M" << QStringList{"", "x", ""};
    // Everything from the question mark on is cut before splitting, so the slash inside the query
    // adds no parameter.
    QTest::newRow("query string ignored") << base + "M/1?x=2/3" << true << "M" << QStringList{"1"};
    QTest::newRow("no parameters") << base + "M" << true << "M" << QStringList{};
    // The class name has to end where the slash comes; beginning with the right letters is not
    // enough.
    QTest::newRow("class of a longer name")
        << QByteArray("/datasnap/rest/TSMExpedicaoX/M/1") << false << "" << QStringList{};
    QTest::newRow("outside the REST root") << QByteArray("/M/1") << false << "" << QStringList{};
}

void TstSimulator::targetSplitting() {
    QFETCH(QByteArray, target);
    QFETCH(bool, served);
    QFETCH(QString, method);
    QFETCH(QStringList, params);

    // Calls the parser directly, with no HTTP between. For a target that is not served it gives no
    // value, and the method and params of those rows are not compared.
    const auto request = sim::parseTarget(target.toStdString());
    QCOMPARE(request.has_value(), served);
    if (served) {
        QCOMPARE(request->method, method);
        QCOMPARE(request->params, params);
    }
}

void TstSimulator::logHasOneLinePerRequestWithoutThePassword() {
    get("fsLogin", {"admin", "s3gr3d0"});
    get("fsLogin", {"admin", "s3gr3d0", "extra"});
    get("BuscarCarga", {"1", "10", "admin"});
    getRaw("/favicon.ico");

    const std::lock_guard lock(logMutex_);
    // One line for each of the four requests above, including the one refused for its number of
    // parameters and the one outside the REST root.
    QCOMPARE(log_.size(), 4);
    for (const QString& line : std::as_const(log_)) {
        // The second call has a parameter too many and is refused, but the password is in it all
        // the same, so hiding it cannot depend on the call being well formed.
        QVERIFY2(!line.contains("s3gr3d0"), qPrintable(line));
        // A line break inside an entry would make one request look like two to whoever reads the
        // log by lines.
        QVERIFY(!line.contains('\n'));
    }
    QVERIFY(log_[0].contains("fsLogin") && log_[0].contains("admin") && log_[0].contains("***"));
    QVERIFY(log_[1].contains("500"));
    QVERIFY(log_[2].contains("BuscarCarga") && log_[2].contains(R"(["1","10","admin"])"));
    QVERIFY(log_[3].contains("/favicon.ico"));
}

// --- seed --------------------------------------------------------------------------------------------

void TstSimulator::seedErrors_data() {
    QTest::addColumn<QByteArray>("seed");
    QTest::addColumn<QString>("mentions");

    QTest::newRow("not JSON") << QByteArray("{\"items\": [") << "JSON";
    QTest::newRow("missing member") << QByteArray(R"({"items": [{"code": 1}]})") << "name";
    // The seed has no items list at all, and the error is still about item 9: the lists may be
    // left out, and what is checked is the reference.
    QTest::newRow("box of an unknown item")
        << QByteArray(R"({"boxes": [{"label": "A", "item": 9}]})") << "item 9";
    // Item 2 exists, but order 5 has a line only for item 1, so the box could never be counted on
    // any line of the order it is meant for.
    QTest::newRow("box of an item its order lacks")
        << QByteArray(R"({"items": [{"code": 1, "name": "a"}, {"code": 2, "name": "b"}],
                         "loads": [{"code": 1, "romaneio": 1, "orders": [{"code": 5, "customer": "c",
                                    "lines": [{"item": 1, "quantity": 1}]}]}],
                         "boxes": [{"label": "A", "item": 2, "order": 5}]})")
        << "order 5";
    // The error names the pallet that has the box already, 1, and so points at the first of the
    // two places to look at in the seed.
    QTest::newRow("box on two pallets")
        << QByteArray(R"({"items": [{"code": 1, "name": "a"}], "boxes": [{"label": "A", "item": 1}],
                         "pallets": [{"code": 1, "boxes": ["A"]}, {"code": 2, "boxes": ["A"]}]})")
        << "already on pallet 1";
    QTest::newRow("SSCC a handheld takes for a box")
        << QByteArray(R"({"pallets": [{"code": 1, "sscc": "178912340000000019"}]})") << "sscc";
    QTest::newRow("unknown permission")
        << QByteArray(R"({"operators": [{"login": "a", "password": "b", "permissions": ["Tudo"]}]})")
        << "Tudo";
    // Dates in a seed are written as in the fixture, 2024-05-02. The day/month/year form that the
    // replies use is refused, and the error names the member.
    QTest::newRow("bad date") << QByteArray(R"({"transfers": [{"code": 1, "launched": "02/05/2024"}]})")
                              << "launched";
}

void TstSimulator::seedErrors() {
    QFETCH(QByteArray, seed);
    QFETCH(QString, mentions);

    try {
        sim::loadSeed(seed);
        // Reached only when the seed was accepted. An exception of any other type is not caught
        // here and fails the test as well, so a bad seed has to end in a SeedError.
        QFAIL("the seed was accepted");
    } catch (const sim::SeedError& e) {
        // The text must point to the place in the seed, so that whoever edits it can find the
        // mistake.
        QVERIFY2(QString::fromUtf8(e.what()).contains(mentions), e.what());
    }
}

void TstSimulator::realSeedServesTheDemoLogins() {
    // Takes the place of the server that init() started with the small fixture; the assignment
    // destroys that one. The log callback does nothing, so log_ has no lines from this server.
    server_ = std::make_unique<sim::SimulatorServer>(sim::loadSeedFile(COLETOR_SIM_SEED),
                                                     [](const std::string&) {});
    server_->start(0);
    const Reply admin = get("fsLogin", {"admin", "1234"});
    for (const char* name : {"UsuarioValido", "RemoverEtiquetas", "Expedicao", "Paletizacao",
                             "InserirPaleteEmPalete", "ValidarTransferencia"})
        QCOMPARE(field(admin, QString("fields.") + name).toString(), "S");
    const Reply ana = get("fsLogin", {"ana maria", "3333"});
    QCOMPARE(field(ana, "fields.UsuarioValido").toString(), "S");
    // One permission that ana lacks, to show that the seed's operators differ and that the flags
    // are not all "S" for any valid login.
    QCOMPARE(field(ana, "fields.InserirPaleteEmPalete").toString(), "N");
}

// Load 1004 is made at start: 1,000 orders of 10 items, each line with a box of its own to scan.
void TstSimulator::realSeedHasTheLargeLoad() {
    server_ = std::make_unique<sim::SimulatorServer>(sim::loadSeedFile(COLETOR_SIM_SEED),
                                                     [](const std::string&) {});
    server_->start(0);
    const Reply load = get("BuscarCarga", {"01", "1004", "admin"});
    QCOMPARE(load.status, 200);
    // The size is part of what is checked: the load is there to give the client a reply of more
    // than 2.5 million bytes.
    QVERIFY2(load.body.size() > 2'500'000, qPrintable(QString::number(load.body.size())));
    QCOMPARE(field(load, "fields.Pedidos.fields.FCount").toInt(), 1000);
    QCOMPARE(field(load, "fields.Pedidos.fields.FItems[999].fields.Itens.fields.FCount").toInt(), 10);
    // The last of the 1,000 orders, at index 999, has code 10041000. Looking at the last one shows
    // that the list is whole and in order.
    QCOMPARE(field(load, "fields.Pedidos.fields.FItems[999].fields.CodPedido").toInt(), 10041000);

    // The label is the box of this order's first line, item 2001. So the line that must show one
    // volume afterwards is the one at index 0.
    const Reply loaded = get("CarregarEtiqueta_Carga", {"1", "1004", "10041000", "61000011", "admin"});
    QCOMPARE(field(loaded, "fields.FItems[0].fields.Sucesso").toString(), "S");
    QCOMPARE(field(loaded, "fields.FItems[0].fields.CodItem").toInt(), 2001);
    const Reply after = get("BuscarCarga", {"01", "1004", "admin"});
    QCOMPARE(field(after, "fields.Pedidos.fields.FItems[999].fields.Itens.fields.FItems[0].fields.Volumes")
                 .toInt(),
             1);
    // That single box puts 10.0 on the order, which had nothing loaded before.
    QCOMPARE(field(after, "fields.Pedidos.fields.FItems[999].fields.QtdCarregada").toDouble(), 10.0);
}

// Runs without a GUI application, so this test needs no display.
QTEST_GUILESS_MAIN(TstSimulator)
#include "tst_simulator.moc"
