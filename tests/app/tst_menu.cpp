#include "config.h"
#include "dadosdocoletor.h"
#include "dialogrecorder.h"
#include "modalhelper.h"
#include "telamenu.h"
#include "telapadrao.h"
#include "testhome.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

QStringList botoesVisiveis(const QWidget& tela) {
    QStringList nomes;
    for (const QPushButton* botao : tela.findChildren<QPushButton*>())
        if (botao->isVisible())
            nomes << botao->text();
    nomes.sort();
    return nomes;
}

} // namespace

class TstMenu : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::TestHome> home;

private slots:
    void init() { home = std::make_unique<testsupport::TestHome>(); }
    void cleanup() { home.reset(); }

    void primeiraVezSoOferecePassosSemLogin() {
        gravarConfig(Config::URLServer, QStringLiteral("http://servidor:8080"));
        DadosDoColetor dados;
        TelaMenu menu(dados);
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));

        QCOMPARE(menu.windowTitle(), QStringLiteral("Expedição de Cargas"));
        QCOMPARE(botoesVisiveis(menu), (QStringList{QStringLiteral("Configurações"), QStringLiteral("Login"),
                                                    QStringLiteral("Login"), QStringLiteral("Sair")}));
        const auto* imagem = menu.findChild<QLabel*>(QStringLiteral("lblBanner"));
        QVERIFY(imagem->isVisible());
        QVERIFY(!imagem->pixmap().isNull());
        QCOMPARE(menu.findChild<QLabel*>(QStringLiteral("lblVersao"))->text(),
                 QStringLiteral("Coletor Versão 1.6.3"));
        QCOMPARE(menu.findChild<QLabel*>(QStringLiteral("lblServidor"))->text(),
                 QStringLiteral("Servidor: http://servidor:8080"));
    }

    void botoesSeguemAsPermissoes_data() {
        QTest::addColumn<bool>("expedicao");
        QTest::addColumn<bool>("paletizacao");
        QTest::addColumn<QStringList>("fluxos");
        QTest::newRow("só expedição")
            << true << false << QStringList{QStringLiteral("Devoluções Nota"), QStringLiteral("Expedição")};
        QTest::newRow("só paletização")
            << false << true << QStringList{QStringLiteral("Entrada Tunnel"), QStringLiteral("Paletização")};
        QTest::newRow("nada") << false << false << QStringList{};
    }

    void botoesSeguemAsPermissoes() {
        QFETCH(bool, expedicao);
        QFETCH(bool, paletizacao);
        QFETCH(QStringList, fluxos);
        DadosDoColetor dados;
        PermissoesColetor& permissoes = dados.permissoes;
        permissoes.expedicao = expedicao;
        permissoes.paletizacao = paletizacao;
        permissoes.validarTransferencia = true; // applied only when the login screen closes
        TelaMenu menu(dados);
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));

        QStringList esperado = fluxos;
        esperado << QStringLiteral("Configurações") << QStringLiteral("Login") << QStringLiteral("Login")
                 << QStringLiteral("Sair");
        esperado.sort();
        QCOMPARE(botoesVisiveis(menu), esperado);
    }

    void sairFechaOMenu() {
        DadosDoColetor dados;
        TelaMenu menu(dados);
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        menu.findChild<QPushButton*>(QStringLiteral("btnSair"))->click();
        QVERIFY(!menu.isVisible());
    }

    void fluxosAbremSuasTelas_data() {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("Devoluções Nota") << QStringLiteral("btnDevolucoes") << QStringLiteral("Devoluções");
        QTest::newRow("Entrada Tunnel")
            << QStringLiteral("btnEntradaTunnel") << QStringLiteral("Entrada no Tunnel");
        QTest::newRow("Expedição") << QStringLiteral("btnExpedir") << QStringLiteral("Selecionar Carga");
    }

    void fluxosAbremSuasTelas() {
        QFETCH(QString, botao);
        QFETCH(QString, titulo);
        testsupport::DialogRecorder dialogos;
        DadosDoColetor dados;
        dados.permissoes.expedicao = true;
        dados.permissoes.paletizacao = true;
        TelaMenu menu(dados);
        menu.show();
        QString aberta;
        const auto tela =
            testsupport::whenModal([](QWidget* w) { return qobject_cast<TelaPadrao*>(w) != nullptr; },
                                   [&](QWidget* w) {
                                       aberta = w->windowTitle();
                                       w->findChild<QPushButton*>(QStringLiteral("btnVoltar"))->click();
                                   });
        menu.findChild<QPushButton*>(botao)->click();
        QVERIFY(tela->acted());
        QCOMPARE(aberta, titulo);
        QVERIFY(dialogos.entries().isEmpty());
        QVERIFY(menu.isVisible());
    }
};

QTEST_MAIN(TstMenu)
#include "tst_menu.moc"
