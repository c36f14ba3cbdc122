#include "config.h"
#include "dialogrecorder.h"
#include "fakeserver.h"
#include "inifile.h"
#include "servidor.h"
#include "testhome.h"
#include "telaconfiguracoes.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

QByteArray lerArquivo(const QString& caminho) {
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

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
        QCOMPARE(CaminhoConfig(), home->documentsPath() + QStringLiteral("/Tervalo/config.ini"));
    }

    void primeiraVezTelaVazia() {
        QCOMPARE(LerConfig(Config::URLServer), QString());
        TFormConfiguracoes tela;
        for (const char* nome : {"EdtUrlServidor", "EditFilial", "EditUsuario"})
            QCOMPARE(tela.findChild<QLineEdit*>(QLatin1String(nome))->text(), QString());
    }

    void salvarGravaAsTresChaves() {
        TFormConfiguracoes tela;
        tela.findChild<QLineEdit*>(QStringLiteral("EdtUrlServidor"))
            ->setText(QStringLiteral("http://10.0.0.5:8080"));
        tela.findChild<QLineEdit*>(QStringLiteral("EditUsuario"))->setText(QStringLiteral("joão"));
        tela.findChild<QPushButton*>(QStringLiteral("BtnSalvar"))->click();

        const QByteArray conteudo = lerArquivo(CaminhoConfig());
        QVERIFY(conteudo.contains("[Brasquel]"));
        QVERIFY(conteudo.contains("URLServer=http://10.0.0.5:8080"));
        QVERIFY(conteudo.contains("Filial="));
        QVERIFY(conteudo.contains("Usuario=joão"));
        QCOMPARE(LerConfig(Config::Usuario), QStringLiteral("joão"));

        TFormConfiguracoes outra;
        QCOMPARE(outra.findChild<QLineEdit*>(QStringLiteral("EdtUrlServidor"))->text(),
                 QStringLiteral("http://10.0.0.5:8080"));
    }

    void voltarNaoGravaNada() {
        GravarConfig(Config::Filial, QStringLiteral("01"));
        const QByteArray antes = lerArquivo(CaminhoConfig());
        TFormConfiguracoes tela;
        tela.findChild<QLineEdit*>(QStringLiteral("EditFilial"))->setText(QStringLiteral("99"));
        tela.findChild<QPushButton*>(QStringLiteral("BtnVoltar"))->click();
        QCOMPARE(lerArquivo(CaminhoConfig()), antes);
        QCOMPARE(LerConfig(Config::Filial), QStringLiteral("01"));
    }

    void novoEnderecoValeNaProximaChamada() {
        testsupport::FakeServer antigo;
        testsupport::FakeServer novo;
        const QByteArray ok = R"({"result":[true]})";
        antigo.reply(QStringLiteral("/datasnap/rest/TSMExpedicao/X"), 200, ok);
        novo.reply(QStringLiteral("/datasnap/rest/TSMExpedicao/X"), 200, ok);
        GravarConfig(Config::URLServer, QString::fromLatin1(antigo.baseUrl()));
        QVERIFY(ChamarServidor(QStringLiteral("TSMExpedicao/X"), {}));

        TFormConfiguracoes tela;
        tela.findChild<QLineEdit*>(QStringLiteral("EdtUrlServidor"))
            ->setText(QString::fromLatin1(novo.baseUrl()));
        tela.findChild<QPushButton*>(QStringLiteral("BtnSalvar"))->click();
        QVERIFY(ChamarServidor(QStringLiteral("TSMExpedicao/X"), {}));

        QCOMPARE(antigo.requestCount(), 1);
        QCOMPARE(novo.requestCount(), 1);
    }

    void salvarPreservaOQueFoiEscritoAMao() {
        escreverArquivo(CaminhoConfig(), "; ajustado pelo suporte\r\n[Outra]\r\nChave=valor\r\n"
                                         "[Brasquel]\r\nFilial=02\r\nExtra=mantido\r\n");
        TFormConfiguracoes tela;
        QCOMPARE(tela.findChild<QLineEdit*>(QStringLiteral("EditFilial"))->text(), QStringLiteral("02"));
        tela.findChild<QPushButton*>(QStringLiteral("BtnSalvar"))->click();

        const QByteArray conteudo = lerArquivo(CaminhoConfig());
        QVERIFY(conteudo.contains("; ajustado pelo suporte"));
        QVERIFY(conteudo.contains("[Outra]\r\nChave=valor"));
        QVERIFY(conteudo.contains("Extra=mantido"));
        QVERIFY(conteudo.contains("URLServer="));
        QCOMPARE(LerConfig(Config::Filial), QStringLiteral("02"));
    }

    // A file too large to read still lets the device repair itself: the screen opens and says why it is
    // empty; saving replaces the file only after a Yes to a question that says why.
    void arquivoGrandeDemaisESubstituidoDepoisDoSim() {
        QByteArray grande = "[Brasquel]\nURLServer=http://antigo\n;";
        grande += QByteArray(Config::TamanhoMaximoArquivo, 'x');
        escreverArquivo(CaminhoConfig(), grande);
        // Nothing else writes over it without asking.
        QVERIFY_THROWS_EXCEPTION(platform::IniError, GravarConfig(Config::Filial, QStringLiteral("01")));

        testsupport::DialogRecorder dialogos;
        TFormConfiguracoes tela;
        QCOMPARE(tela.findChild<QLineEdit*>(QStringLiteral("EdtUrlServidor"))->text(), QString());
        QVERIFY(!tela.findChild<QLabel*>(QStringLiteral("lbAviso"))->isHidden());
        tela.findChild<QLineEdit*>(QStringLiteral("EdtUrlServidor"))
            ->setText(QStringLiteral("http://10.0.0.5:8080"));
        tela.findChild<QLineEdit*>(QStringLiteral("EditFilial"))->setText(QStringLiteral("03"));
        auto* salvar = tela.findChild<QPushButton*>(QStringLiteral("BtnSalvar"));

        dialogos.setNextAnswer(false);
        salvar->click();
        QCOMPARE(dialogos.count(platform::DialogKind::Question), 1);
        QVERIFY2(dialogos.texts().first().contains(QStringLiteral("mais que o limite")),
                 qPrintable(dialogos.texts().first()));
        QVERIFY(dialogos.texts().first().contains(QStringLiteral("Substituir o arquivo")));
        QCOMPARE(lerArquivo(CaminhoConfig()), grande);
        QCOMPARE(tela.result(), 0);

        dialogos.setNextAnswer(true);
        salvar->click();
        QCOMPARE(tela.result(), int(QDialog::Accepted));
        QCOMPARE(LerConfig(Config::URLServer), QStringLiteral("http://10.0.0.5:8080"));
        QCOMPARE(LerConfig(Config::Filial), QStringLiteral("03"));
        QCOMPARE(LerConfig(Config::Usuario), QString());
        QVERIFY(lerArquivo(CaminhoConfig()).size() < 100);
    }
};

QTEST_MAIN(TstConfig)
#include "tst_config.moc"
