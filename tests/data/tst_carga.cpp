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
#include <QtTest>

#include <memory>

using testsupport::json;
using namespace respostas;

namespace {

const QString Metodo = QStringLiteral("/datasnap/rest/TSMExpedicao/");

// Orders 5 (items "9", "10", "7") and 3 (no items) of load 77.
QByteArray cargaDeDoisPedidos() {
    return envelope(
        carga(77, {pedido(5, {item("9", 10, 4, 1), item("10", 10, 12, 3), item("7", 2, 0)}, 1234.5),
                   pedido(3, {}, 0, false)}));
}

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
    r.mensagem = QStringLiteral("Etiqueta recusada");
    return r;
}

QVariant valor(const platform::Dataset& tabela, const char* coluna) {
    return tabela.fieldByName(QString::fromLatin1(coluna)).value();
}

// The column of every visible row, in table order.
QVariantList coluna(const platform::Dataset& tabela, const char* nome) {
    QVariantList valores;
    for (int i = 0; i < tabela.recordCount(); ++i)
        valores << tabela.valueAt(i, tabela.columnIndex(QString::fromLatin1(nome)));
    return valores;
}

} // namespace

class TstCarga : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::TestHome> home;
    std::unique_ptr<DadosDoColetor> dados;

    QList<platform::Dataset*> tabelasDaCarga() {
        return {&dados->tabelaCarga, &dados->tabelaPedido, &dados->tabelaPedidoItem,
                &dados->tabelaTransportadora};
    }

    // The items screen's view: one order current, its items filtered.
    void escolhePedido(int codPedido) {
        QVERIFY(dados->tabelaPedido.locate(QStringLiteral("CodPedido"), {codPedido}));
        dados->tabelaPedidoItem.setFilter(QStringLiteral("CodPedido = %1").arg(codPedido));
        dados->tabelaPedidoItem.setFiltered(true);
    }

    double quantidadeDoItem(int codPedido, const char* codItem, const char* coluna) {
        platform::Dataset& itens = dados->tabelaPedidoItem;
        const bool filtrado = itens.isFiltered();
        itens.setFiltered(false);
        const QVariant lido =
            itens.locate(QStringLiteral("CodPedido;CodItem"), {codPedido, QLatin1String(codItem)})
                ? valor(itens, coluna)
                : QVariant();
        itens.setFiltered(filtrado);
        return lido.toDouble();
    }

    double carregadoNoPedido(int codPedido) {
        const int atual = valor(dados->tabelaPedido, "CodPedido").toInt();
        dados->tabelaPedido.locate(QStringLiteral("CodPedido"), {codPedido});
        const double carregado = valor(dados->tabelaPedido, "QtdCarregada").toDouble();
        dados->tabelaPedido.locate(QStringLiteral("CodPedido"), {atual});
        return carregado;
    }

private slots:
    void init() {
        home = std::make_unique<testsupport::TestHome>();
        dados = std::make_unique<DadosDoColetor>();
        dados->permissoes.usuario = QStringLiteral("op");
    }
    void cleanup() {
        dados.reset();
        home.reset();
    }

    void importaCabecalhoPedidosEItens() {
        dados->carga.carregaCarga(*json(cargaDeDoisPedidos()));
        const platform::Dataset& c = dados->tabelaCarga;
        QCOMPARE(c.recordCount(), 1);
        QCOMPARE(valor(c, "CodCarga").toInt(), 77);
        QCOMPARE(valor(c, "CodRomaneio").toInt(), 15);
        QCOMPARE(valor(c, "Placa").toString(), QStringLiteral("ABC1D23"));

        const platform::Dataset& p = dados->tabelaPedido;
        QCOMPARE(coluna(p, "CodPedido"), (QVariantList{5, 3}));
        QCOMPARE(coluna(p, "CodCarga"), (QVariantList{77, 77}));
        QCOMPARE(p.displayTextAt(0, p.columnIndex(QStringLiteral("QtdPedido"))), QStringLiteral("1.234,50"));
        QCOMPARE(valor(p, "CodPedido").toInt(), 3); // the last order written

        const platform::Dataset& i = dados->tabelaPedidoItem;
        QCOMPARE(coluna(i, "CodItem"), (QVariantList{"10", "7", "9"}));
        QCOMPARE(coluna(i, "CodPedido"), (QVariantList{5, 5, 5}));
        QCOMPARE(coluna(i, "CodCarga"), (QVariantList{77, 77, 77}));
        QCOMPARE(coluna(i, "Saldo"), (QVariantList{-2.0, 2.0, 6.0}));
        QCOMPARE(coluna(i, "Volumes"), (QVariantList{3, 0, 1}));
        QCOMPARE(i.displayTextAt(0, i.columnIndex(QStringLiteral("Saldo"))), QStringLiteral("-2,00"));
        QCOMPARE(valor(i, "CodItem").toString(), QStringLiteral("7")); // the last item written
    }

    void segundaCargaNaoGuardaNadaDaPrimeira() {
        dados->carga.carregaCarga(*json(cargaDeDoisPedidos()));
        escolhePedido(5);
        while (!dados->tabelaPedidoItem.eof())
            dados->tabelaPedidoItem.next();
        dados->carga.registraErro(resultado(5, 9, 1, "N"));
        dados->tabelaTransportadora.append();
        dados->tabelaTransportadora.fieldByName(QStringLiteral("Placa")).setAsString(QStringLiteral("XYZ"));
        dados->tabelaTransportadora.post();

        dados->carga.carregaCarga(*json(envelope(carga(88, {pedido(8, {item("1", 1, 0)})}))));
        dados->tabelaPedidoItem.setFiltered(false);
        QCOMPARE(coluna(dados->tabelaCarga, "CodCarga"), QVariantList{88});
        QCOMPARE(coluna(dados->tabelaPedido, "CodPedido"), QVariantList{8});
        QCOMPARE(coluna(dados->tabelaPedidoItem, "CodPedido"), QVariantList{8});
        QVERIFY(dados->log.linhas().isEmpty());
        QVERIFY(dados->tabelaTransportadora.isEmpty());
    }

    void respostaIlegivelNaoDeixaNada_data() {
        QTest::addColumn<QByteArray>("resposta");
        QTest::newRow("pedido sem CodPedido")
            << envelope(carga(88, {pedido(8, {item("1", 1, 0)}), objeto({{"QtdPedido", 1}})}));
        QTest::newRow("Volumes não é número")
            << envelope(carga(88, {pedido(8, {item("1", 1, 0), objeto({{"CodItem", "2"},
                                                                       {"NomeItem", "X"},
                                                                       {"QuantPedido", 1},
                                                                       {"QuantCarregado", 0},
                                                                       {"Volumes", "muitos"}})})}));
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
        dados->carga.carregaCarga(*json(cargaDeDoisPedidos()));
        QVERIFY_THROWS_EXCEPTION(platform::JsonError, dados->carga.carregaCarga(*json(resposta)));
        for (platform::Dataset* tabela : tabelasDaCarga()) {
            QVERIFY2(tabela->isEmpty(), qPrintable(tabela->name()));
            QCOMPARE(tabela->state(), platform::Dataset::State::Browse);
        }
        QVERIFY(dados->log.linhas().isEmpty());
    }

    void leResultadosDeEtiqueta() {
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
        QTest::newRow("sem peso conta 1 no item") << 0.0 << 1.0 << 0.0;
    }

    void carregaERemovePacote() {
        QFETCH(double, peso);
        QFETCH(double, noItem);
        QFETCH(double, noPedido);
        dados->carga.carregaCarga(*json(cargaDeDoisPedidos()));
        escolhePedido(5);

        dados->carga.aplicaCarregamento(resultado(5, 9, peso));
        QCOMPARE(valor(dados->tabelaPedidoItem, "CodItem").toString(),
                 QStringLiteral("9")); // the line just read
        QCOMPARE(carregadoNoPedido(5), noPedido);
        QCOMPARE(quantidadeDoItem(5, "9", "QuantCarregado"), 4 + noItem);
        QCOMPARE(quantidadeDoItem(5, "9", "Volumes"), 2.0);
        QCOMPARE(quantidadeDoItem(5, "9", "Saldo"), 6 - noItem);

        dados->carga.aplicaRemocao(resultado(5, 9, peso, "S", "R"));
        QCOMPARE(carregadoNoPedido(5), 0.0);
        QCOMPARE(quantidadeDoItem(5, "9", "QuantCarregado"), 4.0);
        QCOMPARE(quantidadeDoItem(5, "9", "Volumes"), 1.0);
        QCOMPARE(quantidadeDoItem(5, "9", "Saldo"), 6.0);
    }

    // A reply that comes back after the operator moved to another order changes the order it names.
    void resultadoVaiParaOPedidoDoResultado() {
        dados->carga.carregaCarga(*json(envelope(
            carga(77, {pedido(5, {item("55", 10, 0)}), pedido(3, {item("55", 10, 0), item("60", 1, 0)})}))));
        escolhePedido(3);
        QVERIFY(dados->tabelaPedidoItem.locate(QStringLiteral("CodItem"), {QStringLiteral("60")}));

        dados->carga.aplicaCarregamento(resultado(5, 55, 2.5));
        dados->carga.registraErro(resultado(5, 55, 1, "N"));
        QCOMPARE(valor(dados->tabelaPedido, "CodPedido").toInt(), 3);
        QCOMPARE(valor(dados->tabelaPedido, "QtdCarregada").toDouble(), 0.0);
        QCOMPARE(valor(dados->tabelaPedidoItem, "CodItem").toString(), QStringLiteral("60"));
        QCOMPARE(coluna(dados->tabelaPedidoItem, "CodPedido"), (QVariantList{3, 3}));
        QCOMPARE(quantidadeDoItem(3, "55", "QuantCarregado"), 0.0);
        QCOMPARE(carregadoNoPedido(5), 2.5);
        QCOMPARE(quantidadeDoItem(5, "55", "QuantCarregado"), 2.5);
        QList<qint32> pedidosDosErros;
        for (const LogLeituras::Linha& linha : dados->log.linhas())
            pedidosDosErros << linha.codPedido;
        QCOMPARE(pedidosDosErros, (QList<qint32>{5, 5}));

        // An order not in the load changes none.
        dados->carga.aplicaRemocao(resultado(9, 55, 2.5, "S", "R"));
        QCOMPARE(carregadoNoPedido(3), 0.0);
        QCOMPARE(carregadoNoPedido(5), 2.5);
    }

    void recusaEscreveLinhasDeErro_data() {
        QTest::addColumn<int>("codItem");
        QTest::addColumn<QStringList>("linhas");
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
            QCOMPARE(linha.quantidade, 3.5);
            QCOMPARE(linha.codItem, codItem);
            QCOMPARE(linha.fluxo, LogLeituras::Fluxo::Carga);
        }
        QCOMPARE(lidas, linhas);
        QCOMPARE(quantidadeDoItem(5, "9", "QuantCarregado"), 4.0);
    }

    void caminhoes() {
        testsupport::FakeServer servidor;
        testsupport::DialogRecorder dialogos;
        gravarConfig({{Config::URLServer, QString::fromLatin1(servidor.baseUrl())},
                      {Config::Filial, QStringLiteral("01")}});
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
        servidor.reply(Metodo + QStringLiteral("BuscarCaminhao/01"), 200, envelope(lista(frota, false, 3)));
        QVERIFY(dados->carga.buscarCaminhao());
        QVERIFY(dados->carga.buscarCaminhao()); // a second fetch does not repeat the list
        QCOMPARE(coluna(dados->tabelaTransportadora, "Placa"), (QVariantList{"AAA1111", "BBB2222"}));
        QCOMPARE(coluna(dados->tabelaTransportadora, "CodTransportadora"), (QVariantList{9, 2}));

        dados->tabelaTransportadora.last();
        servidor.enqueueReply(Metodo + QStringLiteral("SetCaminhao/"), 200, R"({"result":[false]})");
        QCOMPARE(dados->carga.setCaminhao(), DadosCarga::Caminhao::Recusado);
        QCOMPARE(valor(dados->tabelaCarga, "Placa").toString(), QString());
        servidor.enqueueReply(Metodo + QStringLiteral("SetCaminhao/"), 200, R"({"result":[]})");
        QCOMPARE(dados->carga.setCaminhao(), DadosCarga::Caminhao::Falhou);
        QVERIFY(dialogos.contains(QStringLiteral("Não foi possivel Setar caminhao.")));
        servidor.enqueueReply(Metodo + QStringLiteral("SetCaminhao/"), 200, R"({"result":[true]})");
        QCOMPARE(dados->carga.setCaminhao(), DadosCarga::Caminhao::Atribuido);
        QCOMPARE(servidor.paths().last(), Metodo + QStringLiteral("SetCaminhao/1/77/6/BBB2222/ANA"));
        QCOMPARE(valor(dados->tabelaCarga, "Placa").toString(), QStringLiteral("BBB2222"));
        QCOMPARE(valor(dados->tabelaCarga, "NomeTransportadora").toString(), QStringLiteral("LENTO"));

        dialogos.clear();
        servidor.reply(Metodo + QStringLiteral("BuscarCaminhao/01"), 500, R"({"error":"falhou"})");
        QVERIFY(!dados->carga.buscarCaminhao());
        QCOMPARE(dialogos.count(), 1);
        QVERIFY(dialogos.texts().first().startsWith(QStringLiteral("Não foi possivel buscar a caminhao.")));
    }
};

QTEST_GUILESS_MAIN(TstCarga)
#include "tst_carga.moc"
