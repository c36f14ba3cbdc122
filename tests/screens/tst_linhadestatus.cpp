// The status line under a scan box: a new outcome or count is painted where the line is, and the screen
// is laid out again only when the line needs another height (a message that wraps onto another line, the
// waiting count shown or gone), never for a text of the same size; no text widens the screen.
#include "acompanhamentoleituras.h"
#include "linhadestatus.h"
#include "telateste.h"

#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace {

using Desfecho = AcompanhamentoLeituras::Desfecho;

// A screen's body: a scan box, the line, a grid below it; counts how often it is laid out.
class Corpo : public QWidget {
public:
    explicit Corpo(AcompanhamentoLeituras& acompanhamento) {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLineEdit(this));
        linha = new LinhaDeStatus(acompanhamento, this);
        layout->addWidget(linha);
        grade = new QTableView(this);
        layout->addWidget(grade, 1);
        setGeometry(0, 0, 240, 300);
    }
    // Lets every posted layout request run, and tells how many reached the body. A request posted while
    // others run waits for the next round: one round per level from a label up to the body.
    int arranjos() {
        for (int nivel = 0; nivel < 3; ++nivel)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return std::exchange(m_arranjos, 0);
    }

    LinhaDeStatus* linha;
    QTableView* grade;

protected:
    bool event(QEvent* evento) override {
        if (evento->type() == QEvent::LayoutRequest)
            ++m_arranjos;
        return QWidget::event(evento);
    }

private:
    int m_arranjos = 0;
};

} // namespace

class TstLinhaDeStatus : public QObject {
    Q_OBJECT

private slots:
    void soOQueMudaDeAlturaArrumaATela() {
        AcompanhamentoLeituras acompanhamento;
        Corpo corpo(acompanhamento);
        mostrar(corpo);
        auto* status = filho<QLabel>(corpo, "lblStatus");
        auto* pendentes = filho<QLabel>(corpo, "lblPendentes");
        acompanhamento.leituraEnviada();
        acompanhamento.leituraEnviada();
        acompanhamento.informa(Desfecho::Aceita, QStringLiteral("Etiqueta 100001: validada."));
        corpo.arranjos();
        const QRect gradeAntes = corpo.grade->geometry();

        // Texts of the same size, in another colour: painted, not laid out.
        acompanhamento.leituraEnviada();
        acompanhamento.informa(Desfecho::Recusada, QStringLiteral("Etiqueta 100002: recusada"));
        QCOMPARE(corpo.arranjos(), 0);
        QCOMPARE(status->text(), QStringLiteral("Etiqueta 100002: recusada"));
        QCOMPARE(pendentes->text(), QStringLiteral("3 leituras aguardando resposta"));
        QCOMPARE(corpo.grade->geometry(), gradeAntes);

        // A message that wraps onto more lines pushes the grid down, with every text whole.
        acompanhamento.informa(
            Desfecho::Recusada,
            QStringLiteral("Etiqueta 100003: a transferência não tem essa etiqueta, ou ela "
                           "já foi validada por outro operador."));
        QVERIFY(corpo.arranjos() > 0);
        QVERIFY(corpo.grade->y() > gradeAntes.y());
        QVERIFY(status->height() >= status->heightForWidth(status->width()));
        QCOMPARE(pendentes->y(), status->geometry().bottom() + 1);
        QCOMPARE(corpo.linha->height(), status->height() + pendentes->height());

        // Nothing waiting: the count goes, and so does its line.
        for (int i = 0; i < 3; ++i)
            acompanhamento.leituraRespondida();
        QVERIFY(corpo.arranjos() > 0);
        QVERIFY(pendentes->isHidden());
        QCOMPARE(corpo.linha->height(), status->height());

        // A count longer than the line wraps within it, whole: the screen never grows wider.
        acompanhamento.mudaMotivoDaGuarda(AcompanhamentoLeituras::Guarda::Certificado);
        for (int i = 0; i < 111; ++i) {
            acompanhamento.leituraEnviada();
            acompanhamento.leituraGuardada(false);
        }
        corpo.arranjos();
        QCOMPARE(pendentes->text(), QStringLiteral("Certificado recusado — 111 leituras aguardando"));
        QVERIFY(pendentes->fontMetrics().horizontalAdvance(pendentes->text()) > corpo.linha->width());
        QCOMPARE(corpo.width(), 240);
        QCOMPARE(pendentes->width(), corpo.linha->width());
        QVERIFY(pendentes->height() >= 2 * pendentes->fontMetrics().lineSpacing());
    }
};

QTEST_MAIN(TstLinhaDeStatus)
#include "tst_linhadestatus.moc"
