/*
 * Builds server replies as JSON text, feeds them to the transfer and pallet parts of
 * DadosDoColetor, and checks the rows, totals and displayed texts that come out. Each test starts
 * with a new data module, whose construction also sets the default locale, so the machine's locale
 * has to be set before the module is built. Pallets are loaded first and then chosen, and the
 * choice decides which error lines are in view. A transfer is loaded as a whole and replaces the
 * one before it.
 */
#include "conversions.h"
#include "dadosdocoletor.h"
#include "jsonfixture.h"
#include "jsonreply.h"
#include "textosdomodelo.h"

#include <QTest>

#include <memory>

using testsupport::json;

namespace {

// Both arguments are pasted in as raw JSON. The date brings its own quotes, and the labels are
// objects already joined by commas; an empty text gives an empty list.
QByteArray transferencia(const QByteArray& etiquetas, const QByteArray& lancamento = "\"10/12/2026\"") {
    return R"({"result":[{"type":"TTransferencia","id":1,"fields":{"CodTransf":"TR-9","Situacao":"Aberta",)"
           R"("Lancamento":)" +
           lancamento + R"(,"ListaEtiquetas":{"type":"TList","fields":{"FItems":[)" + etiquetas + "]}}}}]}";
}

// The verification date goes in without quotes, so a caller can send a number, null or, by adding
// the quotes, a text. The movement number is the label's code plus 1000, which keeps the two
// apart.
QByteArray etiqueta(int codigo, const char* verificado, const char* data, const char* usuario = "") {
    return QStringLiteral(R"({"type":"TEtq","fields":{"CodTransf":"TR-9","BNI_IDMOV":%1,"Emb_Codigo":%2,)"
                          R"("CodItem":"A1","NomeItem":"Caixa","Verificado":"%3","DataVerficado":%4,)"
                          R"("UsuarioVerificado":"%5"}})")
        .arg(codigo + 1000)
        .arg(codigo)
        .arg(QString::fromUtf8(verificado), QString::fromLatin1(data), QString::fromUtf8(usuario))
        .toUtf8();
}

// A pallet reply: the pallet, its weight and boxes, and error lines given as (pallet, ID) pairs.
QByteArray palete(int codigo, double pesoLiquido = 0, int volumes = 0,
                  QList<std::pair<int, int>> erros = {}) {
    // The ID fills both R_ID and R_OBS, so the message shown in a view identifies its line.
    QStringList linhas;
    for (const auto& [deQual, id] : erros)
        linhas << QStringLiteral(R"({"fields":{"R_CODIGO":1,"R_DESC_ITEM":"","R_QTDE":1,"R_OBS":"%1",)"
                                 R"("ERR_PAL_CODIGO":%2,"R_ID":%1}})")
                      .arg(id)
                      .arg(deQual);
    return QStringLiteral(
               R"({"result":[{"fields":{"PAL_CODIGO":%1,"PAL_ITEM_CODIGO":"1","PAL_ITEM_DESCRICAO":"",)"
               R"("PAL_PESO_LIQUIDO":%2,"PAL_PESO_BRUTO":0,"PAL_PESO_TARA":0,"PAL_PESO_TOTAL":0,)"
               R"("PAL_VOLUMES":%3,"TAMANHO_MAXIMO":0,"PAL_SSCC":"","PAL_TRANSFERENCIA":"S",)"
               R"("QTD_ERROS":%4,"FERROS":{"fields":{"FItems":[%5]}}}}]})")
        .arg(codigo)
        .arg(pesoLiquido)
        .arg(volumes)
        .arg(erros.size())
        .arg(linhas.join(QLatin1Char(',')))
        .toUtf8();
}

// The IDs of the lines in view (each line's message is its ID).
QList<int> ids(DadosPaletes& paletes) {
    QList<int> lista;
    for (const QString& texto : textosDaColuna(*paletes.errosEmVista()))
        lista << texto.toInt();
    return lista;
}

} // namespace

// Covers the starting state, the pallets with their error lines, and the import of transfers,
// including replies that cannot be read.
class TstDadosDoColetor : public QObject {
    Q_OBJECT
    std::unique_ptr<DadosDoColetor> dados;

private slots:
    void init() {
        // The machine's own locale, as the tests run: the data module brings the product's.
        QLocale::setDefault(QLocale::system());
        dados = std::make_unique<DadosDoColetor>();
    }
    void cleanup() { dados.reset(); }

    void criadoComTabelasAbertasEVazias() {
        QVERIFY(!dados->carga.cabecalho());
        QVERIFY(dados->carga.pedidos().isEmpty() && dados->carga.itens().isEmpty());
        QVERIFY(dados->carga.transportadoras().isEmpty());
        QVERIFY(!dados->transferencia.cabecalho());
        QVERIFY(dados->transferencia.etiquetas().isEmpty());
        QVERIFY(dados->log.linhas().isEmpty());
        QVERIFY(dados->paletes.paletes().isEmpty() && dados->paletes.erros().isEmpty());
        QVERIFY(dados->permissoes.usuario.isEmpty());
        // Without a login no permission is granted: the flags start out false rather than
        // undefined.
        QVERIFY(!dados->permissoes.expedicao && !dados->permissoes.validarTransferencia);
    }

    void pesosDoPaleteComSeparadoresDoAparelho() {
        // preenchePalete() returns the code of the pallet it read, which is what escolhePalete()
        // takes. The text of the current pallet can be asked for only after that choice.
        QVERIFY(dados->paletes.escolhePalete(dados->paletes.preenchePalete(*json(palete(1, 1234.5, 1200)))));
        QCOMPARE(dados->paletes.textoDoPaleteAtual(DadosPaletes::ColunaPesoLiquido),
                 QStringLiteral("1.234,50"));
        QCOMPARE(dados->paletes.textoDoPaleteAtual(DadosPaletes::ColunaVolumes), QStringLiteral("1.200"));
    }

    // The lines in view are the chosen pallet's, in ID order: loading another pallet does not change them.
    void errosDoPaleteSeguemOPaleteEscolhido() {
        DadosPaletes& paletes = dados->paletes;
        // The reply is for pallet 7 but carries a line of pallet 8: lines are filed under the
        // pallet they name. IDs 3 and 1 arrive in reverse, so the order in view comes from
        // sorting.
        paletes.preencheErrosPalete(*json(palete(7, 0, 0, {{7, 3}, {8, 2}, {7, 1}})));
        // These replies hold no error lines, and loading them must not wipe the lines stored
        // above.
        paletes.preenchePalete(*json(palete(7)));
        paletes.preenchePalete(*json(palete(8)));
        paletes.preenchePalete(*json(palete(0)));

        QVERIFY(paletes.escolhePalete(7));
        QCOMPARE(ids(paletes), (QList<int>{1, 3}));
        QVERIFY(paletes.escolhePalete(8));
        QCOMPARE(ids(paletes), (QList<int>{2}));
        QCOMPARE(paletes.paleteAtual()->codPalet, 8);
        // Choosing code 0 succeeds but leaves the lines of pallet 8 in view.
        QVERIFY(paletes.escolhePalete(0));
        QCOMPARE(ids(paletes), (QList<int>{2}));
        paletes.preenchePalete(*json(palete(7, 1, 1)));
        QCOMPARE(ids(paletes), (QList<int>{2}));

        // Removes the lines of pallet 8 alone, and the open view follows at once. Those of pallet
        // 7 stay, in ID order.
        paletes.limpaErrosPalete(8);
        QCOMPARE(ids(paletes), QList<int>{});
        QList<int> restantes;
        for (const DadosPaletes::ErroPalete& erro : paletes.erros())
            restantes << *erro.id;
        QCOMPARE(restantes, (QList<int>{1, 3}));
    }

    void carregaTransferencia_data() {
        QTest::addColumn<QByteArray>("etiquetas");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("validados");
        QTest::addColumn<QStringList>("verificados");
        QTest::addColumn<QList<QDate>>("datas");
        QTest::newRow("lista vazia") << QByteArray() << 0 << 0 << QStringList{} << QList<QDate>{};
        // Sent as 30, 10, 20 and expected as 10, 20, 30. An empty state reads as "Não", other
        // texts are kept, and only "Sim" counts as validated, hence 1 of 3. Day number 45000,
        // counted from 30 December 1899, is 15 March 2023; 0 and null give no date.
        QTest::newRow("sim, vazio e outro texto")
            << etiqueta(30, "Sim", "45000", "ana") + "," + etiqueta(10, "", "0") + "," +
                   etiqueta(20, "Parc", "null")
            << 3 << 1 << QStringList{QStringLiteral("Não"), QStringLiteral("Parc"), QStringLiteral("Sim")}
            << QList<QDate>{QDate(), QDate(), QDate(2023, 3, 15)};
        // The same kind of day number inside quotes is still read as a number: 45001 is the day
        // after 45000.
        QTest::newRow("data como texto")
            << etiqueta(5, "Sim", "\"45001\"") << 1 << 1 << QStringList{QStringLiteral("Sim")}
            << QList<QDate>{QDate(2023, 3, 16)};
        // Nulls after the last label are skipped and not counted, so the total is 1 and not 3.
        QTest::newRow("vagas nulas no fim da lista")
            << etiqueta(1, "", "0") + ",null,null" << 1 << 0 << QStringList{QStringLiteral("Não")}
            << QList<QDate>{QDate()};
    }

    void carregaTransferencia() {
        QFETCH(QByteArray, etiquetas);
        QFETCH(int, total);
        QFETCH(int, validados);
        QFETCH(QStringList, verificados);
        QFETCH(QList<QDate>, datas);
        dados->transferencia.carregaTransferencia(*json(transferencia(etiquetas)));

        const auto& cab = dados->transferencia.cabecalho();
        QVERIFY(cab);
        QCOMPARE(cab->codTransf, QStringLiteral("TR-9"));
        // The text is "10/12/2026", read day first: 10 December, not 12 October.
        QCOMPARE(cab->lancamento, QDate(2026, 12, 10));
        QCOMPARE(cab->qtdTransferencia, total);
        QCOMPARE(cab->qtdValidado, validados);

        QStringList lidos;
        QList<QDate> lidas;
        for (const DadosTransferencia::Etiqueta& etiqueta : dados->transferencia.etiquetas()) {
            lidos << etiqueta.verificado;
            lidas << etiqueta.dataVerificado;
        }
        QCOMPARE(lidos, verificados);
        QCOMPARE(lidas, datas);
    }

    // A server's dates and numbers read and show the same whatever the machine's locale.
    void regiaoDoProdutoEmQualquerMaquina_data() {
        QTest::addColumn<QLocale>("maquina");
        QTest::newRow("C") << QLocale::c();
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates);
    }

    void regiaoDoProdutoEmQualquerMaquina() {
        QFETCH(QLocale, maquina);
        // The old module goes first and the new one is built after the switch, because the
        // constructor is what replaces the machine's locale. Changing the default under a living
        // module would test the machine's locale instead.
        dados.reset();
        QLocale::setDefault(maquina);
        dados = std::make_unique<DadosDoColetor>();

        dados->transferencia.carregaTransferencia(
            *json(transferencia(etiqueta(1, "Sim", "46000"), "\"02/05/2024\"")));
        const QDate lancamento = dados->transferencia.cabecalho()->lancamento;
        // "02/05/2024" is a valid date either way round, so a month-first reading would not fail
        // but silently give 5 February.
        QCOMPARE(lancamento, QDate(2024, 5, 2));
        QCOMPARE(platform::convert::dateText(lancamento), QStringLiteral("02/05/2024"));
        const QAbstractItemModel* etiquetas = dados->transferencia.modeloDasEtiquetas();
        QCOMPARE(etiquetas->index(0, DadosTransferencia::ColunaDataVerificado).data().toString(),
                 QStringLiteral("09/12/2025"));

        QVERIFY(dados->paletes.escolhePalete(dados->paletes.preenchePalete(*json(palete(1, 1234.5)))));
        QCOMPARE(dados->paletes.textoDoPaleteAtual(DadosPaletes::ColunaPesoLiquido),
                 QStringLiteral("1.234,50"));
    }

    void segundaTransferenciaSubstituiAPrimeira() {
        dados->transferencia.carregaTransferencia(
            *json(transferencia(etiqueta(1, "Sim", "1") + "," + etiqueta(2, "", "0"))));
        // Both transfers have the code TR-9, so an equal code must not make the import merge them.
        // Merged, the totals would be 3 labels with 1 validated instead of 1 and 0.
        dados->transferencia.carregaTransferencia(*json(transferencia(etiqueta(3, "", "0"))));
        QCOMPARE(dados->transferencia.etiquetas().size(), 1);
        QCOMPARE(dados->transferencia.cabecalho()->codTransf, QStringLiteral("TR-9"));
        QCOMPARE(dados->transferencia.cabecalho()->qtdTransferencia, 1);
        QCOMPARE(dados->transferencia.cabecalho()->qtdValidado, 0);
    }

    // The faults lie in different places: the label list is absent, the header's date is no date,
    // a label's date is no number, and a movement number is no integer.
    void falhasNaImportacao_data() {
        QTest::addColumn<QByteArray>("corpo");
        QTest::newRow("sem a lista") << QByteArray(R"({"result":[{"fields":{"CodTransf":"1","Situacao":"",)"
                                                   R"("Lancamento":""}}]})");
        QTest::newRow("data ilegível") << transferencia(etiqueta(1, "", "0"), "\"ontem\"");
        QTest::newRow("data de verificação não numérica") << transferencia(etiqueta(1, "", "\"abc\""));
        QTest::newRow("código não inteiro")
            << transferencia(R"({"fields":{"CodTransf":"1","BNI_IDMOV":"x"}})");
    }

    void falhasNaImportacao() {
        QFETCH(QByteArray, corpo);
        // Accepts anything derived from std::exception, since what matters here is that the import
        // fails aloud and not which step reports it.
        QVERIFY_THROWS_EXCEPTION(std::exception, dados->transferencia.carregaTransferencia(*json(corpo)));
    }
};

QTEST_MAIN(TstDadosDoColetor)
#include "tst_dadosdocoletor.moc"
