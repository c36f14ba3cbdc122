/*
 * Checks the settings screen against the ini file it edits, in both directions. Tests put values
 * in the file through gravarConfig or as raw bytes, drive the screen by finding its boxes and
 * buttons by object name, and then read the result back through lerConfig or byte by byte. The raw
 * reads matter because lerConfig alone would not show lost comments, foreign sections or changed
 * line endings. Each test starts in a new home folder, so no saved value carries over to the next.
 */
#include "config.h"
#include "dialogrecorder.h"
#include "fakeserver.h"
#include "inifile.h"
#include "servidor.h"
#include "telaconfiguracoes.h"
#include "testhome.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file, so a missing file
// makes the contains() checks fail.
QByteArray lerArquivo(const QString& caminho) {
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

// Creates the folder first, as QFile does not make missing ones. The file is opened without text
// mode, so line endings are written exactly as given.
void escreverArquivo(const QString& caminho, const QByteArray& conteudo) {
    QDir().mkpath(QFileInfo(caminho).path());
    QFile arquivo(caminho);
    QVERIFY(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(conteudo);
}

} // namespace

class TstConfig : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::TestHome> home;

private slots:
    void init() { home = std::make_unique<testsupport::TestHome>(); }
    void cleanup() { home.reset(); }

    void caminhoFicaNosDocumentos() {
        QCOMPARE(caminhoConfig(), home->documentsPath() + QStringLiteral("/Tervalo/config.ini"));
    }

    void primeiraVezTelaVazia() {
        QCOMPARE(lerConfig(Config::URLServer), QString());
        TelaConfiguracoes tela;
        for (const char* nome : {"edtUrlServidor", "edtFilial", "edtUsuario"})
            QCOMPARE(tela.findChild<QLineEdit*>(QLatin1String(nome))->text(), QString());
    }

    void salvarGravaAsTresChaves() {
        TelaConfiguracoes tela;
        tela.findChild<QLineEdit*>(QStringLiteral("edtUrlServidor"))
            ->setText(QStringLiteral("http://10.0.0.5:8080"));
        tela.findChild<QLineEdit*>(QStringLiteral("edtUsuario"))->setText(QStringLiteral("joão"));
        tela.findChild<QPushButton*>(QStringLiteral("btnSalvar"))->click();

        const QByteArray conteudo = lerArquivo(caminhoConfig());
        QVERIFY(conteudo.contains("[Brasquel]"));
        QVERIFY(conteudo.contains("URLServer=http://10.0.0.5:8080"));
        // Filial was never typed, yet its key is written with an empty value.
        QVERIFY(conteudo.contains("Filial="));
        // This compares bytes, so the accented name must be stored unescaped and in the same
        // encoding as this literal.
        QVERIFY(conteudo.contains("Usuario=joão"));
        QCOMPARE(lerConfig(Config::Usuario), QStringLiteral("joão"));

        // A second screen can only get the address from the file, not from the first screen's
        // boxes.
        TelaConfiguracoes outra;
        QCOMPARE(outra.findChild<QLineEdit*>(QStringLiteral("edtUrlServidor"))->text(),
                 QStringLiteral("http://10.0.0.5:8080"));
    }

    void voltarNaoGravaNada() {
        gravarConfig(Config::Filial, QStringLiteral("01"));
        const QByteArray antes = lerArquivo(caminhoConfig());
        TelaConfiguracoes tela;
        tela.findChild<QLineEdit*>(QStringLiteral("edtFilial"))->setText(QStringLiteral("99"));
        tela.findChild<QPushButton*>(QStringLiteral("btnVoltar"))->click();
        // Comparing all the bytes would also catch a rewrite that kept the values but changed the
        // layout.
        QCOMPARE(lerArquivo(caminhoConfig()), antes);
        QCOMPARE(lerConfig(Config::Filial), QStringLiteral("01"));
    }

    // An address remembered from the first call would send both calls to the old server, giving
    // counts of 2 and 0 instead of 1 and 1.
    void novoEnderecoValeNaProximaChamada() {
        testsupport::FakeServer antigo;
        testsupport::FakeServer novo;
        const QByteArray ok = R"({"result":[true]})";
        antigo.reply(QStringLiteral("/datasnap/rest/TSMExpedicao/X"), 200, ok);
        novo.reply(QStringLiteral("/datasnap/rest/TSMExpedicao/X"), 200, ok);
        gravarConfig(Config::URLServer, QString::fromLatin1(antigo.baseUrl()));
        QVERIFY(chamarServidor(QStringLiteral("TSMExpedicao/X"), {}));

        TelaConfiguracoes tela;
        tela.findChild<QLineEdit*>(QStringLiteral("edtUrlServidor"))
            ->setText(QString::fromLatin1(novo.baseUrl()));
        tela.findChild<QPushButton*>(QStringLiteral("btnSalvar"))->click();
        QVERIFY(chamarServidor(QStringLiteral("TSMExpedicao/X"), {}));

        QCOMPARE(antigo.requestCount(), 1);
        QCOMPARE(novo.requestCount(), 1);
    }

    void salvarPreservaOQueFoiEscritoAMao() {
        // The file has no URLServer key, so saving must add one to the existing section while
        // leaving the comment, the other section and the unknown key as they were.
        escreverArquivo(caminhoConfig(), "; ajustado pelo suporte\r\n[Outra]\r\nChave=valor\r\n"
                                         "[Brasquel]\r\nFilial=02\r\nExtra=mantido\r\n");
        TelaConfiguracoes tela;
        QCOMPARE(tela.findChild<QLineEdit*>(QStringLiteral("edtFilial"))->text(), QStringLiteral("02"));
        tela.findChild<QPushButton*>(QStringLiteral("btnSalvar"))->click();

        const QByteArray conteudo = lerArquivo(caminhoConfig());
        QVERIFY(conteudo.contains("; ajustado pelo suporte"));
        QVERIFY(conteudo.contains("[Outra]\r\nChave=valor"));
        QVERIFY(conteudo.contains("Extra=mantido"));
        QVERIFY(conteudo.contains("URLServer="));
        QCOMPARE(lerConfig(Config::Filial), QStringLiteral("02"));
    }

    // A file too large to read still lets the device repair itself: the screen opens and says why it is
    // empty; saving replaces the file only after a Yes to a question that says why.
    void arquivoGrandeDemaisESubstituidoDepoisDoSim() {
        // The padding sits in a comment, so the content is ordinary ini text and only its size is
        // over the limit.
        QByteArray grande = "[Brasquel]\nURLServer=http://antigo\n;";
        grande += QByteArray(Config::TamanhoMaximoArquivo, 'x');
        escreverArquivo(caminhoConfig(), grande);
        // Nothing else writes over it without asking.
        QVERIFY_THROWS_EXCEPTION(platform::IniError, gravarConfig(Config::Filial, QStringLiteral("01")));

        testsupport::DialogRecorder dialogos;
        TelaConfiguracoes tela;
        // The address at the top of the file is not picked up either: an oversized file gives no
        // values at all.
        QCOMPARE(tela.findChild<QLineEdit*>(QStringLiteral("edtUrlServidor"))->text(), QString());
        // The screen is never shown here, so isVisible() would be false whatever the label's
        // state; isHidden() tells whether the label itself was hidden.
        QVERIFY(!tela.findChild<QLabel*>(QStringLiteral("lblAviso"))->isHidden());
        tela.findChild<QLineEdit*>(QStringLiteral("edtUrlServidor"))
            ->setText(QStringLiteral("http://10.0.0.5:8080"));
        tela.findChild<QLineEdit*>(QStringLiteral("edtFilial"))->setText(QStringLiteral("03"));
        auto* salvar = tela.findChild<QPushButton*>(QStringLiteral("btnSalvar"));

        dialogos.setNextAnswer(false);
        salvar->click();
        QCOMPARE(dialogos.count(platform::DialogKind::Question), 1);
        QVERIFY2(dialogos.texts().first().contains(QStringLiteral("mais que o limite")),
                 qPrintable(dialogos.texts().first()));
        QVERIFY(dialogos.texts().first().contains(QStringLiteral("Substituir o arquivo")));
        // After a No the file is untouched and the dialog has not been accepted, so what was typed
        // is still there for the second click.
        QCOMPARE(lerArquivo(caminhoConfig()), grande);
        QCOMPARE(tela.result(), 0);

        dialogos.setNextAnswer(true);
        salvar->click();
        QCOMPARE(tela.result(), int(QDialog::Accepted));
        QCOMPARE(lerConfig(Config::URLServer), QStringLiteral("http://10.0.0.5:8080"));
        QCOMPARE(lerConfig(Config::Filial), QStringLiteral("03"));
        QCOMPARE(lerConfig(Config::Usuario), QString());
        // The small size shows that the file was replaced, not merged: the padding is gone.
        QVERIFY(lerArquivo(caminhoConfig()).size() < 100);
    }
};

QTEST_MAIN(TstConfig)
#include "tst_config.moc"
