// The pallet records: code normalising, the tare text, the reply loaders and the server operations.
#include "config.h"
#include "dadosdocoletor.h"
#include "dialogrecorder.h"
#include "fakeserver.h"
#include "jsonfixture.h"
#include "jsonreply.h"
#include "testhome.h"
#include "textosdomodelo.h"

#include <QTest>

#include <memory>

using testsupport::json;

namespace {

// The error lines go into FItems as they stand, so erros has to be output of erro() joined by
// commas. QTD_ERROS is not counted from them: a caller passing three lines must also pass 3.
QByteArray palete(int codigo, const char* transferencia, int volumes = 3, const QByteArray& erros = {},
                  int quantidadeErros = 0) {
    // The respostaIncompletaNaoGravaMeiaLinha test cuts keys out of this text by exact match, so
    // the spacing and the comma after each key matter to it.
    return QStringLiteral(
               R"({"result":[{"fields":{"PAL_CODIGO":%1,"PAL_ITEM_CODIGO":"1001","PAL_ITEM_DESCRICAO":"CAIXA",)"
               R"("PAL_PESO_LIQUIDO":1234.5,"PAL_PESO_BRUTO":1300,"PAL_PESO_TARA":20,"PAL_PESO_TOTAL":1320,)"
               R"("PAL_VOLUMES":%2,"TAMANHO_MAXIMO":10,"PAL_SSCC":"078912340000000017",)"
               R"("PAL_TRANSFERENCIA":"%3","QTD_ERROS":%4,"FERROS":{"fields":{"FItems":[%5]}}}}]})")
        .arg(codigo)
        .arg(volumes)
        .arg(QLatin1String(transferencia))
        .arg(quantidadeErros)
        .arg(QString::fromUtf8(erros))
        .toUtf8();
}

// ERR_PAL_CODIGO comes from palete and is independent of the PAL_CODIGO of the reply around it.
// obs is put in first and unescaped: a quote would break the JSON, and a "%2" in it would be
// filled by the next arg().
QByteArray erro(int palete, int id, const char* obs) {
    return QStringLiteral(
               R"({"fields":{"R_CODIGO":7,"R_DESC_ITEM":"X","R_QTDE":1,"R_OBS":"%1","ERR_PAL_CODIGO":%2,"R_ID":%3}})")
        .arg(QLatin1String(obs))
        .arg(palete)
        .arg(id)
        .toUtf8();
}

} // namespace

class TstPaletes : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::TestHome> home;
    // Declared after home, so it is also destroyed before it when the test object goes; cleanup()
    // keeps the same order.
    std::unique_ptr<DadosDoColetor> dados;

private slots:
    // Qt Test calls this before each test function and each data row, so no pallet or error line
    // carries over from one case to the next.
    void init() {
        home = std::make_unique<testsupport::TestHome>();
        dados = std::make_unique<DadosDoColetor>();
        dados->permissoes.usuario = QStringLiteral("op");
    }
    void cleanup() {
        dados.reset();
        home.reset();
    }

    void normalizaBusca_data() {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("enviado"); // "-": nothing is sent
        QTest::addColumn<QString>("tipoEnviado");
        const QString sscc = QStringLiteral("078912340000000017");
        // Blanks go first, which leaves 20 characters, then the leading "00". The remaining 18
        // start with "0", and that makes the type "P".
        QTest::newRow("brancos, 00 e SSCC") << QStringLiteral("  00") + sscc + QStringLiteral(" ")
                                            << QString() << sscc << QStringLiteral("P");
        QTest::newRow("(00) e SSCC") << QStringLiteral("(00)") + sscc << QString() << sscc
                                     << QStringLiteral("P");
        // Twenty characters alone do not cause a cut: without a leading "00" the code is sent
        // whole.
        QTest::newRow("20 começando 12") << QStringLiteral("12345678901234567890") << QString()
                                         << QStringLiteral("12345678901234567890") << QStringLiteral("I");
        // The "00" is dropped here as well, although 17 characters remain. That is not the length
        // of an SSCC, so the type is "I".
        QTest::newRow("19 começando 00") << QStringLiteral("0012345678901234567") << QString()
                                         << QStringLiteral("12345678901234567") << QStringLiteral("I");
        // The "(00)" row above is accepted with 22 characters and this one is refused with 25; the
        // rows do not pin down the exact limit between them.
        QTest::newRow("25: nada") << QString(25, QLatin1Char('1')) << QString() << QStringLiteral("-")
                                  << QString();
        // The right length is not enough for "P"; the code must also start with "0".
        QTest::newRow("18 começando 1") << QStringLiteral("178912340000000017") << QString()
                                        << QStringLiteral("178912340000000017") << QStringLiteral("I");
        QTest::newRow("10 caracteres") << QStringLiteral("4000000012") << QString()
                                       << QStringLiteral("4000000012") << QStringLiteral("I");
        // The same code with an empty type would give "P". A type passed in wins over the one
        // derived from the code.
        QTest::newRow("tipo dado nunca muda") << sscc << QStringLiteral("I") << sscc << QStringLiteral("I");
    }

    void normalizaBusca() {
        QFETCH(QString, codigo);
        QFETCH(QString, tipo);
        QFETCH(QString, enviado);
        QFETCH(QString, tipoEnviado);
        const auto busca = DadosPaletes::normalizaBusca(codigo, tipo);
        if (enviado == QLatin1String("-")) {
            QVERIFY(!busca);
            return;
        }
        // QVERIFY leaves the function on failure, so the two comparisons below read the result
        // only when it holds a value.
        QVERIFY(busca);
        QCOMPARE(busca->codigo, enviado);
        QCOMPARE(busca->tipo, tipoEnviado);
    }

    void textoDaTara_data() {
        QTest::addColumn<double>("tara");
        QTest::addColumn<QString>("texto");
        QTest::newRow("12.5") << 12.5 << QStringLiteral("12.5");
        QTest::newRow("0") << 0.0 << QStringLiteral("0");
        // At most three decimals are kept, rounded, and trailing zeros are cut: 3.14159 gives
        // "3.142", while 12.5 stays "12.5" and not "12.500".
        QTest::newRow("3.14159") << 3.14159 << QStringLiteral("3.142");
        // The nearest double lies just under 1.0005, so it rounds down to 1.000 and loses its
        // zeros.
        QTest::newRow("1.0005 fica abaixo da metade") << 1.0005 << QStringLiteral("1");
        // Cutting zeros must stop at the decimal point, or 10 would become "1".
        QTest::newRow("10") << 10.0 << QStringLiteral("10");
        QTest::newRow("7.25") << 7.25 << QStringLiteral("7.25");
    }

    void textoDaTara() {
        QFETCH(double, tara);
        QFETCH(QString, texto);
        QCOMPARE(DadosPaletes::textoDaTara(tara), texto);
    }

    void mesmoPaleteDuasVezesUmaLinha() {
        DadosPaletes& p = dados->paletes;
        QVERIFY(p.escolhePalete(p.preenchePalete(*json(palete(5, "S", 3)))));
        // The code is the key: a second reply for pallet 5 overwrites its row, and the pallet
        // stays chosen. "N" turns the status "Ativo" set by "S" into "Finalizado".
        p.preenchePalete(*json(palete(5, "N", 4)));
        QCOMPARE(p.paletes().size(), 1);
        QCOMPARE(p.paleteAtual()->volumes, 4);
        QCOMPARE(p.statusAtual(), QStringLiteral("Finalizado"));
        QCOMPARE(p.textoDoPaleteAtual(DadosPaletes::ColunaPesoLiquido), QStringLiteral("1.234,50"));
        // Any other value keeps the known status; a new row stays without one.
        p.preenchePalete(*json(palete(5, "X")));
        QCOMPARE(p.statusAtual(), QStringLiteral("Finalizado"));
        // Pallet 6 has no earlier status to keep, so an unknown "X" leaves it empty.
        QVERIFY(p.escolhePalete(p.preenchePalete(*json(palete(6, "X")))));
        QCOMPARE(p.statusAtual(), QString());
    }

    // A reply lacking a value leaves no half-written row behind.
    void respostaIncompletaNaoGravaMeiaLinha() {
        DadosPaletes& p = dados->paletes;
        QVERIFY(p.escolhePalete(p.preenchePalete(*json(palete(5, "S", 3)))));
        // Both the "N" and the 9 differ from what is stored, so a write made before the missing
        // value is noticed would show up in the checks below.
        QByteArray semVolumes = palete(5, "N", 9);
        semVolumes.replace("\"PAL_VOLUMES\":9,", "");
        QVERIFY_THROWS_EXCEPTION(platform::JsonError, p.preenchePalete(*json(semVolumes)));
        QCOMPARE(p.paletes().size(), 1);
        QCOMPARE(p.paleteAtual()->volumes, 3);
        QCOMPARE(p.statusAtual(), QStringLiteral("Ativo"));
        // The same rule for a code not yet known: the failed load must not add a row, so the count
        // stays at 1.
        QByteArray novo = palete(8, "S");
        novo.replace("\"PAL_SSCC\":\"078912340000000017\",", "");
        QVERIFY_THROWS_EXCEPTION(platform::JsonError, p.preenchePalete(*json(novo)));
        QCOMPARE(p.paletes().size(), 1);
    }

    // Error lines go to the pallet each names; those in view stay the chosen pallet's, newest last.
    void linhasDeErroPorPalete() {
        DadosPaletes& p = dados->paletes;
        QVERIFY(p.escolhePalete(p.preenchePalete(*json(palete(7, "S")))));
        QVERIFY(p.preencheErrosPalete(*json(palete(7, "S"))).isEmpty());
        // The lines arrive with R_ID 3, 1, 2 and come back as 1, 2, 3: the order follows R_ID, not
        // the place in the reply.
        QCOMPARE(p.preencheErrosPalete(*json(
                     palete(7, "S", 3, erro(7, 3, "c") + "," + erro(7, 1, "a") + "," + erro(7, 2, "b"), 3))),
                 (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
        // Loading returns the code but does not choose the pallet; only escolhePalete() does that,
        // so 7 is still the chosen one further down.
        QCOMPARE(p.preenchePalete(*json(palete(8, "S"))), 8);
        QCOMPARE(p.preencheErrosPalete(*json(palete(8, "S", 3, erro(8, 4, "d"), 1))),
                 QStringList{QStringLiteral("d")});
        QCOMPARE(p.codPaleteAtual(), 7);
        QCOMPARE(p.paleteAtual()->codPalet, 7);
        QCOMPARE(textosDaColuna(*p.errosEmVista()),
                 (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));

        // Clearing a pallet that is not in view must leave the three lines of pallet 7 alone. It
        // also removes "d", which is why pallet 8 shows no lines once chosen.
        p.limpaErrosPalete(8);
        QCOMPARE(p.errosEmVista()->rowCount(), 3);
        p.limpaErrosPalete(7);
        QCOMPARE(p.errosEmVista()->rowCount(), 0);
        QVERIFY(p.escolhePalete(8));
        QCOMPARE(p.errosEmVista()->rowCount(), 0);
        QVERIFY(!p.escolhePalete(9)); // no such row: the chosen pallet stays
        QCOMPARE(p.codPaleteAtual(), 8);
    }
};

// Runs without a GUI application, so tests that need widgets cannot be added here.
QTEST_GUILESS_MAIN(TstPaletes)
#include "tst_paletes.moc"
