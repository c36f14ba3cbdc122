// The status line under a scan box: the outcome in a banner read at arm's length, in its outcome's
// colour; a new outcome or count is painted where the line is, and the screen is laid out again only when
// the line needs another height (a message that wraps onto another line, the waiting count shown or gone),
// never for a text of the same size; no text widens the screen.
#include "acompanhamentoleituras.h"
#include "aparencia.h"
#include "linhadestatus.h"
#include "telateste.h"

#include <QFontInfo>

#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using Desfecho = AcompanhamentoLeituras::Desfecho;

// A screen's body on the screen's colour: a scan box, the line, a grid below it; counts how often it is
// laid out.
class Corpo : public QWidget {
public:
    explicit Corpo(AcompanhamentoLeituras& acompanhamento, int linhas = LinhaDeStatus::LinhasDaFaixa,
                   LinhaDeStatus::Ordem ordem = LinhaDeStatus::Ordem::EtiquetaPrimeiro) {
        pintarFundo(this, Cor::FundoTela);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLineEdit(this));
        linha = new LinhaDeStatus(acompanhamento, this, linhas, ordem);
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

Q_DECLARE_METATYPE(LinhaDeStatus::Ordem)

class TstLinhaDeStatus : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { usarAparenciaDoPrograma(); }

    // Each outcome in large bold white text on its own solid colour, as painted; the waiting count under
    // it in black, or in red while the network is down; every text at a contrast read at arm's length.
    void faixaDeCadaDesfecho_data() {
        QTest::addColumn<Desfecho>("desfecho");
        QTest::addColumn<QColor>("fundo");
        QTest::addColumn<bool>("semConexao");
        QTest::newRow("aceita") << Desfecho::Aceita << Cor::FaixaVerde << false;
        QTest::newRow("recusada") << Desfecho::Recusada << Cor::FaixaVermelha << false;
        QTest::newRow("falhou, sem conexão") << Desfecho::Falhou << Cor::FaixaVermelha << true;
        QTest::newRow("repetida") << Desfecho::Repetida << Cor::FaixaAmbar << false;
        QTest::newRow("reenviada, sem conexão") << Desfecho::Reenviada << Cor::FaixaAmbar << true;
    }

    void faixaDeCadaDesfecho() {
        QFETCH(Desfecho, desfecho);
        QFETCH(QColor, fundo);
        QFETCH(bool, semConexao);
        AcompanhamentoLeituras acompanhamento;
        Corpo corpo(acompanhamento);
        mostrar(corpo);
        acompanhamento.leituraEnviada();
        if (semConexao)
            acompanhamento.leituraGuardada(true);
        acompanhamento.informaEtiqueta(desfecho, QStringLiteral("100001"), QStringLiteral("motivo"));
        corpo.arranjos();

        auto* status = filho<QLabel>(corpo, "lblStatus");
        QVERIFY(status->isVisible());
        QVERIFY(QFontInfo(status->font()).bold());
        QVERIFY(QFontInfo(status->font()).pixelSize() >= 20);
        QCOMPARE(status->palette().color(QPalette::Window), fundo);
        // What is painted: the banner's own colour around its text, the screen's beside it.
        const QImage imagem = corpo.grab().toImage();
        QCOMPARE(imagem.pixelColor(status->mapTo(&corpo, QPoint(1, 1))), fundo);
        QCOMPARE(imagem.pixelColor(1, 1), Cor::FundoTela);
        // Reads kept for want of the server are told at once; others once they have waited a moment.
        auto* pendentes = filho<QLabel>(corpo, "lblPendentes");
        QCOMPARE(pendentes->isVisible(), semConexao);
        QTRY_VERIFY(pendentes->isVisible());
        QCOMPARE(pendentes->palette().color(QPalette::WindowText) == Cor::TextoVermelho, semConexao);
        legivel(corpo);
    }

    // On the items screen a label that did not go through shows the reason first, then the label unless
    // the reason names it; an accepted one, and any outcome elsewhere, reads as told. Screen readers hear
    // it as told.
    void ordemDoTexto_data() {
        QTest::addColumn<LinhaDeStatus::Ordem>("ordem");
        QTest::addColumn<Desfecho>("desfecho");
        QTest::addColumn<QString>("motivo");
        QTest::addColumn<QString>("visto");
        const auto motivoPrimeiro = LinhaDeStatus::Ordem::MotivoPrimeiro;
        QTest::newRow("recusada, o motivo sem a etiqueta")
            << motivoPrimeiro << Desfecho::Recusada << QStringLiteral("Não é do pedido 5.")
            << QStringLiteral("Não é do pedido 5.\nEtiqueta 30001002");
        QTest::newRow("recusada, o motivo com a etiqueta")
            << motivoPrimeiro << Desfecho::Recusada << QStringLiteral("Etiqueta 30001002 já foi carregada.")
            << QStringLiteral("Etiqueta 30001002 já foi carregada.");
        QTest::newRow("falhou") << motivoPrimeiro << Desfecho::Falhou
                                << QStringLiteral("sem resposta do servidor")
                                << QStringLiteral("sem resposta do servidor\nEtiqueta 30001002");
        QTest::newRow("aceita") << motivoPrimeiro << Desfecho::Aceita << QStringLiteral("carregada.")
                                << QStringLiteral("Etiqueta 30001002: carregada.");
        QTest::newRow("recusada, em outra tela") << LinhaDeStatus::Ordem::EtiquetaPrimeiro
                                                 << Desfecho::Recusada << QStringLiteral("Não é do pedido 5.")
                                                 << QStringLiteral("Etiqueta 30001002: Não é do pedido 5.");
    }

    void ordemDoTexto() {
        QFETCH(LinhaDeStatus::Ordem, ordem);
        QFETCH(Desfecho, desfecho);
        QFETCH(QString, motivo);
        QFETCH(QString, visto);
        AcompanhamentoLeituras acompanhamento;
        Corpo corpo(acompanhamento, LinhaDeStatus::LinhasDaFaixa, ordem);
        mostrar(corpo);
        acompanhamento.informaEtiqueta(desfecho, QStringLiteral("30001002"), motivo);
        auto* status = filho<QLabel>(corpo, "lblStatus");
        QCOMPARE(status->text(), visto);
        QCOMPARE(status->accessibleName(), QStringLiteral("Etiqueta 30001002: ") + motivo);

        // A message that names no label reads as told in any order.
        acompanhamento.informa(Desfecho::Repetida, QStringLiteral("Leitura repetida: 30001002"),
                               QStringLiteral("30001002"));
        QCOMPARE(status->text(), QStringLiteral("Leitura repetida: 30001002"));
    }

    // The banner takes at most the lines its screen gives it: a longer outcome is cut at the end of the
    // last ("…"), every line within the banner, and is whole in its tip and to screen readers; one that
    // fits is whole, with no tip.
    void linhasNoMaximo_data() {
        QTest::addColumn<int>("linhas");
        QTest::newRow("uma") << 1;
        QTest::newRow("duas") << 2;
        QTest::newRow("três") << 3;
    }

    void linhasNoMaximo() {
        QFETCH(int, linhas);
        AcompanhamentoLeituras acompanhamento;
        Corpo corpo(acompanhamento, linhas);
        mostrar(corpo);
        auto* status = filho<QLabel>(corpo, "lblStatus");
        const QString longa = QStringLiteral("OK Devolvido: FILÉ DE PEITO CONGELADO CX 15KG, do palete "
                                             "078912340000000040 de 3 caixas, no documento 9001.");
        acompanhamento.informaEtiqueta(Desfecho::Aceita, QStringLiteral("40000024"), longa);
        corpo.arranjos();
        const QStringList vistas = status->text().split(QLatin1Char('\n'));
        QCOMPARE(vistas.size(), linhas);
        QVERIFY2(vistas.last().endsWith(QChar(0x2026)), qPrintable(status->text()));
        for (const QString& vista : vistas)
            QVERIFY2(status->fontMetrics().horizontalAdvance(vista) <= status->contentsRect().width(),
                     qPrintable(vista));
        QVERIFY(status->height() >= status->heightForWidth(status->width()));
        QVERIFY(status->height() < (linhas + 1) * status->fontMetrics().lineSpacing());
        QCOMPARE(status->toolTip(), QStringLiteral("Etiqueta 40000024: ") + longa);
        QCOMPARE(status->accessibleName(), status->toolTip());

        acompanhamento.informa(Desfecho::Recusada, QStringLiteral("Etiqueta curta"));
        QCOMPARE(status->text(), QStringLiteral("Etiqueta curta"));
        QCOMPARE(status->toolTip(), QString());

        // A label wider than the banner is broken inside it, never cut at its edge.
        acompanhamento.informaEtiqueta(Desfecho::Recusada, QString(40, QLatin1Char('7')),
                                       QStringLiteral("não encontrada"));
        corpo.arranjos();
        for (const QString& vista : status->text().split(QLatin1Char('\n')))
            QVERIFY2(status->fontMetrics().horizontalAdvance(vista) <= status->contentsRect().width(),
                     qPrintable(vista));
        QVERIFY(status->height() >= status->heightForWidth(status->width()));
        legivel(corpo);
    }

    // A read answered at once changes the banner's text and colour only: the count of reads waiting
    // never shows, and the screen is not laid out again.
    void respostaImediataNaoMoveATela() {
        AcompanhamentoLeituras acompanhamento;
        Corpo corpo(acompanhamento);
        mostrar(corpo);
        acompanhamento.leituraEnviada();
        acompanhamento.informa(Desfecho::Aceita, QStringLiteral("Etiqueta 100001: validada."));
        acompanhamento.leituraRespondida();
        corpo.arranjos();
        const QRect gradeAntes = corpo.grade->geometry();
        auto* pendentes = filho<QLabel>(corpo, "lblPendentes");
        for (const auto& [desfecho, etiqueta] :
             {std::pair{Desfecho::Recusada, "100002"}, std::pair{Desfecho::Aceita, "100003"}}) {
            acompanhamento.leituraEnviada();
            QVERIFY(pendentes->isHidden());
            acompanhamento.informa(desfecho,
                                   QStringLiteral("Etiqueta %1: validada.").arg(QLatin1String(etiqueta)));
            acompanhamento.leituraRespondida();
            QCOMPARE(corpo.arranjos(), 0);
        }
        QCOMPARE(corpo.grade->geometry(), gradeAntes);
        QCOMPARE(filho<QLabel>(corpo, "lblStatus")->text(), QStringLiteral("Etiqueta 100003: validada."));
        // Nothing shows late either: the wait ended with the last reply.
        QVERIFY(!filho<QTimer>(corpo, "esperaDaContagem")->isActive());
    }

    void soOQueMudaDeAlturaArrumaATela() {
        AcompanhamentoLeituras acompanhamento;
        Corpo corpo(acompanhamento);
        mostrar(corpo);
        auto* status = filho<QLabel>(corpo, "lblStatus");
        auto* pendentes = filho<QLabel>(corpo, "lblPendentes");
        acompanhamento.leituraEnviada();
        acompanhamento.leituraEnviada();
        acompanhamento.informa(Desfecho::Aceita, QStringLiteral("Etiqueta 100001: validada."));
        QTRY_VERIFY(pendentes->isVisible());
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
