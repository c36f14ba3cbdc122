/*
 * Drives the menu through its real widgets and compares what it shows and opens with what is
 * expected. The helpers before the test class find buttons by accessible name, answer the modal
 * screens a click opens, and build the login replies that a local fake server gives. Each test has
 * a TestHome of its own, made by init() and dropped by cleanup(), and builds its TelaMenu over its
 * own DadosDoColetor. A server address is written to the configuration before the menu is built. A
 * modal watch is armed before the click that opens the screen, because the tests check its result
 * as soon as click() returns.
 */
#include "config.h"
#include "dadosdocoletor.h"
#include "dialogrecorder.h"
#include "fakeserver.h"
#include "filaleituras.h"
#include "fluxos.h"
#include "leituraentradatunnel.h"
#include "modalhelper.h"
#include "soundrecorder.h"
#include "stampedkeys.h"
#include "telalogin.h"
#include "telamenu.h"
#include "telapadrao.h"
#include "telateste.h"
#include "testhome.h"
#include "worker.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// A button's caption without the key shown before it.
QString legenda(const QPushButton* botao) {
    // text() also holds the digit and a line break, as teclasDoMenu() checks, so every lookup by
    // caption relies on the menu giving its buttons an accessible name.
    return botao->accessibleName();
}

// Gives an empty list for a window not yet shown, because isVisible() needs the parents visible
// too. Duplicates are kept: two buttons with one caption count twice.
QStringList botoesVisiveis(const QWidget& tela) {
    QStringList nomes;
    for (const QPushButton* botao : tela.findChildren<QPushButton*>())
        if (botao->isVisible())
            nomes << legenda(botao);
    // findChildren() follows the object tree, not the layout, so sorting frees the comparison from
    // the order in which the menu creates its buttons.
    nomes.sort();
    return nomes;
}

// Looks at hidden buttons as well, so a test can press one that the permissions hide. The first
// match wins, which makes "Login", a caption two buttons share, a poor key here.
QPushButton* botaoDoMenu(const QWidget& menu, const QString& legenda) {
    // The parameter hides the function of the same name, so the call needs the leading "::".
    for (QPushButton* botao : menu.findChildren<QPushButton*>())
        if (::legenda(botao) == legenda)
            return botao;
    // Ends the whole run: a missing button means the test and the menu disagree on a caption, and
    // qFatal() never returns, so no null pointer reaches the callers.
    qFatal("no button %s on the menu", qPrintable(legenda));
}

// The captions of the flow buttons the menu shows, in the table's order.
QStringList fluxosVisiveis(const QWidget& menu) {
    // The flow buttons share one object name, which tells them from "Login" and the others. The
    // list stays unsorted, so the comparison also covers their order.
    QStringList legendas;
    for (const QPushButton* botao : menu.findChildren<QPushButton*>(QStringLiteral("btnFluxo")))
        if (botao->isVisible())
            legendas << legenda(botao);
    return legendas;
}

// The title of the next screen the menu opens, which is then closed with its "Voltar".
std::shared_ptr<const testsupport::ModalWatch> quandoAbrirTela(QString& titulo) {
    // The watch writes to the caller's string, which must outlive it. Should no screen open, the
    // string stays empty and acted() stays false.
    return testsupport::whenModal([](QWidget* w) { return qobject_cast<TelaPadrao*>(w) != nullptr; },
                                  [&titulo](QWidget* w) {
                                      // The title is taken before the click that closes the
                                      // screen.
                                      titulo = w->windowTitle();
                                      w->findChild<QPushButton*>(QStringLiteral("btnVoltar"))->click();
                                  });
}

// An accepted login's reply granting every permission but the one given.
QByteArray respostaDoLogin(Permissao negada) {
    // The finished reply has the form {"result":[{"fields":{"UsuarioValido":"S", ...}}]}, with one
    // "S" or "N" field for each entry of chavesDePermissao. Callers pass {} when no flow is to be
    // denied.
    QJsonObject campos{{QStringLiteral("UsuarioValido"), QStringLiteral("S")}};
    for (const ChaveDePermissao& chave : chavesDePermissao)
        campos.insert(QLatin1String(chave.campo),
                      chave.permissao == negada ? QStringLiteral("N") : QStringLiteral("S"));
    const QJsonObject usuario{{QStringLiteral("fields"), campos}};
    return QJsonDocument(QJsonObject{{QStringLiteral("result"), QJsonArray{usuario}}})
        .toJson(QJsonDocument::Compact);
}

// Logs "op" in through the menu's "Login", the server answering with that reply.
void entrar(QWidget& menu, testsupport::FakeServer& servidor, const QByteArray& resposta) {
    // The path ends in the user and the password typed below, "op" and "1"; change one and the
    // other must follow, or the request will not match this reply.
    servidor.reply(QStringLiteral("/datasnap/rest/TSMExpedicao/fsLogin/op/1"), 200, resposta);
    testsupport::whenModal<TelaLogin>([](TelaLogin* tela) {
        tela->findChild<QLineEdit*>(QStringLiteral("edtUsuario"))->setText(QStringLiteral("op"));
        auto* senha = tela->findChild<QLineEdit*>(QStringLiteral("edtSenha"));
        QTest::keyClicks(senha, QStringLiteral("1"));
        // Return in the password box submits the login, so no button of that screen is needed.
        QTest::keyClick(senha, Qt::Key_Return);
    });
    // Comes last: the reply and the watch must both be in place before the login screen opens.
    menu.findChild<QPushButton*>(QStringLiteral("btnLogin"))->click();
}

} // namespace

// QtTest runs the private slots in turn, with init() and cleanup() around every test and every row
// of its data.
class TstMenu : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::TestHome> home;

private slots:
    // Done once, before any menu is built, since the look belongs to the application and not to
    // one window.
    void initTestCase() { usarAparenciaDoPrograma(); }
    void init() { home = std::make_unique<testsupport::TestHome>(); }
    // Runs even after a failed check has returned early from the test, so the next one never
    // starts in an old home.
    void cleanup() { home.reset(); }

    // With no login the permissions keep their defaults, and no flow button may appear.
    void primeiraVezSoOferecePassosSemLogin() {
        gravarConfig(Config::URLServer, QStringLiteral("http://servidor:8080"));
        DadosDoColetor dados;
        TelaMenu menu(dados);
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));

        QCOMPARE(menu.windowTitle(), QStringLiteral("Expedição de Cargas"));
        // The list is written in sorted order to match botoesVisiveis(), and "Login" stands twice
        // because two visible buttons carry it.
        QCOMPARE(botoesVisiveis(menu), (QStringList{QStringLiteral("Configurações"), QStringLiteral("Login"),
                                                    QStringLiteral("Login"), QStringLiteral("Sair")}));
        const auto* imagem = menu.findChild<QLabel*>(QStringLiteral("lblBanner"));
        QVERIFY(imagem->isVisible());
        // A label can be visible and still have no picture, so the pixmap is checked apart from
        // the visibility.
        QVERIFY(!imagem->pixmap().isNull());
        QCOMPARE(menu.findChild<QLabel*>(QStringLiteral("lblVersao"))->text(),
                 QStringLiteral("Coletor Versão 1.6.3"));
        QCOMPARE(menu.findChild<QLabel*>(QStringLiteral("lblServidor"))->text(),
                 QStringLiteral("Servidor: http://servidor:8080"));
    }

    // The foot tells who is logged in, how many reads wait, and what the last call to the server found,
    // as the calls and the reads of any screen change it.
    void rodapeMostraQuemEComo() {
        // Held by pointer so that the test can destroy it halfway and leave the address without a
        // listener.
        auto servidor = std::make_unique<testsupport::FakeServer>();
        gravarConfig(Config::URLServer, QString::fromLatin1(servidor->baseUrl()));
        testsupport::DialogRecorder dialogos;
        testsupport::SoundRecorder sons;
        DadosDoColetor dados;
        FilaLeituras fila{QString()}; // freed before the data its reads are applied to
        // The installed queue is a local object, so it is taken out again at the end of the test,
        // before it is destroyed.
        FilaLeituras::instala(&fila);
        TelaMenu menu(dados);
        mostrar(menu);
        // Looks the label up at each call, so the QTRY macros below see the current text on every
        // try.
        const auto texto = [&menu](const char* nome) { return filho<QLabel>(menu, nome)->text(); };
        // QColor::name() gives lower-case "#rrggbb", and the expected colours must be written the
        // same way.
        const auto faixa = [&menu] {
            return filho<QFrame>(menu, "pnlRodape")->palette().color(QPalette::Window).name();
        };
        QCOMPARE(texto("lblTituloOperador"), QStringLiteral("Operador:"));
        QCOMPARE(texto("lblOperador"), QStringLiteral("nenhum"));
        QCOMPARE(texto("lblTituloLeituras"), QStringLiteral("Aguardando:"));
        QCOMPARE(texto("lblLeituras"), QStringLiteral("nenhuma"));
        QCOMPARE(texto("lblConexao"), QString()); // nothing asked of this server yet
        // The strip has three states here: this blue while nothing is known of the server, green
        // after an answer and red after a failed call.
        QCOMPARE(faixa(), QStringLiteral("#004488"));
        cabeNaTela(menu);
        guardarImagem(menu, QStringLiteral("menu-sem-login"));

        entrar(menu, *servidor, respostaDoLogin({}));
        QCOMPARE(texto("lblOperador"), QStringLiteral("op"));
        // Only the start is compared, because the time that follows changes from run to run. The
        // wait is needed as the label may change after the login screen has closed.
        QTRY_VERIFY2(texto("lblConexao").startsWith(QStringLiteral("Servidor respondeu às ")),
                     qPrintable(texto("lblConexao")));
        QCOMPARE(faixa(), QStringLiteral("#1e6b1e"));
        guardarImagem(menu, QStringLiteral("menu-com-login"));

        // The server gone: the reads are kept and counted, and the strip turns red.
        servidor.reset();
        // Two reads with different labels are started, which gives the "2 leituras" expected below
        // once both have failed to reach the server.
        for (const char* etiqueta : {"B1", "B2"})
            (new LeituraEntradaTunnel(
                 {QStringLiteral("1"), QString::fromLatin1(etiqueta), QStringLiteral("op")}, dados.devolucao))
                ->start();
        QTRY_COMPARE(texto("lblLeituras"), QStringLiteral("2 leituras"));
        QTRY_VERIFY2(texto("lblConexao").startsWith(QStringLiteral("Sem conexão com o servidor às ")),
                     qPrintable(texto("lblConexao")));
        QCOMPARE(faixa(), QStringLiteral("#b00000"));
        guardarImagem(menu, QStringLiteral("menu-sem-conexao"));

        QVERIFY(dialogos.entries().isEmpty());
        // The workers must end while the queue, the menu and the data still exist; only then is
        // the queue uninstalled and the locals destroyed.
        QTRY_COMPARE(platform::liveWorkerCount(), 0);
        FilaLeituras::instala(nullptr);
    }

    // Another address saved in the settings: what the last call found of the old one is not told of it.
    void outroEnderecoNadaSabido() {
        testsupport::FakeServer servidor;
        gravarConfig(Config::URLServer, QString::fromLatin1(servidor.baseUrl()));
        DadosDoColetor dados;
        TelaMenu menu(dados);
        mostrar(menu);
        entrar(menu, servidor, respostaDoLogin({}));
        auto* conexao = filho<QLabel>(menu, "lblConexao");
        // Waits until the first server's result is on show; without it the empty text checked
        // later would prove nothing.
        QTRY_VERIFY(!conexao->text().isEmpty());

        // Both servers listen at the same time, so their addresses cannot be equal.
        testsupport::FakeServer outro;
        gravarConfig(Config::URLServer, QString::fromLatin1(outro.baseUrl()));
        // Another window is shown and then the menu again. The menu is not told of the new
        // address; it has to notice it on coming back.
        QWidget outra;
        mostrar(outra);
        mostrar(menu); // back from the settings screen
        QCOMPARE(conexao->text(), QString());
        QCOMPARE(filho<QFrame>(menu, "pnlRodape")->palette().color(QPalette::Window).name(),
                 QStringLiteral("#004488"));
    }

    // A name longer than its place is cut with "…", and whole in its tooltip.
    void operadorDeNomeLongo() {
        // The name goes straight into the permissions, before the menu is built, so no server or
        // login is needed.
        DadosDoColetor dados;
        dados.permissoes.usuario = QStringLiteral("maria aparecida dos santos");
        TelaMenu menu(dados);
        mostrar(menu);
        auto* operador = filho<QLabel>(menu, "lblOperador");
        // 0x2026 is the single character "…", not three full stops.
        QVERIFY2(operador->text().endsWith(QChar(0x2026)), qPrintable(operador->text()));
        QCOMPARE(operador->toolTip(), dados.permissoes.usuario);
        cabeNaTela(menu);
    }

    // Each row lists only the flow captions; the test adds the four buttons that are there
    // whatever the permissions. One permission can show two flows, as the first two rows expect.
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

    // Permissions set before the menu is built must count from the start, except the transfer one:
    // it is true in every row, yet no row expects "Transferência".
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

        // For "só expedição" the sorted result is Configurações, Devoluções Nota, Expedição,
        // Login, Login, Sair.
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
        // The menu must be hidden by the time click() returns; nothing waits for it.
        menu.findChild<QPushButton*>(QStringLiteral("btnSair"))->click();
        QVERIFY(!menu.isVisible());
    }

    // Each button's digit, shown on it, presses it; a scanner's read typed at the menu, digits and all,
    // presses none (no box here takes it).
    void teclasDoMenu() {
        // Tells a key press from a scan by the time stamps given to the keys, not by real waiting,
        // so the result does not depend on the machine's speed.
        DadosDoColetor dados;
        dados.permissoes.expedicao = true;
        TelaMenu menu(dados);
        mostrar(menu);
        QPushButton* expedicao = botaoDoMenu(menu, QStringLiteral("Expedição"));
        // The digit is read from the button, so reordering the flows does not break the test.
        const QString digito = expedicao->text().left(1);
        QVERIFY2(expedicao->text() == digito + QStringLiteral("\nExpedição"), qPrintable(expedicao->text()));
        testsupport::StampedKeys teclado;
        QString aberta;
        // Armed before the scan, so that a screen opened by mistake would be caught by the check
        // after it.
        const auto tela = quandoAbrirTela(aberta);

        // With the digit 3, say, this types "30001": the first character alone would press the
        // button if it were taken as a key.
        teclado.scan(&menu, digito + QStringLiteral("0001"), 0);
        QVERIFY(!tela->acted());

        // Qt::Key_0 to Qt::Key_9 are consecutive, so adding the digit gives its key. The stamp of
        // 2000 sets this press well apart from the scan, which starts at 0.
        teclado.press(&menu, Qt::Key_0 + digito.toInt(), digito, 2000);
        QTRY_VERIFY(tela->acted());
        QCOMPARE(aberta, QStringLiteral("Selecionar Carga"));
        QVERIFY(menu.isVisible());
    }

    // The caption of a button and the title of its screen often differ, so each row gives both.
    void fluxosAbremSuasTelas_data() {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("Devoluções Nota") << QStringLiteral("Devoluções Nota") << QStringLiteral("Devoluções");
        QTest::newRow("Entrada Tunnel")
            << QStringLiteral("Entrada Tunnel") << QStringLiteral("Entrada no Tunnel");
        QTest::newRow("Expedição") << QStringLiteral("Expedição") << QStringLiteral("Selecionar Carga");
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
        const auto tela = quandoAbrirTela(aberta);
        botaoDoMenu(menu, botao)->click();
        // No waiting here: click() must have opened the screen, and the watch closed it, before
        // returning.
        QVERIFY(tela->acted());
        QCOMPARE(aberta, titulo);
        QVERIFY(dialogos.entries().isEmpty());
        QVERIFY(menu.isVisible());
    }

    // The table of flows, each entry as an operator meets it: a login that grants its permission shows
    // its button, which opens its first screen; a login that grants every other permission hides it, and
    // pressing it anyway opens nothing.
    void cadaFluxoDaTabela_data() {
        // The first screen of each flow, by the caption of its button: a flow added to the table needs its
        // line here.
        const QHash<QString, QString> primeiraTela{
            {QStringLiteral("Entrada Tunnel"), QStringLiteral("Entrada no Tunnel")},
            {QStringLiteral("Paletização"), QStringLiteral("Criação de Paletes")},
            {QStringLiteral("Expedição"), QStringLiteral("Selecionar Carga")},
            {QStringLiteral("Devoluções Nota"), QStringLiteral("Devoluções")},
            {QStringLiteral("Transferência"), QStringLiteral("Selecionar Transferência")},
        };
        // The row carries a position in the table, so the test column can be a plain int.
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("titulo");
        for (int i = 0; i < fluxosDoMenu().size(); ++i) {
            const QString legenda = fluxosDoMenu().at(i).legenda;
            // value() gives an empty title for a caption missing from the hash, and the test
            // refuses an empty title. A new flow therefore fails with a clear message instead of
            // being skipped.
            QTest::newRow(qPrintable(legenda)) << i << primeiraTela.value(legenda);
        }
    }

    void cadaFluxoDaTabela() {
        QFETCH(int, indice);
        QFETCH(QString, titulo);
        QVERIFY2(!titulo.isEmpty(), "a flow of the table without its first screen in this test");
        const FluxoDoMenu& fluxo = fluxosDoMenu().at(indice);
        testsupport::FakeServer servidor;
        gravarConfig(Config::URLServer, QString::fromLatin1(servidor.baseUrl()));
        testsupport::DialogRecorder dialogos;
        DadosDoColetor dados;
        TelaMenu menu(dados);
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        // The same pointer is used through both logins, so the menu must show and hide its buttons
        // and not build new ones.
        QPushButton* botao = botaoDoMenu(menu, fluxo.legenda);
        QVERIFY(botao->isHidden());

        entrar(menu, servidor, respostaDoLogin({}));
        QVERIFY(botao->isVisible());
        QString aberta;
        const auto tela = quandoAbrirTela(aberta);
        botao->click();
        QVERIFY(tela->acted());
        QCOMPARE(aberta, titulo);

        // The second login is by the same user at the same path, now without this flow's
        // permission, so it must also take away what the first one gave.
        entrar(menu, servidor, respostaDoLogin(fluxo.permissao));
        QVERIFY(!botao->isVisible());
        QStringList esperados;
        // Compares permissions and not captions, since flows can share one: losing the permission
        // of "Expedição" hides "Devoluções Nota" too, and neither may be expected.
        for (const FluxoDoMenu& outro : fluxosDoMenu())
            if (outro.permissao != fluxo.permissao)
                esperados << outro.legenda;
        QCOMPARE(fluxosVisiveis(menu), esperados);
        // click() works on a hidden button, so the menu itself must refuse. The sentinel would
        // list a screen that opened, and its empty list shows that none did.
        testsupport::ModalSentinel sentinela;
        botao->click();
        QCOMPARE(sentinela.closed(), QStringList{});
        QVERIFY(dialogos.entries().isEmpty());
    }
};

// The class is declared in a .cpp file, so the moc output must be included after it for Q_OBJECT
// to link.
QTEST_MAIN(TstMenu)
#include "tst_menu.moc"
