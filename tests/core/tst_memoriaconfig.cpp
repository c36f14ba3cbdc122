// The settings held in memory: read again only when the file changes, never a huge file, saved whole.
#include "config.h"
#include "inifile.h"
#include "testhome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <memory>

namespace {

void escrever(const QByteArray& conteudo) {
    QDir().mkpath(QFileInfo(caminhoConfig()).path());
    QFile arquivo(caminhoConfig());
    QVERIFY(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(conteudo);
}

QByteArray ler() {
    QFile arquivo(caminhoConfig());
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

} // namespace

class TstMemoriaConfig : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::TestHome> home;

private slots:
    void init() { home = std::make_unique<testsupport::TestHome>(); }
    void cleanup() { home.reset(); }

    // Edited by hand while the program runs: seen once the GUI thread's event loop turns, even at the same
    // size, and a file put in place of the old one or removed as well.
    void arquivoMudadoNoDiscoEVistoNaProximaLeitura() {
        escrever("[Brasquel]\nFilial=01\n");
        QCOMPARE(lerConfig(Config::Filial), QStringLiteral("01"));
        escrever("[Brasquel]\nFilial=02\n");
        QTRY_COMPARE(lerConfig(Config::Filial), QStringLiteral("02"));
        platform::IniFile(caminhoConfig()).writeString(Config::Secao, Config::Filial, QStringLiteral("03"));
        QTRY_COMPARE(lerConfig(Config::Filial), QStringLiteral("03"));
        QFile::remove(caminhoConfig());
        QTRY_COMPARE(lerConfig(Config::Filial), QString());
        escrever("[Brasquel]\nFilial=04\n");
        QTRY_COMPARE(lerConfig(Config::Filial), QStringLiteral("04"));
    }

    void arquivoGrandeDemaisERecusado() {
        escrever("[Brasquel]\nFilial=01\n;" + QByteArray(Config::TamanhoMaximoArquivo, 'x') + "\n");
        try {
            lerConfig(Config::Filial);
            QFAIL("a file over the limit was read");
        } catch (const platform::IniError& erro) {
            QVERIFY2(QString::fromUtf8(erro.what()).contains(QStringLiteral("mais que o limite")),
                     erro.what());
        }
    }

    // Several keys in one write: a value that cannot be written leaves every key as it was.
    void gravacaoDeVariasChavesETudoOuNada() {
        escrever("[Brasquel]\nURLServer=http://antigo:1\nFilial=01\n");
        const QByteArray antes = ler();
        QVERIFY_THROWS_EXCEPTION(platform::IniError,
                                 gravarConfig({{Config::URLServer, QStringLiteral("http://novo:2")},
                                               {Config::Filial, QStringLiteral("02\n[Outra]")}}));
        QCOMPARE(ler(), antes);
        QCOMPARE(lerConfig(Config::URLServer), QStringLiteral("http://antigo:1"));

        gravarConfig(
            {{Config::URLServer, QStringLiteral("http://novo:2")}, {Config::Filial, QStringLiteral("02")}});
        QCOMPARE(lerConfig(Config::URLServer), QStringLiteral("http://novo:2"));
        QCOMPARE(lerConfig(Config::Filial), QStringLiteral("02"));
    }

    // Every request adds "/datasnap/…" to the server's address: slashes typed at its end are dropped,
    // from a file edited by hand as from the settings screen. Other keys keep theirs.
    void enderecoDoServidorSemBarrasNoFim() {
        escrever("[Brasquel]\nURLServer=http://servidor:8080//\nUsuario=ana/\n");
        QCOMPARE(lerConfig(Config::URLServer), QStringLiteral("http://servidor:8080"));
        QCOMPARE(lerConfig(Config::Usuario), QStringLiteral("ana/"));

        gravarConfig({{Config::URLServer, QStringLiteral("http://10.0.0.5:8080/ ")},
                      {Config::Usuario, QStringLiteral("ana/")}});
        QVERIFY2(ler().contains("URLServer=http://10.0.0.5:8080\n"), ler());
        QVERIFY(ler().contains("Usuario=ana/\n"));
    }
};

QTEST_GUILESS_MAIN(TstMemoriaConfig)
#include "tst_memoriaconfig.moc"
