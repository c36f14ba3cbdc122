// The scanning-screen base: its focus timer puts the focus back in the box the scanner types into and
// leaves it alone when no box waits for a scan; "Voltar" stops it. A read refused on the handheld is told
// on the status line, in red, with its sound; a screen that tracks its own reads tells none of its flow's.
#include "acompanhamentoleituras.h"
#include "aparencia.h"
#include "soundrecorder.h"
#include "telaleitura.h"
#include "telateste.h"
#include "testhome.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Two scan boxes, the test choosing which one waits for the scanner, and a button the operator may tap.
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
    QLineEdit* emUso = nullptr;
    int tiques = 0;

private:
    void montar() {
        primeira = new QLineEdit(corpo());
        segunda = new QLineEdit(corpo());
        botao = new QPushButton(QStringLiteral("Outra coisa"), corpo());
        auto* layout = new QVBoxLayout(corpo());
        layout->addWidget(primeira);
        layout->addWidget(segunda);
        layout->addWidget(botao);
        layout->addWidget(criarLinhaDeStatus(corpo()));
        emUso = primeira;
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

        tela.botao->setFocus();
        tique(tela);
        QVERIFY(tela.primeira->hasFocus());
        QCOMPARE(tela.tiques, 1);

        tela.emUso = tela.segunda;
        tique(tela);
        QVERIFY(tela.segunda->hasFocus());

        // No box waits for a scan (the operator types elsewhere), or the one that waits cannot take the
        // focus: the focus stays where the operator put it.
        tela.botao->setFocus();
        tela.emUso = nullptr;
        tique(tela);
        QVERIFY(tela.botao->hasFocus());
        tela.emUso = tela.primeira;
        tela.primeira->setEnabled(false);
        tique(tela);
        QVERIFY(tela.botao->hasFocus());
        QCOMPARE(tela.tiques, 4);

        filho<QPushButton>(tela, "btnVoltar")->click();
        QVERIFY(!timer->isActive());
        QVERIFY(!tela.isVisible());
        QCOMPARE(tela.result(), int(QDialog::Rejected));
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
