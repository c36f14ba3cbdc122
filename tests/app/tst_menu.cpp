#include "config.h"
#include "dialogrecorder.h"
#include "modalhelper.h"
#include "testhome.h"
#include "dadosdocoletor.h"
#include "telapadrao.h"
#include "telamenu.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

QStringList botoesVisiveis(const QWidget& tela)
{
    QStringList nomes;
    for (const QPushButton* botao : tela.findChildren<QPushButton*>())
        if (botao->isVisible())
            nomes << botao->text();
    nomes.sort();
    return nomes;
}

} // namespace

class TstInicio : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::TestHome> home;

private slots:
    void init() { home = std::make_unique<testsupport::TestHome>(); }
    void cleanup() { home.reset(); }

    void primeiraVezSoOferecePassosSemLogin()
    {
        GravarConfig(Config::URLServer, QStringLiteral("http://servidor:8080"));
        TDMDados dados;
        TFormInicio menu(dados);
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));

        QCOMPARE(menu.windowTitle(), QStringLiteral("Expedição de Cargas"));
        QCOMPARE(botoesVisiveis(menu),
                 (QStringList{QStringLiteral("Configurações"), QStringLiteral("Login"), QStringLiteral("Login"),
                              QStringLiteral("Sair")}));
        const auto* imagem = menu.findChild<QLabel*>(QStringLiteral("Image1"));
        QVERIFY(imagem->isVisible());
        QVERIFY(!imagem->pixmap().isNull());
        QCOMPARE(menu.findChild<QLabel*>(QStringLiteral("Label3"))->text(), QStringLiteral("Coletor Versão 1.6.3"));
        QCOMPARE(menu.findChild<QLabel*>(QStringLiteral("lblServidor"))->text(),
                 QStringLiteral("Servidor: http://servidor:8080"));
    }

    void botoesSeguemAsPermissoes_data()
    {
        QTest::addColumn<bool>("expedicao");
        QTest::addColumn<bool>("paletizacao");
        QTest::addColumn<QStringList>("fluxos");
        QTest::newRow("só expedição") << true << false
                                      << QStringList{QStringLiteral("Devoluções Nota"), QStringLiteral("Expedição")};
        QTest::newRow("só paletização")
            << false << true << QStringList{QStringLiteral("Entrada Tunnel"), QStringLiteral("Paletização")};
        QTest::newRow("nada") << false << false << QStringList{};
    }

    void botoesSeguemAsPermissoes()
    {
        QFETCH(bool, expedicao);
        QFETCH(bool, paletizacao);
        QFETCH(QStringList, fluxos);
        TDMDados dados;
        TPermissoesColetor& permissoes = dados.Permissoes;
        permissoes.Expedicao = expedicao;
        permissoes.Paletizacao = paletizacao;
        permissoes.ValidarTransferencia = true; // applied only when the login screen closes
        TFormInicio menu(dados);
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));

        QStringList esperado = fluxos;
        esperado << QStringLiteral("Configurações") << QStringLiteral("Login") << QStringLiteral("Login")
                 << QStringLiteral("Sair");
        esperado.sort();
        QCOMPARE(botoesVisiveis(menu), esperado);
    }

    void sairFechaOMenu()
    {
        TDMDados dados;
        TFormInicio menu(dados);
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        menu.findChild<QPushButton*>(QStringLiteral("btnSair"))->click();
        QVERIFY(!menu.isVisible());
    }

    void fluxosAbremSuasTelas_data()
    {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("Devoluções Nota") << QStringLiteral("BtnDevolucoes") << QStringLiteral("Devoluções");
        QTest::newRow("Entrada Tunnel") << QStringLiteral("BtnEntradaTunnel") << QStringLiteral("Entrada no Tunnel");
        QTest::newRow("Expedição") << QStringLiteral("BtnExpedir") << QStringLiteral("Selecionar Carga");
    }

    void fluxosAbremSuasTelas()
    {
        QFETCH(QString, botao);
        QFETCH(QString, titulo);
        testsupport::DialogRecorder dialogos;
        TDMDados dados;
        dados.Permissoes.Expedicao = true;
        dados.Permissoes.Paletizacao = true;
        TFormInicio menu(dados);
        menu.show();
        QString aberta;
        const auto tela = testsupport::whenModal(
            [](QWidget* w) { return qobject_cast<TFormPadrao*>(w) != nullptr; },
            [&](QWidget* w) {
                aberta = w->windowTitle();
                w->findChild<QPushButton*>(QStringLiteral("BtnVoltar"))->click();
            });
        menu.findChild<QPushButton*>(botao)->click();
        QVERIFY(tela->acted());
        QCOMPARE(aberta, titulo);
        QVERIFY(dialogos.entries().isEmpty());
        QVERIFY(menu.isVisible());
    }
};

QTEST_MAIN(TstInicio)
#include "tst_menu.moc"
