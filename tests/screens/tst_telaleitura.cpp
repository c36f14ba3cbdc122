// The scanning-screen base: its focus timer puts the focus back in the box the scanner types into, and
// leaves it alone when no box waits for a scan or the operator put it on a button or a list; "Voltar"
// stops it. The bar's actions are pressed by their keys, Enter presses the focused button and never one
// when a scan ends in the box, and a read typed while a button or list has the focus reaches the box.
// A read refused on the handheld is told on the status line, in red, with its sound; a screen that tracks
// its own reads tells none of its flow's.
#include "acompanhamentoleituras.h"
#include "aparencia.h"
#include "grid.h"
#include "soundrecorder.h"
#include "stampedkeys.h"
#include "telaleitura.h"
#include "telateste.h"
#include "testhome.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

// Two scan boxes, the test choosing which one waits for the scanner, a button the operator may tap, a list,
// and two actions in the bar.
class TelaDeTeste : public TelaLeitura {
public:
    explicit TelaDeTeste(AcompanhamentoLeituras& doFluxo)
        : TelaLeitura(QStringLiteral("Teste"), doFluxo, nullptr) {
        montar();
    }
    TelaDeTeste()
        : TelaLeitura(QStringLiteral("Teste"), nullptr) {
        montar();
    }

    using TelaLeitura::recusar;

    QLineEdit* primeira = nullptr;
    QLineEdit* segunda = nullptr;
    QPushButton* botao = nullptr;
    platform::Grid* lista = nullptr;
    QPushButton* atualizar = nullptr;
    QPushButton* remover = nullptr;
    QLineEdit* emUso = nullptr;
    int tiques = 0;
    QStringList lidas; // what the first box received, read by read

private:
    void montar() {
        primeira = new QLineEdit(corpo());
        segunda = new QLineEdit(corpo());
        botao = new QPushButton(QStringLiteral("Outra coisa"), corpo());
        darTecla(botao, QStringLiteral("Outra coisa"), Qt::Key_F3);
        lista = new platform::Grid(corpo());
        auto* linhas = new QStandardItemModel(3, 1, lista);
        for (int i = 0; i < 3; ++i)
            linhas->setItem(i, new QStandardItem(QStringLiteral("7000%1").arg(i)));
        lista->setModel(linhas);
        lista->selectSourceRow(0);
        atualizar = adicionarAcao(QStringLiteral("btnAtualizar"), QStringLiteral("Atualizar"), Qt::Key_F1);
        remover = adicionarAcao(QStringLiteral("btnRemover"), QStringLiteral("Remover"), Qt::Key_F2);
        auto* layout = new QVBoxLayout(corpo());
        layout->addWidget(primeira);
        layout->addWidget(segunda);
        layout->addWidget(botao);
        layout->addWidget(lista);
        layout->addWidget(criarLinhaDeStatus(corpo()));
        emUso = primeira;
        connect(primeira, &QLineEdit::returnPressed, this, [this] {
            lidas << primeira->text();
            primeira->clear();
        });
    }
    QLineEdit* caixaDeLeitura() const override { return emUso; }
    void aoTiqueDoFoco() override { ++tiques; }
};

QLabel* status(QWidget& tela) {
    return filho<QLabel>(tela, "lblStatus");
}

} // namespace

class TstTelaLeitura : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::TestHome> home;

private slots:
    void init() { home = std::make_unique<testsupport::TestHome>(); }
    void cleanup() { home.reset(); }

    void focoVoltaParaACaixaDeLeitura() {
        AcompanhamentoLeituras doFluxo;
        TelaDeTeste tela(doFluxo);
        mostrar(tela);
        auto* timer = filho<QTimer>(tela, "timerFoco");
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), TelaLeitura::IntervaloFoco);

        // From a box that is not the scan box (a box that closed left it there), back to the scan box.
        tela.segunda->setFocus();
        tique(tela);
        QVERIFY(tela.primeira->hasFocus());
        QCOMPARE(tela.tiques, 1);

        tela.emUso = tela.segunda;
        tique(tela);
        QVERIFY(tela.segunda->hasFocus());

        // A button or a list the operator moved to (a tap, Tab) keeps the focus: its keys work it.
        for (QWidget* escolhido : {static_cast<QWidget*>(tela.botao), static_cast<QWidget*>(tela.lista),
                                   static_cast<QWidget*>(tela.atualizar)}) {
            escolhido->setFocus();
            tique(tela);
            QVERIFY2(escolhido->hasFocus(), qPrintable(escolhido->objectName()));
        }

        // No box waits for a scan (the operator types elsewhere), or the one that waits cannot take the
        // focus: the focus stays where the operator put it.
        tela.primeira->setFocus();
        tela.emUso = nullptr;
        tique(tela);
        QVERIFY(tela.primeira->hasFocus());
        tela.segunda->setFocus();
        tela.emUso = tela.primeira;
        tela.primeira->setEnabled(false);
        tique(tela);
        QVERIFY(tela.segunda->hasFocus());
        QCOMPARE(tela.tiques, 7);

        filho<QPushButton>(tela, "btnVoltar")->click();
        QVERIFY(!timer->isActive());
        QVERIFY(!tela.isVisible());
        QCOMPARE(tela.result(), int(QDialog::Rejected));
    }

    // Each action's key presses its button, from anywhere on the screen, the scan box included; a key of a
    // button not shown presses nothing. The key shows on the button; its accessible name is the caption.
    void teclasPressionamSeusBotoes_data() {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QString>("botao");
        QTest::addColumn<bool>("escondido");
        QTest::newRow("F1 Atualizar") << int(Qt::Key_F1) << "btnAtualizar" << false;
        QTest::newRow("F2 Remover") << int(Qt::Key_F2) << "btnRemover" << false;
        QTest::newRow("F3, a button in the body") << int(Qt::Key_F3) << "botao" << false;
        QTest::newRow("F2, Remover hidden") << int(Qt::Key_F2) << "btnRemover" << true;
    }
    void teclasPressionamSeusBotoes() {
        QFETCH(int, tecla);
        QFETCH(QString, botao);
        QFETCH(bool, escondido);
        TelaDeTeste tela;
        tela.botao->setObjectName(QStringLiteral("botao"));
        mostrar(tela);
        QList<QPushButton*> botoes{tela.atualizar, tela.remover, tela.botao};
        QList<std::shared_ptr<QSignalSpy>> cliques;
        for (QPushButton* b : botoes)
            cliques << std::make_shared<QSignalSpy>(b, &QPushButton::clicked);
        auto* alvo = filho<QPushButton>(tela, qPrintable(botao));
        alvo->setVisible(!escondido);
        tela.primeira->setFocus();

        QTest::keyClick(tela.primeira, Qt::Key(tecla));
        for (int i = 0; i < botoes.size(); ++i)
            QCOMPARE(cliques[i]->count(), botoes[i] == alvo && !escondido ? 1 : 0);
        QVERIFY(tela.isVisible());
        if (!escondido) {
            const QString nomeDaTecla = QKeySequence(tecla).toString(QKeySequence::NativeText);
            QVERIFY2(alvo->text().startsWith(nomeDaTecla), qPrintable(alvo->text()));
            QVERIFY(alvo->text().endsWith(alvo->accessibleName()));
            QCOMPARE(alvo->accessibleName(),
                     botao == "botao" ? QStringLiteral("Outra coisa") : alvo->objectName().mid(3));
        }
    }

    // Enter presses the button that has the focus; the Enter that ends a scan in the box presses none.
    // Escape is "Voltar", shown on it.
    void enterPressionaOBotaoComFoco() {
        TelaDeTeste tela;
        mostrar(tela);
        QSignalSpy atualizou(tela.atualizar, &QPushButton::clicked);
        QSignalSpy outra(tela.botao, &QPushButton::clicked);

        tela.atualizar->setFocus();
        QTest::keyClick(tela.atualizar, Qt::Key_Return);
        QCOMPARE(atualizou.count(), 1);

        tela.primeira->setFocus();
        ler(tela.primeira, QStringLiteral("78912340001"));
        QCOMPARE(tela.lidas, QStringList{"78912340001"});
        QCOMPARE(atualizou.count(), 1);
        QCOMPARE(outra.count(), 0);
        QVERIFY(tela.isVisible());

        auto* voltar = filho<QPushButton>(tela, "btnVoltar");
        QCOMPARE(voltar->accessibleName(), QStringLiteral("Voltar"));
        QVERIFY(voltar->text().startsWith(QKeySequence(Qt::Key_Escape).toString(QKeySequence::NativeText)));
        QTest::keyClick(tela.primeira, Qt::Key_Escape);
        QVERIFY(!tela.isVisible());
    }

    // The scanner types into whatever has the focus: a read typed while a button or the list has it goes
    // to the scan box whole, and neither presses the button nor moves the list. A person's Enter a moment
    // later still presses the button.
    void leituraComFocoNoBotaoVaiParaACaixa_data() {
        QTest::addColumn<QString>("foco");
        QTest::newRow("a button") << "botao";
        QTest::newRow("a bar's button") << "btnAtualizar";
        QTest::newRow("the list") << "lista";
    }
    void leituraComFocoNoBotaoVaiParaACaixa() {
        QFETCH(QString, foco);
        TelaDeTeste tela;
        tela.botao->setObjectName(QStringLiteral("botao"));
        tela.lista->setObjectName(QStringLiteral("lista"));
        mostrar(tela);
        QSignalSpy outra(tela.botao, &QPushButton::clicked);
        QSignalSpy atualizou(tela.atualizar, &QPushButton::clicked);
        QWidget* comFoco = filho<QWidget>(tela, qPrintable(foco));
        comFoco->setFocus();
        testsupport::StampedKeys teclado;

        const int fim = teclado.scan(&tela, QStringLiteral("70002"), 0);
        QCOMPARE(tela.lidas, QStringList{"70002"});
        QVERIFY(tela.primeira->hasFocus());
        QCOMPARE(outra.count() + atualizou.count(), 0);
        QCOMPARE(tela.lista->selectedSourceRow(), 0);

        comFoco->setFocus();
        teclado.personsEnter(&tela, fim + 2000);
        QCOMPARE(outra.count() + atualizou.count(), foco == "lista" ? 0 : 1);
        QCOMPARE(tela.lidas, QStringList{"70002"});
    }

    void recusaNoColetorEContadaNaTelaDaLeitura() {
        testsupport::SoundRecorder sons;
        AcompanhamentoLeituras doFluxo;
        TelaDeTeste doFluxoNaTela(doFluxo);
        TelaDeTeste propria;
        doFluxoNaTela.show();
        propria.show();

        propria.recusar(QStringLiteral("Etiqueta curta"));
        QCOMPARE(status(propria)->text(), QStringLiteral("Etiqueta curta"));
        QVERIFY(status(propria)->isVisible());
        QCOMPARE(status(propria)->palette().color(QPalette::Window), Cor::FaixaVermelha);
        QCOMPARE(sons.played(), QList<platform::Sound>{platform::Sound::Refused});
        QVERIFY(status(doFluxoNaTela)->isHidden());
        QCOMPARE(doFluxo.ultimoDesfecho(), AcompanhamentoLeituras::Desfecho::Nenhum);

        doFluxoNaTela.recusar(QStringLiteral("Palete cheio"));
        QCOMPARE(doFluxo.ultimoDesfecho(), AcompanhamentoLeituras::Desfecho::Recusada);
        QCOMPARE(status(doFluxoNaTela)->text(), QStringLiteral("Palete cheio"));
        QCOMPARE(status(propria)->text(), QStringLiteral("Etiqueta curta"));
    }
};

QTEST_MAIN(TstTelaLeitura)
#include "tst_telaleitura.moc"
