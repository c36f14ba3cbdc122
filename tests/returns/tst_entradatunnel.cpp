// The tunnel entry screen: what a read sends, the repeated-scan guard, and focus.
#include "devolucaofixture.h"
#include "worker.h"

#include <QGroupBox>
#include <QPushButton>
#include <QSignalSpy>

namespace {

QString pedido(const QString& etiqueta) {
    return DevolucaoFixture::pedido(Fluxo::Tunnel, etiqueta);
}

} // namespace

class TstEntradaTunnel : public QObject {
    Q_OBJECT
    std::unique_ptr<DevolucaoFixture> f;
    std::unique_ptr<TelaEntradaTunnel> tela;

    QLineEdit* etiqueta() { return filho<QLineEdit>(*tela, "edtEtiqueta"); }

    // Reads each label in turn and waits until the server has had every request they make.
    void lerTodas(const QStringList& leituras, int pedidos) {
        for (const QString& leitura : leituras) {
            DevolucaoFixture::lerEtiqueta(*tela, leitura);
            QVERIFY(etiqueta()->hasFocus());
        }
        QTRY_COMPARE(platform::liveWorkerCount(), 0);
        QCOMPARE(f->servidor.requestCount(), pedidos);
    }

private slots:
    void initTestCase() { usarAparenciaDoPrograma(); }
    void init() {
        f = std::make_unique<DevolucaoFixture>();
        f->servidor.reply(
            DevolucaoFixture::metodo(Fluxo::Tunnel), 200,
            DevolucaoFixture::veredito(QStringLiteral("OK"), QStringLiteral("ok"), QStringLiteral("x")));
        tela = std::make_unique<TelaEntradaTunnel>(f->dados.devolucao);
        mostrar(*tela);
    }
    void cleanup() {
        tela.reset();
        QTRY_COMPARE(platform::liveWorkerCount(), 0);
        f.reset();
    }

    void controlesDaTela() {
        QCOMPARE(tela->windowTitle(), QStringLiteral("Entrada no Tunnel"));
        QCOMPARE(filho<QGroupBox>(*tela, "grpEtiqueta")->title(), QStringLiteral("Etiqueta do Produto"));
        QCOMPARE(filho<QGroupBox>(*tela, "grpLog")->title(), QStringLiteral("Log"));
        auto* timer = filho<QTimer>(*tela, "timerFoco");
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 1000);
        cabeNaTela(*tela);
        // The operator's Tab to "Voltar" keeps it there; the focus left nowhere comes back to the box.
        filho<QPushButton>(*tela, "btnVoltar")->setFocus();
        tique(*tela);
        QVERIFY(filho<QPushButton>(*tela, "btnVoltar")->hasFocus());
        tela->setFocus();
        tique(*tela);
        QVERIFY(etiqueta()->hasFocus());
        filho<QPushButton>(*tela, "btnVoltar")->click();
        QVERIFY(!timer->isActive());
        QVERIFY(!tela->isVisible());
    }

    void comprimentos_data() { DevolucaoFixture::comprimentosDeEtiqueta(); }

    void comprimentos() {
        QFETCH(QString, leitura);
        QFETCH(QString, enviada);
        lerTodas({leitura}, 1);
        QCOMPARE(f->servidor.paths(), QStringList{pedido(enviada)});
        QTRY_COMPARE(f->log().size(), 1);
    }

    // The guard drops a read equal to the one before it on this screen, and says so on the line under the
    // box (the log holds only the server's verdicts). A new screen starts with no memory.
    void leiturasRepetidas_data() {
        QTest::addColumn<QString>(
            "lidaNaTelaAnterior"); // read last on a tunnel screen closed before this one
        QTest::addColumn<QStringList>("leituras");
        QTest::addColumn<QStringList>("enviadas");
        QTest::addColumn<int>("repetidas");
        const QString a = QStringLiteral("40000021");
        const QString b = QStringLiteral("40000022");
        QTest::newRow("A A") << QString() << QStringList{a, a} << QStringList{a} << 1;
        QTest::newRow("A B A") << QString() << QStringList{a, b, a} << QStringList{a, b, a} << 0;
        QTest::newRow("A lida por último na tela anterior")
            << a << QStringList{a, b} << QStringList{a, b} << 0;
        // An empty read sends nothing, and ends the memory: the same label is then taken again.
        QTest::newRow("A vazia A") << QString() << QStringList{a, QString(), a} << QStringList{a, a} << 0;
    }

    void leiturasRepetidas() {
        QFETCH(QString, lidaNaTelaAnterior);
        QFETCH(QStringList, leituras);
        QFETCH(QStringList, enviadas);
        QFETCH(int, repetidas);
        if (!lidaNaTelaAnterior.isEmpty()) {
            DevolucaoFixture::lerEtiqueta(*tela, lidaNaTelaAnterior);
            QTRY_COMPARE(f->log().size(), 1);
            tela = std::make_unique<TelaEntradaTunnel>(f->dados.devolucao);
            mostrar(*tela);
            f->servidor.clearRequests();
        }
        QSignalSpy informados(&f->dados.devolucao.acompanhamento, &AcompanhamentoLeituras::informado);
        lerTodas(leituras, int(enviadas.size()));
        QStringList esperados;
        for (const QString& etiqueta : enviadas)
            esperados << pedido(etiqueta);
        QStringList recebidos = f->servidor.paths();
        recebidos.sort();
        esperados.sort();
        QCOMPARE(recebidos, esperados);
        QTRY_COMPARE(f->log().size(), int(enviadas.size()));
        QTRY_COMPARE(informados.size(), int(enviadas.size()) + repetidas);
        int repetidasDitas = 0;
        for (const QList<QVariant>& informado : informados)
            repetidasDitas += informado.at(1).value<AcompanhamentoLeituras::Desfecho>() ==
                              AcompanhamentoLeituras::Desfecho::Repetida;
        QCOMPARE(repetidasDitas, repetidas);
    }
};

QTEST_MAIN(TstEntradaTunnel)
#include "tst_entradatunnel.moc"
