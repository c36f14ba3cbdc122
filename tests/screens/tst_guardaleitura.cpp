// The repeated-scan guard of a scanning screen, and how the status line shows what it drops: a double
// trigger is dropped and told once, in amber, with its own sound; each screen has its own memory.
#include "acompanhamentoleituras.h"
#include "aparencia.h"
#include "guardaleitura.h"
#include "linhadestatus.h"
#include "soundrecorder.h"
#include "telateste.h"
#include "testhome.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

using Desfecho = AcompanhamentoLeituras::Desfecho;

namespace {

const QString Esquece = QStringLiteral("<esquece>");

} // namespace

class TstGuardaLeitura : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::TestHome> home;

private slots:
    void init() { home = std::make_unique<testsupport::TestHome>(); }
    void cleanup() { home.reset(); }

    void leituras_data() {
        QTest::addColumn<QStringList>("leituras"); // esquece: the screen's order, pallet or document changes
        QTest::addColumn<QList<bool>>("novas");
        const QString a = QStringLiteral("40000021");
        const QString b = QStringLiteral("40000022");
        QTest::newRow("A A: o disparo duplo") << QStringList{a, a} << QList<bool>{true, false};
        QTest::newRow("A A A") << QStringList{a, a, a} << QList<bool>{true, false, false};
        QTest::newRow("A B A") << QStringList{a, b, a} << QList<bool>{true, true, true};
        QTest::newRow("A, outro pedido, A") << QStringList{a, Esquece, a} << QList<bool>{true, true};
        QTest::newRow("A vazia A") << QStringList{a, QString(), a} << QList<bool>{true, true, true};
        QTest::newRow("brancos não se repetem") << QStringList{"  ", "  "} << QList<bool>{true, true};
        QTest::newRow("maiúsculas contam") << QStringList{"ab1", "AB1"} << QList<bool>{true, true};
    }

    void leituras() {
        QFETCH(QStringList, leituras);
        QFETCH(QList<bool>, novas);
        testsupport::SoundRecorder sons;
        AcompanhamentoLeituras acompanhamento;
        QSignalSpy informados(&acompanhamento, &AcompanhamentoLeituras::informado);
        GuardaLeitura guarda(acompanhamento);
        QLineEdit caixa;
        QList<bool> vistas;
        QStringList repetidas;
        for (const QString& leitura : leituras) {
            if (leitura == Esquece) {
                guarda.esquece();
                continue;
            }
            caixa.setText(leitura);
            const bool nova = guarda.leituraNova(&caixa);
            vistas << nova;
            // A new read stays in the box for the screen to take; a repeat leaves it empty.
            QCOMPARE(caixa.text(), nova ? leitura : QString());
            if (!nova)
                repetidas << leitura;
        }
        QCOMPARE(vistas, novas);
        QCOMPARE(informados.size(), repetidas.size());
        QCOMPARE(sons.played(), QList<platform::Sound>(repetidas.size(), platform::Sound::Repeated));
        for (int i = 0; i < repetidas.size(); ++i) {
            QCOMPARE(informados.at(i).at(0).toString(), repetidas.at(i));
            QCOMPARE(informados.at(i).at(1).value<Desfecho>(), Desfecho::Repetida);
        }
        if (!repetidas.isEmpty())
            QCOMPARE(acompanhamento.ultimaMensagem(),
                     QStringLiteral("Leitura repetida: ") + repetidas.last());
    }

    // One screen's reads are not another's: a code accepted on one is new on the next.
    void cadaTelaTemSuaMemoria() {
        AcompanhamentoLeituras acompanhamento;
        GuardaLeitura umaTela(acompanhamento);
        GuardaLeitura outraTela(acompanhamento);
        QLineEdit caixa;
        caixa.setText(QStringLiteral("123456"));
        QVERIFY(umaTela.leituraNova(&caixa));
        QVERIFY(outraTela.leituraNova(&caixa));
        QVERIFY(!umaTela.leituraNova(&caixa));
    }

    // The banner tells a repeat in amber, until the next outcome takes its place in its own colour.
    void linhaMostraARepeticao() {
        usarAparenciaDoPrograma();
        AcompanhamentoLeituras acompanhamento;
        QWidget tela;
        tela.resize(240, 80);
        auto* linha = new LinhaDeStatus(acompanhamento, &tela);
        linha->resize(236, 76);
        tela.show();
        auto* status = linha->findChild<QLabel*>(QStringLiteral("lblStatus"));
        const QString texto = QStringLiteral("Leitura repetida: 078912340000000017");

        acompanhamento.informa(Desfecho::Repetida, texto, QStringLiteral("078912340000000017"));
        QVERIFY(status->isVisible());
        QCOMPARE(status->text(), texto);
        QCOMPARE(status->palette().color(QPalette::Window), Cor::FaixaAmbar);
        guardarImagem(tela, QStringLiteral("linha-repetida"));

        acompanhamento.informa(Desfecho::Aceita, QStringLiteral("Etiqueta 1: carregada."));
        QVERIFY(status->isVisible());
        QCOMPARE(status->palette().color(QPalette::Window), Cor::FaixaVerde);
    }
};

QTEST_MAIN(TstGuardaLeitura)
#include "tst_guardaleitura.moc"
