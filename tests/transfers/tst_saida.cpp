// Leaving the program is one-way for the whole process, so it has a test program of its own.
#include "guithread.h"
#include "telatransferencia.h"
#include "transferfixture.h"
#include "worker.h"

#include <QLineEdit>

class TstSaida : public QObject {
    Q_OBJECT

private slots:
    // The operator leaves while labels wait on a network that will not answer for a minute.
    void sairComValidacoesPendentesTerminaLogo() {
        auto f = std::make_unique<TransferFixture>();
        f->carregar({{1, QString()}, {2, QString()}, {3, QString()}});
        f->servidor.reply(TransferFixture::Validacao, 200,
                          TransferFixture::veredito(QStringLiteral("OK"), QStringLiteral("1")), 60000);
        {
            TelaTransferencia tela(f->dados.transferencia);
            auto* edit = tela.findChild<QLineEdit*>(QStringLiteral("edtEtiqueta"));
            for (const char* etiqueta : {"1", "2", "3"}) {
                QTest::keyClicks(edit, QLatin1String(etiqueta));
                QTest::keyClick(edit, Qt::Key_Return);
            }
        }
        QTRY_COMPARE(f->servidor.requestCount(), 3);

        // The replies are a minute away: only aborted transfers let every worker end within the wait.
        platform::shutdownBackgroundWork();
        QCOMPARE(platform::liveWorkerCount(), 0);

        // Nothing was applied, nothing was shown, and the tables can go.
        QCOMPARE(f->validados(), 0);
        QVERIFY(f->dialogos.entries().isEmpty());
        f.reset();
    }
};

QTEST_MAIN(TstSaida)
#include "tst_saida.moc"
