#include "config.h"
#include "dadosdocoletor.h"
#include "dialogrecorder.h"
#include "fakeserver.h"
#include "modalhelper.h"
#include "telalogin.h"
#include "telamenu.h"
#include "telateste.h"
#include "testhome.h"

#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

const QString Login = QStringLiteral("/datasnap/rest/TSMExpedicao/fsLogin/");

QByteArray resposta(const char* valido, const char* remover, const char* expedicao, const char* paletizacao,
                    const char* palEmPal, const char* transferencia) {
    return QStringLiteral(R"({"result":[{"type":"TUsuario","id":1,"fields":{"UsuarioValido":"%1",)"
                          R"("RemoverEtiquetas":"%2","Expedicao":"%3","Paletizacao":"%4",)"
                          R"("InserirPaleteEmPalete":"%5","ValidarTransferencia":"%6"}}]})")
        .arg(QLatin1String(valido), QLatin1String(remover), QLatin1String(expedicao),
             QLatin1String(paletizacao), QLatin1String(palEmPal), QLatin1String(transferencia))
        .toUtf8();
}

template <class T> T* achar(QWidget* tela, const char* nome) {
    T* w = tela->findChild<T*>(QLatin1String(nome));
    if (!w)
        qFatal("%s not found", nome);
    return w;
}

// The captions of the flow buttons the menu shows.
QStringList fluxosVisiveis(const QWidget& menu) {
    QStringList legendas;
    for (const QPushButton* botao : menu.findChildren<QPushButton*>(QStringLiteral("btnFluxo")))
        if (botao->isVisible())
            legendas << botao->accessibleName();
    return legendas;
}

// Types a name and password on the open login screen and presses Enter twice, as an operator does.
void entrarComo(TelaLogin* tela, const QString& usuario, const QString& senha) {
    auto* editUsuario = achar<QLineEdit>(tela, "edtUsuario");
    editUsuario->clear();
    QTest::keyClicks(editUsuario, usuario);
    QTest::keyClick(editUsuario, Qt::Key_Return);
    auto* editSenha = achar<QLineEdit>(tela, "edtSenha");
    QTest::keyClicks(editSenha, senha);
    QTest::keyClick(editSenha, Qt::Key_Return);
}

} // namespace

class TstLogin : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::TestHome> home;
    std::unique_ptr<testsupport::FakeServer> servidor;

private slots:
    void initTestCase() { usarAparenciaDoPrograma(); }
    void init() {
        home = std::make_unique<testsupport::TestHome>();
        servidor = std::make_unique<testsupport::FakeServer>();
        gravarConfig(Config::URLServer, QString::fromLatin1(servidor->baseUrl()));
    }
    void cleanup() {
        servidor.reset();
        home.reset();
    }

    void abreComUsuarioDaConfiguracaoEEnterAvanca() {
        gravarConfig(Config::Usuario, QStringLiteral("maria"));
        servidor->reply(Login + QStringLiteral("maria/1234"), 200, resposta("S", "S", "S", "S", "S", "S"));
        PermissoesColetor permissoes;
        TelaLogin tela(permissoes);
        tela.show();
        QApplication::setActiveWindow(&tela);
        QVERIFY(QTest::qWaitForWindowActive(&tela));

        auto* editUsuario = achar<QLineEdit>(&tela, "edtUsuario");
        auto* editSenha = achar<QLineEdit>(&tela, "edtSenha");
        QCOMPARE(editUsuario->text(), QStringLiteral("maria"));
        QCOMPARE(editSenha->text(), QString());
        QCOMPARE(editSenha->echoMode(), QLineEdit::Password);
        QVERIFY(!achar<QLabel>(&tela, "lblErro")->isVisible());

        QTest::keyClick(editUsuario, Qt::Key_Return);
        QTRY_VERIFY(editSenha->hasFocus());
        QTest::keyClicks(editSenha, QStringLiteral("1234"));
        QTest::keyClick(editSenha, Qt::Key_Return);

        QCOMPARE(tela.result(), int(QDialog::Accepted));
        QCOMPARE(permissoes.usuario, QStringLiteral("maria"));
        QVERIFY(permissoes.removerEtiquetas && permissoes.expedicao && permissoes.paletizacao &&
                permissoes.inserirPaleteEmPalete && permissoes.validarTransferencia);
        QCOMPARE(servidor->paths(), QStringList{Login + QStringLiteral("maria/1234")});
    }

    void menuAplicaAsPermissoesDoLogin_data() {
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QStringList>("fluxos");
        QTest::newRow("tudo N") << resposta("S", "N", "N", "N", "N", "N") << QStringList{};
        QTest::newRow("só transferência")
            << resposta("S", "N", "N", "N", "N", "S") << QStringList{QStringLiteral("Transferência")};
        QTest::newRow("s minúsculo e palavra longa")
            << resposta("S", "N", "s", "SIM", "N", "N") << QStringList{};
        QTest::newRow("campo ausente não concede")
            << QByteArray(R"({"result":[{"fields":{"UsuarioValido":"S","Expedicao":"S"}}]})")
            << QStringList{QStringLiteral("Expedição"), QStringLiteral("Devoluções Nota")};
    }

    void menuAplicaAsPermissoesDoLogin() {
        QFETCH(QByteArray, corpo);
        QFETCH(QStringList, fluxos);
        servidor->reply(Login + QStringLiteral("op/1"), 200, corpo);
        DadosDoColetor dados;
        PermissoesColetor& permissoes = dados.permissoes;
        TelaMenu menu(dados);
        menu.show();

        testsupport::whenModal<TelaLogin>(
            [](TelaLogin* tela) { entrarComo(tela, QStringLiteral("op"), QStringLiteral("1")); });
        achar<QPushButton>(&menu, "btnLogin")->click();

        QStringList visiveis = fluxosVisiveis(menu);
        QStringList esperados = fluxos;
        visiveis.sort();
        esperados.sort();
        QCOMPARE(visiveis, esperados);
        QCOMPARE(permissoes.usuario, QStringLiteral("op"));
    }

    void senhaRecusadaMostraLinhaVermelhaAteOProximoAceite() {
        servidor->reply(Login + QStringLiteral("op/errada"), 200, resposta("N", "S", "S", "S", "S", "S"));
        servidor->reply(Login + QStringLiteral("op/certa"), 200, resposta("S", "N", "S", "N", "N", "N"));
        testsupport::DialogRecorder dialogos;
        PermissoesColetor permissoes;
        TelaLogin tela(permissoes);
        tela.show();

        entrarComo(&tela, QStringLiteral("op"), QStringLiteral("errada"));
        auto* linha = achar<QLabel>(&tela, "lblErro");
        QVERIFY(linha->isVisible());
        QCOMPARE(linha->text(), QStringLiteral("Usuário ou Senha Invalida!"));
        // Read at arm's length, whole.
        QVERIFY(QFontInfo(linha->font()).pixelSize() >= 20);
        cabeNaTela(tela);
        guardarImagem(tela, QStringLiteral("login-erro"));
        QCOMPARE(achar<QLineEdit>(&tela, "edtSenha")->text(), QString());
        QCOMPARE(achar<QLineEdit>(&tela, "edtUsuario")->text(), QStringLiteral("op"));
        QVERIFY(tela.isVisible());
        QVERIFY(!permissoes.expedicao);

        QTest::keyClicks(achar<QLineEdit>(&tela, "edtSenha"), QStringLiteral("cer"));
        QVERIFY(linha->isVisible());
        QTest::keyClicks(achar<QLineEdit>(&tela, "edtSenha"), QStringLiteral("ta"));
        QTest::keyClick(achar<QLineEdit>(&tela, "edtSenha"), Qt::Key_Return);
        QVERIFY(linha->isHidden());
        QVERIFY(permissoes.expedicao);
        QVERIFY(dialogos.entries().isEmpty());
    }

    void operadorAnteriorFicaQuandoOutroFalhaESai() {
        servidor->reply(Login + QStringLiteral("A/1"), 200, resposta("S", "N", "S", "N", "N", "N"));
        servidor->reply(Login + QStringLiteral("B/2"), 200, resposta("N", "S", "S", "S", "S", "S"));
        DadosDoColetor dados;
        PermissoesColetor& permissoes = dados.permissoes;
        TelaMenu menu(dados);
        menu.show();

        testsupport::whenModal<TelaLogin>(
            [](TelaLogin* tela) { entrarComo(tela, QStringLiteral("A"), QStringLiteral("1")); });
        achar<QPushButton>(&menu, "btnLogin")->click();
        testsupport::whenModal<TelaLogin>([](TelaLogin* tela) {
            entrarComo(tela, QStringLiteral("B"), QStringLiteral("2"));
            achar<QPushButton>(tela, "btnVoltar")->click();
        });
        achar<QPushButton>(&menu, "btnLoginRodape")->click();

        QCOMPARE(permissoes.usuario, QStringLiteral("A"));
        QVERIFY(permissoes.expedicao && !permissoes.paletizacao);
        QCOMPARE(fluxosVisiveis(menu),
                 (QStringList{QStringLiteral("Expedição"), QStringLiteral("Devoluções Nota")}));
    }

    void nomeComEspacoEBarraViajaComoUmParametro() {
        servidor->reply(Login, 200, resposta("N", "N", "N", "N", "N", "N"));
        PermissoesColetor permissoes;
        TelaLogin tela(permissoes);
        entrarComo(&tela, QStringLiteral("ana maria/x"), QStringLiteral("p w"));
        QCOMPARE(servidor->paths(), QStringList{Login + QStringLiteral("ana%20maria%2Fx/p%20w")});
    }

    void servidorForaDoArAvisaEMantemATela() {
        QByteArray desligado;
        {
            testsupport::FakeServer antes;
            desligado = antes.baseUrl();
        } // nothing listens there now: the connection is refused
        gravarConfig(Config::URLServer, QString::fromLatin1(desligado));
        testsupport::DialogRecorder dialogos;
        PermissoesColetor permissoes;
        permissoes.usuario = QStringLiteral("A");
        TelaLogin tela(permissoes);
        tela.show();
        entrarComo(&tela, QStringLiteral("B"), QStringLiteral("2"));

        // One box: the action, the wireless, and libcurl's reason.
        const QStringList mensagens = dialogos.texts();
        QCOMPARE(mensagens.size(), 1);
        QVERIFY2(mensagens.first().startsWith(
                     QStringLiteral("Não foi possivel buscar usuário. Verifique Wireless.\n")),
                 qPrintable(mensagens.first()));
        QCOMPARE(achar<QLineEdit>(&tela, "edtSenha")->text(), QStringLiteral("2"));
        QCOMPARE(permissoes.usuario, QStringLiteral("A"));
        QVERIFY(tela.isVisible());
    }

    void respostaSemUsuarioValidoNaoDerruba() {
        servidor->reply(Login, 200, R"({"result":[{"fields":{}}]})");
        testsupport::DialogRecorder dialogos;
        PermissoesColetor permissoes;
        TelaLogin tela(permissoes);
        entrarComo(&tela, QStringLiteral("x"), QStringLiteral("y"));
        QCOMPARE(dialogos.entries().size(), 1);
        QVERIFY(permissoes.usuario.isEmpty());
    }
};

QTEST_MAIN(TstLogin)
#include "tst_login.moc"
