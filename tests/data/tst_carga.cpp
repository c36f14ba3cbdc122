// The shipping load: its import, the label results booked on it, and the truck list.
#include "config.h"
#include "dialogrecorder.h"
#include "fakeserver.h"
#include "jsonfixture.h"
#include "jsonreply.h"
#include "respostascarga.h"
#include "testhome.h"
#include "dadosdocoletor.h"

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
QByteArray cargaDeDoisPedidos()
{
    return envelope(carga(77, {pedido(5, {item("9", 10, 4, 1), item("10", 10, 12, 3), item("7", 2, 0)}, 1234.5),
                               pedido(3, {}, 0, false)}));
}

TRetEtiqueta resultado(qint32 pedido, qint32 item, double peso, const char* sucesso = "S", const char* tipo = "I")
{
    TRetEtiqueta r;
    r.Tipo = QLatin1String(tipo);
    r.CodBarra = QStringLiteral("CB1");
    r.CodItem = item;
    r.NomeItem = QStringLiteral("ITEM %1").arg(item);
    r.CodPedido = pedido;
    r.CodCarga = 77;
    r.PesoLiquido = peso;
    r.Sucesso = QLatin1String(sucesso);
    r.Mensagem = QStringLiteral("Etiqueta recusada");
    return r;
}

QVariant valor(const platform::Dataset& tabela, const char* coluna)
{
    return tabela.fieldByName(QString::fromLatin1(coluna)).value();
}

// The column of every visible row, in table order.
QVariantList coluna(const platform::Dataset& tabela, const char* nome)
{
    QVariantList valores;
    for (int i = 0; i < tabela.recordCount(); ++i)
        valores << tabela.valueAt(i, tabela.columnIndex(QString::fromLatin1(nome)));
    return valores;
}

} // namespace

class TstCarga : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::TestHome> home;
    std::unique_ptr<TDMDados> dados;

    QList<platform::Dataset*> tabelasDaCarga()
    {
        return {&dados->cdsCarga, &dados->cdsPedido, &dados->cdsPedidoItem, &dados->cdsErros,
                &dados->cdsTransportadora};
    }

    // The items screen's view: one order current, its items filtered.
    void escolhePedido(int codPedido)
    {
        QVERIFY(dados->cdsPedido.locate(QStringLiteral("CodPedido"), {codPedido}));
        dados->cdsPedidoItem.setFilter(QStringLiteral("CodPedido = %1").arg(codPedido));
        dados->cdsPedidoItem.setFiltered(true);
    }

    double quantidadeDoItem(int codPedido, const char* codItem, const char* coluna)
    {
        platform::Dataset& itens = dados->cdsPedidoItem;
        const bool filtrado = itens.isFiltered();
        itens.setFiltered(false);
        const QVariant lido = itens.locate(QStringLiteral("CodPedido;CodItem"), {codPedido, QLatin1String(codItem)})
            ? valor(itens, coluna)
            : QVariant();
        itens.setFiltered(filtrado);
        return lido.toDouble();
    }

    double carregadoNoPedido(int codPedido)
    {
        const int atual = valor(dados->cdsPedido, "CodPedido").toInt();
        dados->cdsPedido.locate(QStringLiteral("CodPedido"), {codPedido});
        const double carregado = valor(dados->cdsPedido, "QtdCarregada").toDouble();
        dados->cdsPedido.locate(QStringLiteral("CodPedido"), {atual});
        return carregado;
    }

private slots:
    void init()
    {
        home = std::make_unique<testsupport::TestHome>();
        dados = std::make_unique<TDMDados>();
        dados->Permissoes.Usuario = QStringLiteral("op");
    }
    void cleanup()
    {
        dados.reset();
        home.reset();
    }

    void importaCabecalhoPedidosEItens()
    {
        dados->Carga.CarregaCarga(*json(cargaDeDoisPedidos()));
        const platform::Dataset& c = dados->cdsCarga;
        QCOMPARE(c.recordCount(), 1);
        QCOMPARE(valor(c, "CodCarga").toInt(), 77);
        QCOMPARE(valor(c, "CodRomaneio").toInt(), 15);
        QCOMPARE(valor(c, "Placa").toString(), QStringLiteral("ABC1D23"));

        const platform::Dataset& p = dados->cdsPedido;
        QCOMPARE(coluna(p, "CodPedido"), (QVariantList{5, 3}));
        QCOMPARE(coluna(p, "CodCarga"), (QVariantList{77, 77}));
        QCOMPARE(p.displayTextAt(0, p.columnIndex(QStringLiteral("QtdPedido"))), QStringLiteral("1.234,50"));
        QCOMPARE(valor(p, "CodPedido").toInt(), 3); // the last order written

        const platform::Dataset& i = dados->cdsPedidoItem;
        QCOMPARE(coluna(i, "CodItem"), (QVariantList{"10", "7", "9"}));
        QCOMPARE(coluna(i, "CodPedido"), (QVariantList{5, 5, 5}));
        QCOMPARE(coluna(i, "CodCarga"), (QVariantList{77, 77, 77}));
        QCOMPARE(coluna(i, "Saldo"), (QVariantList{-2.0, 2.0, 6.0}));
        QCOMPARE(coluna(i, "Volumes"), (QVariantList{3, 0, 1}));
        QCOMPARE(i.displayTextAt(0, i.columnIndex(QStringLiteral("Saldo"))), QStringLiteral("-2,00"));
        QCOMPARE(valor(i, "CodItem").toString(), QStringLiteral("7")); // the last item written
    }

    void segundaCargaNaoGuardaNadaDaPrimeira()
    {
        dados->Carga.CarregaCarga(*json(cargaDeDoisPedidos()));
        escolhePedido(5);
        while (!dados->cdsPedidoItem.eof())
            dados->cdsPedidoItem.next();
        dados->Carga.RegistraErro(resultado(5, 9, 1, "N"));
        dados->cdsTransportadora.append();
        dados->cdsTransportadora.fieldByName(QStringLiteral("Placa")).setAsString(QStringLiteral("XYZ"));
        dados->cdsTransportadora.post();

        dados->Carga.CarregaCarga(*json(envelope(carga(88, {pedido(8, {item("1", 1, 0)})}))));
        dados->cdsPedidoItem.setFiltered(false);
        QCOMPARE(coluna(dados->cdsCarga, "CodCarga"), QVariantList{88});
        QCOMPARE(coluna(dados->cdsPedido, "CodPedido"), QVariantList{8});
        QCOMPARE(coluna(dados->cdsPedidoItem, "CodPedido"), QVariantList{8});
        QVERIFY(dados->cdsErros.isEmpty());
        QVERIFY(dados->cdsTransportadora.isEmpty());
    }

    void respostaIlegivelNaoDeixaNada_data()
    {
        QTest::addColumn<QByteArray>("resposta");
        QTest::newRow("pedido sem CodPedido")
            << envelope(carga(88, {pedido(8, {item("1", 1, 0)}), objeto({{"QtdPedido", 1}})}));
        QTest::newRow("Volumes não é número")
            << envelope(carga(88, {pedido(8, {item("1", 1, 0), objeto({{"CodItem", "2"}, {"NomeItem", "X"},
                                                                        {"QuantPedido", 1}, {"QuantCarregado", 0},
                                                                        {"Volumes", "muitos"}})})}));
        QJsonObject nuloNoMeio = lista({pedido(8, {}), QJsonValue::Null, pedido(9, {})}, false, 0);
        QTest::newRow("nulo entre os pedidos")
            << envelope(objeto({{"CodCarga", 88}, {"CodRomaneio", 1}, {"Placa", ""}, {"NomeTransportadora", ""},
                                {"Pedidos", nuloNoMeio}}));
        QTest::newRow("sem cabeçalho") << QByteArray(R"({"result":[]})");
    }

    void respostaIlegivelNaoDeixaNada()
    {
        QFETCH(QByteArray, resposta);
        dados->Carga.CarregaCarga(*json(cargaDeDoisPedidos()));
        QVERIFY_THROWS_EXCEPTION(platform::JsonError, dados->Carga.CarregaCarga(*json(resposta)));
        for (platform::Dataset* tabela : tabelasDaCarga()) {
            QVERIFY2(tabela->isEmpty(), qPrintable(tabela->name()));
            QCOMPARE(tabela->state(), platform::Dataset::State::Browse);
        }
    }

    void leResultadosDeEtiqueta()
    {
        const QJsonObject aceito = objeto({{"Tipo", "I"}, {"CodBarra", "123"}, {"CodItem", 55}, {"NomeItem", "ASA"},
                                           {"CodPedido", 5}, {"CodCarga", 77}, {"PesoLiquido", 12.5},
                                           {"PesoEmbalagem", "0.5"}, {"Sucesso", "S"}, {"Mensagem", ""}});
        QJsonObject recusado = aceito;
        QJsonObject campos = recusado["fields"].toObject();
        campos["Sucesso"] = "N";
        campos["CodItem"] = 0;
        recusado["fields"] = campos;
        const QList<TRetEtiqueta> lidos = TDadosCarga::LeRetornosEtiqueta(*json(envelope(lista({aceito, recusado}))));
        QCOMPARE(lidos.size(), 2);
        QCOMPARE(lidos[0].CodBarra, QStringLiteral("123"));
        QCOMPARE(lidos[0].CodItem, 55);
        QCOMPARE(lidos[0].CodPedido, 5);
        QCOMPARE(lidos[0].PesoLiquido, 12.5);
        QCOMPARE(lidos[0].PesoEmbalagem, 0.5);
        QCOMPARE(lidos[1].Sucesso, QStringLiteral("N"));
        QCOMPARE(lidos[1].CodItem, 0);

        campos.remove("Sucesso");
        recusado["fields"] = campos;
        QVERIFY_THROWS_EXCEPTION(platform::JsonError, TDadosCarga::LeRetornosEtiqueta(*json(envelope(lista({aceito, recusado})))));
    }

    void carregaERemovePacote_data()
    {
        QTest::addColumn<double>("peso");
        QTest::addColumn<double>("noItem");
        QTest::addColumn<double>("noPedido");
        QTest::newRow("12,5") << 12.5 << 12.5 << 12.5;
        QTest::newRow("sem peso conta 1 no item") << 0.0 << 1.0 << 0.0;
    }

    void carregaERemovePacote()
    {
        QFETCH(double, peso);
        QFETCH(double, noItem);
        QFETCH(double, noPedido);
        dados->Carga.CarregaCarga(*json(cargaDeDoisPedidos()));
        escolhePedido(5);

        dados->Carga.AplicaCarregamento(resultado(5, 9, peso));
        QCOMPARE(valor(dados->cdsPedidoItem, "CodItem").toString(), QStringLiteral("9")); // the line just read
        QCOMPARE(carregadoNoPedido(5), noPedido);
        QCOMPARE(quantidadeDoItem(5, "9", "QuantCarregado"), 4 + noItem);
        QCOMPARE(quantidadeDoItem(5, "9", "Volumes"), 2.0);
        QCOMPARE(quantidadeDoItem(5, "9", "Saldo"), 6 - noItem);

        dados->Carga.AplicaRemocao(resultado(5, 9, peso, "S", "R"));
        QCOMPARE(carregadoNoPedido(5), 0.0);
        QCOMPARE(quantidadeDoItem(5, "9", "QuantCarregado"), 4.0);
        QCOMPARE(quantidadeDoItem(5, "9", "Volumes"), 1.0);
        QCOMPARE(quantidadeDoItem(5, "9", "Saldo"), 6.0);
    }

    // A reply that comes back after the operator moved to another order changes the order it names.
    void resultadoVaiParaOPedidoDoResultado()
    {
        dados->Carga.CarregaCarga(*json(envelope(carga(77, {pedido(5, {item("55", 10, 0)}),
                                                           pedido(3, {item("55", 10, 0), item("60", 1, 0)})}))));
        escolhePedido(3);
        QVERIFY(dados->cdsPedidoItem.locate(QStringLiteral("CodItem"), {QStringLiteral("60")}));

        dados->Carga.AplicaCarregamento(resultado(5, 55, 2.5));
        dados->Carga.RegistraErro(resultado(5, 55, 1, "N"));
        QCOMPARE(valor(dados->cdsPedido, "CodPedido").toInt(), 3);
        QCOMPARE(valor(dados->cdsPedido, "QtdCarregada").toDouble(), 0.0);
        QCOMPARE(valor(dados->cdsPedidoItem, "CodItem").toString(), QStringLiteral("60"));
        QCOMPARE(coluna(dados->cdsPedidoItem, "CodPedido"), (QVariantList{3, 3}));
        QCOMPARE(quantidadeDoItem(3, "55", "QuantCarregado"), 0.0);
        QCOMPARE(carregadoNoPedido(5), 2.5);
        QCOMPARE(quantidadeDoItem(5, "55", "QuantCarregado"), 2.5);
        QCOMPARE(coluna(dados->cdsErros, "CodPedido"), (QVariantList{5, 5}));

        // An order not in the load changes none.
        dados->Carga.AplicaRemocao(resultado(9, 55, 2.5, "S", "R"));
        QCOMPARE(carregadoNoPedido(3), 0.0);
        QCOMPARE(carregadoNoPedido(5), 2.5);
    }

    void recusaEscreveLinhasDeErro_data()
    {
        QTest::addColumn<int>("codItem");
        QTest::addColumn<QStringList>("linhas");
        QTest::newRow("sem item") << 0 << QStringList{QStringLiteral("CB1-Etiqueta recusada")};
        QTest::newRow("item 55") << 55
                                 << QStringList{QStringLiteral("Item: 55-ITEM 55"), QStringLiteral("Etiqueta recusada")};
    }

    void recusaEscreveLinhasDeErro()
    {
        QFETCH(int, codItem);
        QFETCH(QStringList, linhas);
        dados->Carga.CarregaCarga(*json(cargaDeDoisPedidos()));
        dados->Carga.RegistraErro(resultado(5, codItem, 3.5, "N"));
        const platform::Dataset& erros = dados->cdsErros;
        QStringList lidas;
        for (const QVariant& v : coluna(erros, "MensagemFormatada"))
            lidas << v.toString();
        QCOMPARE(lidas, linhas);
        for (int i = 0; i < erros.recordCount(); ++i) {
            QCOMPARE(erros.valueAt(i, erros.columnIndex(QStringLiteral("Quantidade"))).toDouble(), 3.5);
            QCOMPARE(erros.valueAt(i, erros.columnIndex(QStringLiteral("CodItem"))).toInt(), codItem);
            QVERIFY(erros.valueAt(i, erros.columnIndex(QStringLiteral("CodCarga"))).isNull());
        }
        QCOMPARE(erros.currentRow(), erros.recordCount() - 1);
        QCOMPARE(quantidadeDoItem(5, "9", "QuantCarregado"), 4.0);
    }

    void caminhoes()
    {
        testsupport::FakeServer servidor;
        testsupport::DialogRecorder dialogos;
        GravarConfig({{Config::URLServer, QString::fromLatin1(servidor.baseUrl())}, {Config::Filial, QStringLiteral("01")}});
        dados->Carga.CarregaCarga(*json(envelope(carga(77, {}, ""))));

        const QJsonArray frota{objeto({{"CodEntrada", 4}, {"CodTransportadora", 9}, {"NomeTransportadora", "RAPIDO"},
                                       {"Placa", "AAA1111"}, {"Motorista", "ZE"}}),
                               objeto({{"CodEntrada", 6}, {"CodTransportadora", 2}, {"NomeTransportadora", "LENTO"},
                                       {"Placa", "BBB2222"}, {"Motorista", "ANA"}})};
        servidor.reply(Metodo + QStringLiteral("BuscarCaminhao/01"), 200, envelope(lista(frota, false, 3)));
        QVERIFY(dados->Carga.BuscarCaminhao());
        QVERIFY(dados->Carga.BuscarCaminhao()); // a second fetch does not repeat the list
        QCOMPARE(coluna(dados->cdsTransportadora, "Placa"), (QVariantList{"AAA1111", "BBB2222"}));
        QCOMPARE(coluna(dados->cdsTransportadora, "CodTransportadora"), (QVariantList{9, 2}));

        dados->cdsTransportadora.last();
        servidor.enqueueReply(Metodo + QStringLiteral("SetCaminhao/"), 200, R"({"result":[false]})");
        QCOMPARE(dados->Carga.SetCaminhao(), TDadosCarga::Caminhao::Recusado);
        QCOMPARE(valor(dados->cdsCarga, "Placa").toString(), QString());
        servidor.enqueueReply(Metodo + QStringLiteral("SetCaminhao/"), 200, R"({"result":[]})");
        QCOMPARE(dados->Carga.SetCaminhao(), TDadosCarga::Caminhao::Falhou);
        QVERIFY(dialogos.contains(QStringLiteral("Não foi possivel Setar caminhao.")));
        servidor.enqueueReply(Metodo + QStringLiteral("SetCaminhao/"), 200, R"({"result":[true]})");
        QCOMPARE(dados->Carga.SetCaminhao(), TDadosCarga::Caminhao::Atribuido);
        QCOMPARE(servidor.paths().last(), Metodo + QStringLiteral("SetCaminhao/1/77/6/BBB2222/ANA"));
        QCOMPARE(valor(dados->cdsCarga, "Placa").toString(), QStringLiteral("BBB2222"));
        QCOMPARE(valor(dados->cdsCarga, "NomeTransportadora").toString(), QStringLiteral("LENTO"));

        dialogos.clear();
        servidor.reply(Metodo + QStringLiteral("BuscarCaminhao/01"), 500, R"({"error":"falhou"})");
        QVERIFY(!dados->Carga.BuscarCaminhao());
        QCOMPARE(dialogos.count(), 1);
        QVERIFY(dialogos.texts().first().startsWith(QStringLiteral("Não foi possivel buscar a caminhao.")));
    }
};

QTEST_GUILESS_MAIN(TstCarga)
#include "tst_carga.moc"
