#include "config.h"
#include "dialogrecorder.h"
#include "fakeserver.h"
#include "modalhelper.h"
#include "testhome.h"
#include "dadosdocoletor.h"
#include "telamenu.h"
#include "telalogin.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

const QString Login = QStringLiteral("/datasnap/rest/TSMExpedicao/fsLogin/");

QByteArray resposta(const char* valido, const char* remover, const char* expedicao, const char* paletizacao,
                    const char* palEmPal, const char* transferencia)
{
    return QStringLiteral(R"({"result":[{"type":"TUsuario","id":1,"fields":{"UsuarioValido":"%1",)"
                          R"("RemoverEtiquetas":"%2","Expedicao":"%3","Paletizacao":"%4",)"
                          R"("InserirPaleteEmPalete":"%5","ValidarTransferencia":"%6"}}]})")
        .arg(QLatin1String(valido), QLatin1String(remover), QLatin1String(expedicao), QLatin1String(paletizacao),
             QLatin1String(palEmPal), QLatin1String(transferencia))
        .toUtf8();
}

template <class T>
T* achar(QWidget* tela, const char* nome)
{
    T* w = tela->findChild<T*>(QLatin1String(nome));
    if (!w)
        qFatal("%s not found", nome);
    return w;
}

QStringList fluxosVisiveis(const QWidget& menu)
{
    QStringList nomes;
    for (const char* nome : {"BtnEntradaTunnel", "BtnPaletizacao", "BtnExpedir", "BtnDevolucoes", "btnTransferencia"})
        if (menu.findChild<QPushButton*>(QLatin1String(nome))->isVisible())
            nomes << QLatin1String(nome);
    return nomes;
}

// Types a name and password on the open login screen and presses Enter twice, as an operator does.
void entrarComo(TFrmLogin* tela, const QString& usuario, const QString& senha)
{
    auto* editUsuario = achar<QLineEdit>(tela, "EditUsuario");
    editUsuario->clear();
    QTest::keyClicks(editUsuario, usuario);
    QTest::keyClick(editUsuario, Qt::Key_Return);
    auto* editSenha = achar<QLineEdit>(tela, "EditSenha");
    QTest::keyClicks(editSenha, senha);
    QTest::keyClick(editSenha, Qt::Key_Return);
}

} // namespace

class TstLogin : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::TestHome> home;
    std::unique_ptr<testsupport::FakeServer> servidor;

private slots:
    void init()
    {
        home = std::make_unique<testsupport::TestHome>();
        servidor = std::make_unique<testsupport::FakeServer>();
        GravarConfig(Config::URLServer, QString::fromLatin1(servidor->baseUrl()));
    }
    void cleanup()
    {
        servidor.reset();
        home.reset();
    }

    void abreComUsuarioDaConfiguracaoEEnterAvanca()
    {
        GravarConfig(Config::Usuario, QStringLiteral("maria"));
        servidor->reply(Login + QStringLiteral("maria/1234"), 200, resposta("S", "S", "S", "S", "S", "S"));
        TPermissoesColetor permissoes;
        TFrmLogin tela(permissoes);
        tela.show();
        QApplication::setActiveWindow(&tela);
        QVERIFY(QTest::qWaitForWindowActive(&tela));

        auto* editUsuario = achar<QLineEdit>(&tela, "EditUsuario");
        auto* editSenha = achar<QLineEdit>(&tela, "EditSenha");
        QCOMPARE(editUsuario->text(), QStringLiteral("maria"));
        QCOMPARE(editSenha->text(), QString());
        QCOMPARE(editSenha->echoMode(), QLineEdit::Password);
        QVERIFY(!achar<QLabel>(&tela, "lbErrro")->isVisible());

        QTest::keyClick(editUsuario, Qt::Key_Return);
        QTRY_VERIFY(editSenha->hasFocus());
        QTest::keyClicks(editSenha, QStringLiteral("1234"));
        QTest::keyClick(editSenha, Qt::Key_Return);

        QCOMPARE(tela.result(), int(QDialog::Accepted));
        QCOMPARE(permissoes.Usuario, QStringLiteral("maria"));
        QVERIFY(permissoes.RemoverEtiquetas && permissoes.Expedicao && permissoes.Paletizacao
                && permissoes.InserirPaleteEmPalete && permissoes.ValidarTransferencia);
        QCOMPARE(servidor->paths(), QStringList{Login + QStringLiteral("maria/1234")});
    }

    void menuAplicaAsPermissoesDoLogin_data()
    {
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QStringList>("fluxos");
        QTest::newRow("tudo N") << resposta("S", "N", "N", "N", "N", "N") << QStringList{};
        QTest::newRow("só transferência") << resposta("S", "N", "N", "N", "N", "S")
                                          << QStringList{QStringLiteral("btnTransferencia")};
        QTest::newRow("s minúsculo e palavra longa") << resposta("S", "N", "s", "SIM", "N", "N") << QStringList{};
        QTest::newRow("campo ausente não concede")
            << QByteArray(R"({"result":[{"fields":{"UsuarioValido":"S","Expedicao":"S"}}]})")
            << QStringList{QStringLiteral("BtnExpedir"), QStringLiteral("BtnDevolucoes")};
    }

    void menuAplicaAsPermissoesDoLogin()
    {
        QFETCH(QByteArray, corpo);
        QFETCH(QStringList, fluxos);
        servidor->reply(Login + QStringLiteral("op/1"), 200, corpo);
        TDMDados dados;
        TPermissoesColetor& permissoes = dados.Permissoes;
        TFormInicio menu(dados);
        menu.show();

        testsupport::whenModal<TFrmLogin>([](TFrmLogin* tela) { entrarComo(tela, QStringLiteral("op"), QStringLiteral("1")); });
        achar<QPushButton>(&menu, "BtnLogin")->click();

        QStringList visiveis = fluxosVisiveis(menu);
        QStringList esperados = fluxos;
        visiveis.sort();
        esperados.sort();
        QCOMPARE(visiveis, esperados);
        QCOMPARE(permissoes.Usuario, QStringLiteral("op"));
    }

    void senhaRecusadaMostraLinhaVermelhaAteOProximoAceite()
    {
        servidor->reply(Login + QStringLiteral("op/errada"), 200, resposta("N", "S", "S", "S", "S", "S"));
        servidor->reply(Login + QStringLiteral("op/certa"), 200, resposta("S", "N", "S", "N", "N", "N"));
        testsupport::DialogRecorder dialogos;
        TPermissoesColetor permissoes;
        TFrmLogin tela(permissoes);
        tela.show();

        entrarComo(&tela, QStringLiteral("op"), QStringLiteral("errada"));
        auto* linha = achar<QLabel>(&tela, "lbErrro");
        QVERIFY(linha->isVisible());
        QCOMPARE(linha->text(), QStringLiteral("Usuário ou Senha Invalida!"));
        QCOMPARE(achar<QLineEdit>(&tela, "EditSenha")->text(), QString());
        QCOMPARE(achar<QLineEdit>(&tela, "EditUsuario")->text(), QStringLiteral("op"));
        QVERIFY(tela.isVisible());
        QVERIFY(!permissoes.Expedicao);

        QTest::keyClicks(achar<QLineEdit>(&tela, "EditSenha"), QStringLiteral("cer"));
        QVERIFY(linha->isVisible());
        QTest::keyClicks(achar<QLineEdit>(&tela, "EditSenha"), QStringLiteral("ta"));
        QTest::keyClick(achar<QLineEdit>(&tela, "EditSenha"), Qt::Key_Return);
        QVERIFY(linha->isHidden());
        QVERIFY(permissoes.Expedicao);
        QVERIFY(dialogos.entries().isEmpty());
    }

    void operadorAnteriorFicaQuandoOutroFalhaESai()
    {
        servidor->reply(Login + QStringLiteral("A/1"), 200, resposta("S", "N", "S", "N", "N", "N"));
        servidor->reply(Login + QStringLiteral("B/2"), 200, resposta("N", "S", "S", "S", "S", "S"));
        TDMDados dados;
        TPermissoesColetor& permissoes = dados.Permissoes;
        TFormInicio menu(dados);
        menu.show();

        testsupport::whenModal<TFrmLogin>([](TFrmLogin* tela) { entrarComo(tela, QStringLiteral("A"), QStringLiteral("1")); });
        achar<QPushButton>(&menu, "BtnLogin")->click();
        testsupport::whenModal<TFrmLogin>([](TFrmLogin* tela) {
            entrarComo(tela, QStringLiteral("B"), QStringLiteral("2"));
            achar<QPushButton>(tela, "BtnVoltar")->click();
        });
        achar<QPushButton>(&menu, "Button1")->click();

        QCOMPARE(permissoes.Usuario, QStringLiteral("A"));
        QVERIFY(permissoes.Expedicao && !permissoes.Paletizacao);
        QCOMPARE(fluxosVisiveis(menu), (QStringList{QStringLiteral("BtnExpedir"), QStringLiteral("BtnDevolucoes")}));
    }

    void nomeComEspacoEBarraViajaComoUmParametro()
    {
        servidor->reply(Login, 200, resposta("N", "N", "N", "N", "N", "N"));
        TPermissoesColetor permissoes;
        TFrmLogin tela(permissoes);
        entrarComo(&tela, QStringLiteral("ana maria/x"), QStringLiteral("p w"));
        QCOMPARE(servidor->paths(), QStringList{Login + QStringLiteral("ana%20maria%2Fx/p%20w")});
    }

    void servidorForaDoArAvisaEMantemATela()
    {
        QByteArray desligado;
        {
            testsupport::FakeServer antes;
            desligado = antes.baseUrl();
        } // nothing listens there now: the connection is refused
        GravarConfig(Config::URLServer, QString::fromLatin1(desligado));
        testsupport::DialogRecorder dialogos;
        TPermissoesColetor permissoes;
        permissoes.Usuario = QStringLiteral("A");
        TFrmLogin tela(permissoes);
        tela.show();
        entrarComo(&tela, QStringLiteral("B"), QStringLiteral("2"));

        // One box: the action, the wireless, and libcurl's reason.
        const QStringList mensagens = dialogos.texts();
        QCOMPARE(mensagens.size(), 1);
        QVERIFY2(mensagens.first().startsWith(QStringLiteral("Não foi possivel buscar usuário. Verifique Wireless.\n")),
                 qPrintable(mensagens.first()));
        QCOMPARE(achar<QLineEdit>(&tela, "EditSenha")->text(), QStringLiteral("2"));
        QCOMPARE(permissoes.Usuario, QStringLiteral("A"));
        QVERIFY(tela.isVisible());
    }

    void respostaSemUsuarioValidoNaoDerruba()
    {
        servidor->reply(Login, 200, R"({"result":[{"fields":{}}]})");
        testsupport::DialogRecorder dialogos;
        TPermissoesColetor permissoes;
        TFrmLogin tela(permissoes);
        entrarComo(&tela, QStringLiteral("x"), QStringLiteral("y"));
        QCOMPARE(dialogos.entries().size(), 1);
        QVERIFY(permissoes.Usuario.isEmpty());
    }
};

QTEST_MAIN(TstLogin)
#include "tst_login.moc"
