// The shipping load: its import, the label results booked on it, and the truck list.
#include "config.h"
#include "dadosdocoletor.h"
#include "dialogrecorder.h"
#include "fakeserver.h"
#include "jsonfixture.h"
#include "jsonreply.h"
#include "respostascarga.h"
#include "testhome.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using testsupport::json;
using namespace respostas;

namespace {

// Start of the paths scripted on the fake server. A call's arguments follow as path segments, as
// in SetCaminhao/1/77/6/BBB2222/ANA.
const QString Metodo = QStringLiteral("/datasnap/rest/TSMExpedicao/");

// Orders 5 (items "9", "10", "7") and 3 (no items) of load 77.
QByteArray cargaDeDoisPedidos() {
    // The items are listed out of text order so that the sort done by the import shows. Item "10"
    // has 12 loaded of the 10 asked for, which gives the tests a negative balance and an
    // over-loaded item, and 1234.5 needs both a thousands and a decimal separator when shown.
    return envelope(
        carga(77, {pedido(5, {item("9", 10, 4, 1), item("10", 10, 12, 3), item("7", 2, 0)}, 1234.5),
                   pedido(3, {}, 0, false)}));
}

// A label result as the server would return it. The defaults make an accepted loading; "R" as type
// makes a removal and "N" as success a refusal. The load is 77 in each of them, so tests that book
// results import a load of that number first.
RetornoEtiqueta resultado(qint32 pedido, qint32 item, double peso, const char* sucesso = "S",
                          const char* tipo = "I") {
    RetornoEtiqueta r;
    r.tipo = QLatin1String(tipo);
    r.codBarra = QStringLiteral("CB1");
    r.codItem = item;
    r.nomeItem = QStringLiteral("ITEM %1").arg(item);
    r.codPedido = pedido;
    r.codCarga = 77;
    r.pesoLiquido = peso;
    r.sucesso = QLatin1String(sucesso);
    // Filled in for accepted results too; the tests look for it only in the log lines of a
    // refusal.
    r.mensagem = QStringLiteral("Etiqueta recusada");
    return r;
}

using Item = DadosCarga::Item;

// A column of every row, in table order.
template <class Row, class Valor>
QList<Valor> coluna(const platform::RowTable<Row>& tabela, Valor Row::*campo) {
    // Row and value types are deduced from the member pointer, so one comparison with a typed list
    // checks the values, the number of rows and their order together.
    QList<Valor> valores;
    for (const Row& linha : tabela)
        valores << linha.*campo;
    return valores;
}

// What a view shows in that cell.
QString mostrado(const QAbstractItemModel& tabela, int linha, int coluna) {
    // data() without a role asks for the display role, so this checks the formatted text and not
    // the number behind it. The parameter named coluna hides the template above inside this body.
    return tabela.index(linha, coluna).data().toString();
}

// Used just for the text of a failed comparison, where three bare numbers would not say which
// figure is wrong.
QString descrito(const DadosCarga::Progresso& p) {
    return QStringLiteral("%1 de %2, %3 vol.").arg(p.carregado).arg(p.pedido).arg(p.volumes);
}

} // namespace

// Exercises DadosCarga through DadosDoColetor, with replies parsed from fixtures or served by a
// local fake server. Qt Test runs init() and cleanup() around each test function and around each
// row of its data, so no row sees the load, log or settings of another. The helpers above the
// private slots section are not slots and are therefore not run as tests.
class TstCarga : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::TestHome> home;
    std::unique_ptr<DadosDoColetor> dados;

    // The load, its orders, items and trucks hold nothing.
    void cargaVazia() {
        // A QVERIFY that fails here returns from this helper only: the failure is recorded, but
        // the calling test goes on with its next line.
        QVERIFY(!dados->carga.cabecalho());
        QVERIFY(dados->carga.pedidos().isEmpty());
        QVERIFY(dados->carga.itens().isEmpty());
        QVERIFY(dados->carga.transportadoras().isEmpty());
    }

    // The order the items screen works on.
    void escolhePedido(int codPedido) { QVERIFY(dados->carga.abrePedido(codPedido)); }

    // The key is the order and the item code as text, since one code can occur in several orders.
    // A missing item gives -999, which no test expects, so the comparison fails instead of a null
    // pointer being read.
    template <class Valor> Valor doItem(int codPedido, const char* codItem, Valor Item::*campo) {
        const Item* item = dados->carga.itens().find({codPedido, QString::fromLatin1(codItem)});
        return item ? item->*campo : Valor(-999);
    }

    // The order's own loaded quantity, which is kept apart from the sums of its items: after the
    // import it is 0 for order 5 although its items already hold 4 and 12. A missing order gives
    // -999.
    double carregadoNoPedido(int codPedido) {
        const DadosCarga::Pedido* pedido = dados->carga.pedidos().find(codPedido);
        return pedido ? pedido->qtdCarregada : -999;
    }

    // The items a view of one order's items shows, by code.
    QStringList itensDoPedido(int codPedido) {
        // The unique_ptr takes over the view handed out and deletes it on return, so each call
        // looks through a fresh one.
        std::unique_ptr<QAbstractItemModel> vista(dados->carga.vistaDosItens(codPedido, nullptr));
        QStringList codigos;
        for (int linha = 0; linha < vista->rowCount(); ++linha)
            codigos << mostrado(*vista, linha, DadosCarga::ColunaCodItem);
        return codigos;
    }

private slots:
    // The home is set up before the data module is built, so the module never starts on settings
    // other than the test's.
    void init() {
        home = std::make_unique<testsupport::TestHome>();
        dados = std::make_unique<DadosDoColetor>();
        dados->permissoes.usuario = QStringLiteral("op");
    }
    void cleanup() {
        // The reverse of init(): the data module goes while the home it was built in still exists.
        dados.reset();
        home.reset();
    }

    // Romaneio 15 and the plate are not passed by cargaDeDoisPedidos(); they are what the carga()
    // fixture fills in by default.
    void importaCabecalhoPedidosEItens() {
        dados->carga.carregaCarga(*json(cargaDeDoisPedidos()));
        QVERIFY(dados->carga.cabecalho());
        const DadosCarga::Cabecalho& c = *dados->carga.cabecalho();
        QCOMPARE(c.codCarga, 77);
        QCOMPARE(c.codRomaneio, 15);
        QCOMPARE(c.placa, QStringLiteral("ABC1D23"));

        const DadosCarga::Pedidos& p = dados->carga.pedidos();
        // Orders stay as the reply lists them, 5 before 3. The items below are sorted instead, so
        // a row number means different things in the two tables.
        QCOMPARE(coluna(p, &DadosCarga::Pedido::codPedido), (QList<qint32>{5, 3}));
        QCOMPARE(coluna(p, &DadosCarga::Pedido::codCarga), (QList<qint32>{77, 77}));
        QCOMPARE(mostrado(p, 0, DadosCarga::ColunaQtdPedido), QStringLiteral("1.234,50"));

        const DadosCarga::Itens& i = dados->carga.itens();
        QCOMPARE(coluna(i, &Item::codItem), (QStringList{"10", "7", "9"}));
        QCOMPARE(coluna(i, &Item::codPedido), (QList<qint32>{5, 5, 5}));
        QCOMPARE(coluna(i, &Item::codCarga), (QList<qint32>{77, 77, 77}));
        // The balance is what was asked for less what is loaded, and is not held at zero: 10 - 12
        // = -2 for "10", 2 - 0 = 2 for "7" and 10 - 4 = 6 for "9".
        QCOMPARE(coluna(i, &Item::saldo), (QList<double>{-2.0, 2.0, 6.0}));
        QCOMPARE(coluna(i, &Item::volumes), (QList<qint32>{3, 0, 1}));
        QCOMPARE(mostrado(i, 0, DadosCarga::ColunaSaldo), QStringLiteral("-2,00"));
    }

    // Items by order, then by code as text; two orders of one code share their run.
    void ordemDosItens_data() {
        QTest::addColumn<QByteArray>("resposta");
        QTest::addColumn<QStringList>("itens"); // order "/" item, in table order
        // As text "10" comes before "2", though as a number it is larger. Order 6 has no items and
        // so adds no row.
        QTest::newRow("pedidos fora de ordem")
            << envelope(carga(77, {pedido(9, {item("2", 1, 0), item("10", 1, 0)}),
                                   pedido(4, {item("B", 1, 0)}), pedido(6, {})}))
            << QStringList{"4/B", "9/10", "9/2"};
        // Order 5 comes twice with order 3 between, yet its four items end up side by side. The
        // two "7" rows are both kept, and they differ in quantity, 1 and 2, so the lookup can tell
        // which one it found.
        QTest::newRow("pedido repetido")
            << envelope(
                   carga(77, {pedido(5, {item("7", 1, 0), item("1", 1, 0)}), pedido(3, {item("x", 1, 0)}),
                              pedido(5, {item("4", 1, 0), item("7", 2, 0)})}))
            << QStringList{"3/x", "5/1", "5/4", "5/7", "5/7"};
    }

    void ordemDosItens() {
        QFETCH(QByteArray, resposta);
        QFETCH(QStringList, itens);
        dados->carga.carregaCarga(*json(resposta));
        QStringList lidos;
        for (const Item& item : dados->carga.itens())
            lidos << QStringLiteral("%1/%2").arg(item.codPedido).arg(item.codItem);
        QCOMPARE(lidos, itens);
        // Of two items with one key, the first in the reply is the one found.
        if (itens.count(QStringLiteral("5/7")) == 2)
            QCOMPARE(dados->carga.itens().find({5, QStringLiteral("7")})->quantPedido, 1.0);
    }

    // Gives the first load something in each place that could leak into the next: header, orders,
    // items, error lines in the log and a fetched truck list.
    void segundaCargaNaoGuardaNadaDaPrimeira() {
        dados->carga.carregaCarga(*json(cargaDeDoisPedidos()));
        escolhePedido(5);
        dados->carga.registraErro(resultado(5, 9, 1, "N"));
        testsupport::FakeServer servidor;
        // The branch "01" becomes the last segment of the truck request, so it has to match the
        // path scripted below.
        gravarConfig({{Config::URLServer, QString::fromLatin1(servidor.baseUrl())},
                      {Config::Filial, QStringLiteral("01")}});
        servidor.reply(Metodo + QStringLiteral("BuscarCaminhao/01"), 200,
                       envelope(lista({objeto({{"CodEntrada", 4},
                                               {"CodTransportadora", 9},
                                               {"NomeTransportadora", "RAPIDO"},
                                               {"Placa", "XYZ"},
                                               {"Motorista", "ZE"}})})));
        QVERIFY(dados->carga.buscarCaminhao());
        QCOMPARE(dados->carga.transportadoras().size(), 1);

        dados->carga.carregaCarga(*json(envelope(carga(88, {pedido(8, {item("1", 1, 0)})}))));
        QVERIFY(dados->carga.cabecalho());
        QCOMPARE(dados->carga.cabecalho()->codCarga, 88);
        QCOMPARE(coluna(dados->carga.pedidos(), &DadosCarga::Pedido::codPedido), QList<qint32>{8});
        QCOMPARE(coluna(dados->carga.itens(), &Item::codPedido), QList<qint32>{8});
        // The log and the truck list do not come from the load's reply, but importing a load
        // empties them as well.
        QVERIFY(dados->log.linhas().isEmpty());
        QVERIFY(dados->carga.transportadoras().isEmpty());
    }

    // The replies fail at different depths: in an order, in an item, in the list of orders and at
    // the header itself.
    void respostaIlegivelNaoDeixaNada_data() {
        QTest::addColumn<QByteArray>("resposta");
        // The faulty order follows a good one, so an import that kept what it had read so far
        // would leave order 8 behind.
        QTest::newRow("pedido sem CodPedido")
            << envelope(carga(88, {pedido(8, {item("1", 1, 0)}), objeto({{"QtdPedido", 1}})}));
        QTest::newRow("Volumes não é número")
            << envelope(carga(88, {pedido(8, {item("1", 1, 0), objeto({{"CodItem", "2"},
                                                                       {"NomeItem", "X"},
                                                                       {"QuantPedido", 1},
                                                                       {"QuantCarregado", 0},
                                                                       {"Volumes", "muitos"}})})}));
        // The null has a real order after it, so it cannot pass for unused room at the end of the
        // list.
        QJsonObject nuloNoMeio = lista({pedido(8, {}), QJsonValue::Null, pedido(9, {})}, false, 0);
        QTest::newRow("nulo entre os pedidos") << envelope(objeto({{"CodCarga", 88},
                                                                   {"CodRomaneio", 1},
                                                                   {"Placa", ""},
                                                                   {"NomeTransportadora", ""},
                                                                   {"Pedidos", nuloNoMeio}}));
        QTest::newRow("sem cabeçalho") << QByteArray(R"({"result":[]})");
    }

    void respostaIlegivelNaoDeixaNada() {
        QFETCH(QByteArray, resposta);
        // A good load goes in first: the failed import must leave neither part of the new load nor
        // the old one, which would otherwise look current to the operator.
        dados->carga.carregaCarga(*json(cargaDeDoisPedidos()));
        QVERIFY_THROWS_EXCEPTION(platform::JsonError, dados->carga.carregaCarga(*json(resposta)));
        cargaVazia();
        QVERIFY(dados->log.linhas().isEmpty());
    }

    void leResultadosDeEtiqueta() {
        // PesoEmbalagem is sent as text while PesoLiquido is a number. The text is read with a
        // point as its decimal mark, although amounts are shown with a comma.
        const QJsonObject aceito = objeto({{"Tipo", "I"},
                                           {"CodBarra", "123"},
                                           {"CodItem", 55},
                                           {"NomeItem", "ASA"},
                                           {"CodPedido", 5},
                                           {"CodCarga", 77},
                                           {"PesoLiquido", 12.5},
                                           {"PesoEmbalagem", "0.5"},
                                           {"Sucesso", "S"},
                                           {"Mensagem", ""}});
        QJsonObject recusado = aceito;
        // toObject() returns a copy, so the edited fields have to be put back under "fields"
        // before they count. The object aceito keeps its own values throughout.
        QJsonObject campos = recusado["fields"].toObject();
        campos["Sucesso"] = "N";
        campos["CodItem"] = 0;
        recusado["fields"] = campos;
        const QList<RetornoEtiqueta> lidos =
            RespostaCarga(*json(envelope(lista({aceito, recusado})))).retornos();
        QCOMPARE(lidos.size(), 2);
        QCOMPARE(lidos[0].codBarra, QStringLiteral("123"));
        QCOMPARE(lidos[0].codItem, 55);
        QCOMPARE(lidos[0].codPedido, 5);
        QCOMPARE(lidos[0].pesoLiquido, 12.5);
        QCOMPARE(lidos[0].pesoEmbalagem, 0.5);
        QCOMPARE(lidos[1].sucesso, QStringLiteral("N"));
        QCOMPARE(lidos[1].codItem, 0);

        // One result without "Sucesso" makes the whole read throw, even though the result before
        // it is complete. An absent outcome is thus never taken as accepted or as refused.
        campos.remove("Sucesso");
        recusado["fields"] = campos;
        QVERIFY_THROWS_EXCEPTION(platform::JsonError,
                                 RespostaCarga(*json(envelope(lista({aceito, recusado})))).retornos());
    }

    void carregaERemovePacote_data() {
        QTest::addColumn<double>("peso");
        QTest::addColumn<double>("noItem");
        QTest::addColumn<double>("noPedido");
        QTest::newRow("12,5") << 12.5 << 12.5 << 12.5;
        // A label without weight stands for one unit on the item, while the order's total, which
        // adds up weights, gets nothing.
        QTest::newRow("sem peso conta 1 no item") << 0.0 << 1.0 << 0.0;
    }

    void carregaERemovePacote() {
        QFETCH(double, peso);
        QFETCH(double, noItem);
        QFETCH(double, noPedido);
        dados->carga.carregaCarga(*json(cargaDeDoisPedidos()));
        escolhePedido(5);

        // Created after the import, so it records only what the booking emits.
        QSignalSpy alterados(&dados->carga, &DadosCarga::itemAlterado);
        dados->carga.aplicaCarregamento(resultado(5, 9, peso));
        // The line just read is the one named.
        QCOMPARE(alterados.size(), 1);
        // The signal carries a row of the full item table, not of one order's view. The result's
        // number 9 is matched with the code "9" as text.
        QCOMPARE(alterados.first().first().toInt(), dados->carga.itens().indexOf({5, QStringLiteral("9")}));
        QCOMPARE(carregadoNoPedido(5), noPedido);
        // With 12.5 the item goes from 4 to 16.5 and its balance from 6 to -6.5. Packages go up by
        // one whatever the weight.
        QCOMPARE(doItem(5, "9", &Item::quantCarregado), 4 + noItem);
        QCOMPARE(doItem(5, "9", &Item::volumes), 2);
        QCOMPARE(doItem(5, "9", &Item::saldo), 6 - noItem);

        // Removing with the same weight must undo the loading exactly. For a weightless label that
        // means taking the one unit off again, or the item would stay at 5.
        dados->carga.aplicaRemocao(resultado(5, 9, peso, "S", "R"));
        QCOMPARE(carregadoNoPedido(5), 0.0);
        QCOMPARE(doItem(5, "9", &Item::quantCarregado), 4.0);
        QCOMPARE(doItem(5, "9", &Item::volumes), 1);
        QCOMPARE(doItem(5, "9", &Item::saldo), 6.0);
    }

    // The progress of each order and of the load, kept as results are booked, always equals a count of the
    // rows: an item counts up to what it asks for, packages are counted whatever they weigh.
    void progressoSegueOsResultados() {
        using Progresso = DadosCarga::Progresso;
        DadosCarga& dc = dados->carga;
        dc.carregaCarga(*json(
            envelope(carga(77, {pedido(5, {item("9", 10, 4, 1), item("10", 10, 12, 3), item("7", 2, 0)}),
                                pedido(3, {item("9", 5, 0), item("60", 1, 1, 1)}), pedido(8, {})}))));
        // Recounts from the item rows, independently of the figures the class keeps; 0 stands for
        // the whole load. What is loaded is clamped between 0 and what is asked for, so one item's
        // excess cannot hide what another still lacks.
        const auto contado = [&](qint32 codPedido) {
            Progresso p;
            for (const Item& i : dc.itens())
                if (codPedido == 0 || i.codPedido == codPedido)
                    p += {std::min(std::max(i.quantCarregado, 0.0), i.quantPedido), i.quantPedido, i.volumes};
            return p;
        };
        // The first figure kept that differs from the count; empty when none does.
        const auto difere = [&]() -> QString {
            // Order 8 has no items and must stay at zero throughout. The final 0 compares the
            // load's total, which could drift even while each order is right.
            for (const qint32 codPedido : {5, 3, 8, 0}) {
                const Progresso mantido =
                    codPedido == 0 ? dc.progressoDaCarga() : dc.progressoDoPedido(codPedido);
                if (!(mantido == contado(codPedido)))
                    return QStringLiteral("pedido %1: %2").arg(codPedido).arg(descrito(mantido));
            }
            return {};
        };
        // Item "10" is over-loaded: its 12 count as the 10 it asks for.
        QCOMPARE(dc.progressoDoPedido(5), (Progresso{14, 22, 4}));
        QCOMPARE(dc.progressoDoPedido(8), Progresso{});
        // Order 3 adds 0 + 1 loaded, 5 + 1 asked for and one package to the 14, 22 and 4 of order
        // 5.
        QCOMPARE(dc.progressoDaCarga(), (Progresso{15, 28, 5}));

        QSignalSpy alterados(&dc, &DadosCarga::progressoAlterado);
        dc.aplicaCarregamento(resultado(5, 9, 12.5)); // 16.5 of 10
        QCOMPARE(difere(), QString());
        // Item "9" now counts as its full 10, so the order has 10 + 10 + 0 = 20. The progress
        // rises by 6 and not by the 12.5 booked.
        QCOMPARE(dc.progressoDoPedido(5), (Progresso{20, 22, 5}));
        dc.aplicaCarregamento(resultado(3, 9, 0)); // one unit
        // The first removal takes item "10" from 12 to 9.5. It counted as 10, so progress falls by
        // 0.5 only; the second one takes off its full 2.5. Applying the weight directly to the
        // kept progress would get the first one wrong.
        dc.aplicaRemocao(resultado(5, 10, 2.5, "S", "R"));
        dc.aplicaRemocao(resultado(5, 10, 2.5, "S", "R")); // 7 of 10
        dc.aplicaRemocao(resultado(3, 60, 0, "S", "R"));
        QCOMPARE(difere(), QString());
        // Loaded 10 + 7 + 0 = 17, with two packages left on item "9" and one on item "10".
        QCOMPARE(dc.progressoDoPedido(5), (Progresso{17, 22, 3}));
        // Item "9" has the one unit of the weightless label, and item "60" has lost its only unit
        // and package: 1 of 6, one package.
        QCOMPARE(dc.progressoDoPedido(3), (Progresso{1, 6, 1}));
        QList<qint32> pedidos;
        for (const QList<QVariant>& sinal : alterados)
            pedidos << sinal.first().toInt();
        // One signal for each booking, in order, naming the order that changed. Order 5 is
        // repeated for its two removals, so signals are not merged.
        QCOMPARE(pedidos, (QList<qint32>{5, 3, 5, 5, 3}));

        // A refusal, or a result for an item not in the load, changes nothing.
        dc.registraErro(resultado(5, 9, 1, "N"));
        dc.aplicaCarregamento(resultado(9, 9, 1));
        dc.aplicaCarregamento(resultado(5, 99, 1));
        QCOMPARE(alterados.size(), 5);
        QCOMPARE(difere(), QString());

        // Another load starts from its own figures.
        dc.carregaCarga(*json(envelope(carga(78, {pedido(5, {item("1", 3, 1, 1)})}))));
        // Order 5 is in both loads: its figures must be replaced, not added to. Order 3 is gone,
        // and asking for it gives zeros.
        QCOMPARE(dc.progressoDoPedido(5), (Progresso{1, 3, 1}));
        QCOMPARE(dc.progressoDoPedido(3), Progresso{});
        QCOMPARE(dc.progressoDaCarga(), (Progresso{1, 3, 1}));
    }

    // The order whose number is being typed: the whole number first, else the first number, as text,
    // that begins with what is typed.
    void pedidoDigitado_data() {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<int>("codPedido"); // 0: none
        QTest::newRow("número inteiro antes dos que começam por ele") << "7" << 7;
        // As text the numbers run 7, 700, 70003, 70010, 8123, so the first that begins with "70"
        // is 700, although 70003 comes first in the reply.
        QTest::newRow("o primeiro como texto") << "70" << 700;
        QTest::newRow("começo de um só") << "7001" << 70010;
        QTest::newRow("outro começo") << "8" << 8123;
        QTest::newRow("inteiro e longo") << "70003" << 70003;
        // The whole-number match compares values, so leading zeros do not matter; as text, no
        // order begins with "007".
        QTest::newRow("zeros à esquerda") << "007" << 7;
        QTest::newRow("nenhum começa assim") << "9" << 0;
        QTest::newRow("passou do número") << "700030" << 0;
        QTest::newRow("não é número") << "7A" << 0;
        // Every number begins with an empty text, so without a rule of its own this row would pick
        // an order before anything is typed.
        QTest::newRow("nada") << "" << 0;
    }

    void pedidoDigitado() {
        QFETCH(QString, digitado);
        QFETCH(int, codPedido);
        dados->carga.carregaCarga(*json(envelope(carga(
            77, {pedido(70003, {}), pedido(7, {}), pedido(70010, {}), pedido(8123, {}), pedido(700, {})}))));
        // The result is a row of the order table, which is in reply order, and is negative when no
        // order matches. The test turns that into 0, a number none of these orders has.
        const int linha = dados->carga.linhaDoPedidoDigitado(digitado);
        QCOMPARE(linha < 0 ? 0 : dados->carga.pedidos().at(linha).codPedido, codPedido);
    }

    // A reply that comes back after the operator moved to another order changes the order it names.
    void resultadoVaiParaOPedidoDoResultado() {
        // Both orders hold item "55", so the item code alone cannot tell where a result belongs.
        // Order 3 is the one on screen while the results name order 5.
        dados->carga.carregaCarga(*json(envelope(
            carga(77, {pedido(5, {item("55", 10, 0)}), pedido(3, {item("55", 10, 0), item("60", 1, 0)})}))));
        escolhePedido(3);

        QSignalSpy alterados(&dados->carga, &DadosCarga::itemAlterado);
        dados->carga.aplicaCarregamento(resultado(5, 55, 2.5));
        dados->carga.registraErro(resultado(5, 55, 1, "N"));
        QCOMPARE(dados->carga.pedidoEmTela(), 3);
        QCOMPARE(carregadoNoPedido(3), 0.0);
        // The item named is the result's order's: order 3's view stays as it was.
        QCOMPARE(alterados.size(), 1);
        QCOMPARE(dados->carga.itens().at(alterados.first().first().toInt()).codPedido, 5);
        QCOMPARE(itensDoPedido(3), (QStringList{QStringLiteral("55"), QStringLiteral("60")}));
        QCOMPARE(doItem(3, "55", &Item::quantCarregado), 0.0);
        QCOMPARE(carregadoNoPedido(5), 2.5);
        QCOMPARE(doItem(5, "55", &Item::quantCarregado), 2.5);
        QList<qint32> pedidosDosErros;
        for (const LogLeituras::Linha& linha : dados->log.linhas())
            pedidosDosErros << linha.codPedido;
        // Two lines for one refusal, because a refusal that names an item writes the item and the
        // message separately. Both are filed under the result's order.
        QCOMPARE(pedidosDosErros, (QList<qint32>{5, 5}));

        // An order not in the load changes none.
        dados->carga.aplicaRemocao(resultado(9, 55, 2.5, "S", "R"));
        QCOMPARE(carregadoNoPedido(3), 0.0);
        QCOMPARE(carregadoNoPedido(5), 2.5);
    }

    void recusaEscreveLinhasDeErro_data() {
        QTest::addColumn<int>("codItem");
        QTest::addColumn<QStringList>("linhas");
        // Item 0 means that the label could not be tied to an item, so the single line starts with
        // the barcode instead. With an item, the barcode is left out and the item gets its own
        // line.
        QTest::newRow("sem item") << 0 << QStringList{QStringLiteral("CB1-Etiqueta recusada")};
        QTest::newRow("item 55") << 55
                                 << QStringList{QStringLiteral("Item: 55-ITEM 55"),
                                                QStringLiteral("Etiqueta recusada")};
    }

    void recusaEscreveLinhasDeErro() {
        QFETCH(int, codItem);
        QFETCH(QStringList, linhas);
        dados->carga.carregaCarga(*json(cargaDeDoisPedidos()));
        dados->carga.registraErro(resultado(5, codItem, 3.5, "N"));
        QStringList lidas;
        for (const LogLeituras::Linha& linha : dados->log.linhas()) {
            lidas << linha.mensagemFormatada;
            // Both lines of a refusal carry the full 3.5, so adding up the quantities of the log
            // would count it twice.
            QCOMPARE(linha.quantidade, 3.5);
            QCOMPARE(linha.codItem, codItem);
            QCOMPARE(linha.fluxo, LogLeituras::Fluxo::Carga);
        }
        QCOMPARE(lidas, linhas);
        QCOMPARE(doItem(5, "9", &Item::quantCarregado), 4.0);
    }

    void caminhoes() {
        testsupport::FakeServer servidor;
        testsupport::DialogRecorder dialogos;
        gravarConfig({{Config::URLServer, QString::fromLatin1(servidor.baseUrl())},
                      {Config::Filial, QStringLiteral("01")}});
        // A load with no orders and an empty plate: a truck can be assigned without items, and the
        // plate shows whether that happened.
        dados->carga.carregaCarga(*json(envelope(carga(77, {}, ""))));

        const QJsonArray frota{objeto({{"CodEntrada", 4},
                                       {"CodTransportadora", 9},
                                       {"NomeTransportadora", "RAPIDO"},
                                       {"Placa", "AAA1111"},
                                       {"Motorista", "ZE"}}),
                               objeto({{"CodEntrada", 6},
                                       {"CodTransportadora", 2},
                                       {"NomeTransportadora", "LENTO"},
                                       {"Placa", "BBB2222"},
                                       {"Motorista", "ANA"}})};
        // A reply set this way answers repeated requests, as the two fetches below need. The
        // queued ones further on are used one after another.
        servidor.reply(Metodo + QStringLiteral("BuscarCaminhao/01"), 200, envelope(lista(frota, false, 3)));
        QVERIFY(dados->carga.buscarCaminhao());
        QVERIFY(dados->carga.buscarCaminhao()); // a second fetch does not repeat the list
        const DadosCarga::Transportadoras& caminhoes = dados->carga.transportadoras();
        QCOMPARE(coluna(caminhoes, &DadosCarga::Transportadora::placa), (QStringList{"AAA1111", "BBB2222"}));
        QCOMPARE(coluna(caminhoes, &DadosCarga::Transportadora::codTransportadora), (QList<qint32>{9, 2}));

        // The last row, so that using the first truck by mistake would show in the request and in
        // the header.
        const int ultimo = caminhoes.size() - 1;
        servidor.enqueueReply(Metodo + QStringLiteral("SetCaminhao/"), 200, R"({"result":[false]})");
        QCOMPARE(dados->carga.setCaminhao(ultimo), DadosCarga::Caminhao::Recusado);
        QCOMPARE(dados->carga.cabecalho()->placa, QString());
        // An empty result is a failed call and brings up a dialog, whereas false in the reply
        // above is an answer, reported through the return value as a refusal.
        servidor.enqueueReply(Metodo + QStringLiteral("SetCaminhao/"), 200, R"({"result":[]})");
        QCOMPARE(dados->carga.setCaminhao(ultimo), DadosCarga::Caminhao::Falhou);
        QVERIFY(dialogos.contains(QStringLiteral("Não foi possivel Setar caminhao.")));
        servidor.enqueueReply(Metodo + QStringLiteral("SetCaminhao/"), 200, R"({"result":[true]})");
        QCOMPARE(dados->carga.setCaminhao(ultimo), DadosCarga::Caminhao::Atribuido);
        // The truck is named by its entry 6, plate and driver. The carrier's code 2 is not part of
        // the request.
        QCOMPARE(servidor.paths().last(), Metodo + QStringLiteral("SetCaminhao/1/77/6/BBB2222/ANA"));
        // Plate and carrier are copied from the truck's row only once the server has said true;
        // after the refusal above the plate was still empty.
        QCOMPARE(dados->carga.cabecalho()->placa, QStringLiteral("BBB2222"));
        QCOMPARE(dados->carga.cabecalho()->nomeTransportadora, QStringLiteral("LENTO"));

        // Drops the dialog of the failed assignment, so the count below covers this fetch alone.
        dialogos.clear();
        servidor.reply(Metodo + QStringLiteral("BuscarCaminhao/01"), 500, R"({"error":"falhou"})");
        QVERIFY(!dados->carga.buscarCaminhao());
        QCOMPARE(dialogos.count(), 1);
        QVERIFY(dialogos.texts().first().startsWith(QStringLiteral("Não foi possivel buscar a caminhao.")));
    }
};

// Runs on a core application without a GUI, which is enough here because the test reads models and
// recorded dialogs and opens no window.
QTEST_GUILESS_MAIN(TstCarga)
#include "tst_carga.moc"
