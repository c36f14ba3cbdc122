// The pallet search and new pallet screens against a scripted server.
#include "modalhelper.h"
#include "paletefixture.h"
#include "telanovopalete.h"
#include "telapesquisapalete.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

namespace {

// Shorthand for a pallet reply where only the code and the open or closed state matter: with "S"
// the tests expect the status "Ativo", with "N" they expect "Finalizado".
QByteArray palete(int codigo, const char* transferencia) {
    return PaleteFixture::palete({.codigo = codigo, .transferencia = transferencia});
}

} // namespace

// Unlike the assembly tests, these load no pallet up front: what the screens work on comes from
// the replies each test scripts. Searches, prints and reopenings are checked directly after the
// simulated read or click, so those requests must be complete when the call returns.
class TstPesquisa : public QObject {
    Q_OBJECT
    std::unique_ptr<PaleteFixture> f;

private slots:
    void init() { f = std::make_unique<PaleteFixture>(); }
    void cleanup() { f.reset(); }

    // The kind chosen sets the end of the path, S/P for a pallet and S/I for a box. A pallet label
    // of 20 characters loses its leading 00, so both pallet rows must send the same 18 digits,
    // while a box code goes out as read.
    void buscaPeloTipoEscolhido_data() {
        QTest::addColumn<bool>("caixa");
        QTest::addColumn<QString>("lido");
        QTest::addColumn<QString>("caminho");
        QTest::newRow("palete, 20 caracteres")
            << false << QStringLiteral("00078912340000000017") << QStringLiteral("01/078912340000000017/S/P");
        QTest::newRow("palete, 18 caracteres")
            << false << QStringLiteral("078912340000000017") << QStringLiteral("01/078912340000000017/S/P");
        QTest::newRow("caixa") << true << QStringLiteral("40000014") << QStringLiteral("01/40000014/S/I");
    }

    void buscaPeloTipoEscolhido() {
        QFETCH(bool, caixa);
        QFETCH(QString, lido);
        QFETCH(QString, caminho);
        // Scripted by the start of the path only, so any code the screen sends gets an answer;
        // whether it was the right one is checked from the recorded paths.
        f->servidor.reply(PaleteFixture::Raiz + QStringLiteral("GetPaletBySSCC/"), 200, palete(2, "S"));
        TelaPesquisaPalete tela(f->dados.paletes);
        filho<QRadioButton>(tela, caixa ? "radCaixa" : "radPalete")->setChecked(true);
        ler(filho<QLineEdit>(tela, "edtLocalizarPaletes"), lido);
        QCOMPARE(f->servidor.paths(),
                 QStringList{PaleteFixture::Raiz + QStringLiteral("GetPaletBySSCC/") + caminho});
        QCOMPARE(filho<QLabel>(tela, "txtPalete")->text(), QStringLiteral("2"));
        QCOMPARE(filho<QLabel>(tela, "txtStatus")->text(), QStringLiteral("Ativo"));
        // The box is emptied after a search, so the next read does not run on from the last one.
        QCOMPARE(filho<QLineEdit>(tela, "edtLocalizarPaletes")->text(), QString());

        // The same read again is dropped, and told; blanks send nothing.
        ler(filho<QLineEdit>(tela, "edtLocalizarPaletes"), lido);
        QCOMPARE(filho<QLabel>(tela, "lblStatus")->text(), QStringLiteral("Leitura repetida: ") + lido);
        // Still the one request from the first read, which shows that the repeat was stopped
        // before reaching the server.
        QCOMPARE(f->servidor.requestCount(), 1);
        // Searched as the other kind, the same code is another search.
        filho<QRadioButton>(tela, caixa ? "radPalete" : "radCaixa")->setChecked(true);
        ler(filho<QLineEdit>(tela, "edtLocalizarPaletes"), lido);
        ler(filho<QLineEdit>(tela, "edtLocalizarPaletes"), QStringLiteral("   "));
        // One request for each kind searched. Neither the repeat nor the three spaces added to the
        // count.
        QCOMPARE(f->servidor.requestCount(), 2);
    }

    // A pallet of a product named on two lines, and the repeat of its SSCC told: everything stays on the
    // screen.
    void cabeNaTelaDoColetor() {
        f->servidor.reply(
            PaleteFixture::Raiz + QStringLiteral("GetPaletBySSCC/"), 200,
            PaleteFixture::palete(
                {.codigo = 2, .descricao = QStringLiteral("COXA E SOBRECOXA CONGELADA CX 20KG")}));
        TelaPesquisaPalete tela(f->dados.paletes);
        mostrar(tela);
        ler(filho<QLineEdit>(tela, "edtLocalizarPaletes"), QStringLiteral("078912340000000026"));
        // The second identical read is what brings up the repeat banner, so the layout is measured
        // with the banner and the long product name together.
        ler(filho<QLineEdit>(tela, "edtLocalizarPaletes"), QStringLiteral("078912340000000026"));
        // On one line of the banner: whole in its tip.
        QCOMPARE(filho<QLabel>(tela, "lblStatus")->toolTip(),
                 QStringLiteral("Leitura repetida: 078912340000000026"));
        cabeNaTela(tela);
        guardarImagem(tela, QStringLiteral("pesquisapalete-repetida"));
    }

    // Nothing has been searched yet, so there is no pallet to act on. Each button has to do
    // nothing at all, without a request and without a message.
    void semPaleteOsBotoesNaoFazemNada() {
        TelaPesquisaPalete tela(f->dados.paletes);
        for (const char* botao : {"btnImprimir", "btnAlterarPalete", "btnReabrePalete"})
            filho<QPushButton>(tela, botao)->click();
        QCOMPARE(f->servidor.requestCount(), 0);
        QVERIFY(f->dialogos.entries().isEmpty());
    }

    // "Impressao Solicitada." only when the server took the request.
    void imprimir() {
        f->servidor.reply(PaleteFixture::Raiz + QStringLiteral("GetPaletBySSCC/"), 200, palete(2, "S"));
        // The queued reply is used up by the first click, after which the standing reply below
        // answers. The same button thus fails once and then succeeds.
        f->servidor.enqueueReply(PaleteFixture::Raiz + QStringLiteral("ImprimirPalete/2"), 500,
                                 R"({"error":"impressora desligada"})");
        f->servidor.reply(PaleteFixture::Raiz + QStringLiteral("ImprimirPalete/2"), 200,
                          R"({"result":[true]})");
        TelaPesquisaPalete tela(f->dados.paletes);
        ler(filho<QLineEdit>(tela, "edtLocalizarPaletes"), QStringLiteral("2"));
        filho<QPushButton>(tela, "btnImprimir")->click();
        QCOMPARE(
            f->dialogos.texts(),
            QStringList{QStringLiteral(
                "Não foi possivel Imprimir Palete.\nO servidor recusou o pedido: impressora desligada")});
        filho<QPushButton>(tela, "btnImprimir")->click();
        // The failure message is still in the list, so only the last one belongs to the second
        // click.
        QCOMPARE(f->dialogos.texts().last(), QStringLiteral("Impressao Solicitada."));
    }

    // A finished pallet cannot be altered: the click leads to a message and not to the assembly
    // screen.
    void alterarPaleteFinalizadoPedeReabertura() {
        f->servidor.reply(PaleteFixture::Raiz + QStringLiteral("GetPaletBySSCC/"), 200, palete(3, "N"));
        TelaPesquisaPalete tela(f->dados.paletes);
        ler(filho<QLineEdit>(tela, "edtLocalizarPaletes"), QStringLiteral("3"));
        filho<QPushButton>(tela, "btnAlterarPalete")->click();
        QCOMPARE(f->dialogos.texts(),
                 QStringList{QStringLiteral("Palete ja finalizado, reabra para alterar")});
        QCOMPARE(f->dialogos.entries().first().caption, QStringLiteral("Alterar Palete"));
        // The refusal leaves the pallet in the list, so the operator can go on to reopen it.
        QCOMPARE(f->paletes.paletes().size(), 1);
    }

    void alterarRemoveOsFinalizadosEAbreAMontagem() {
        // Both searches share a path prefix, so the replies are queued in the order of the reads:
        // first the finished pallet 3, then the active pallet 2.
        f->servidor.enqueueReply(PaleteFixture::Raiz + QStringLiteral("GetPaletBySSCC/"), 200,
                                 palete(3, "N"));
        f->servidor.enqueueReply(PaleteFixture::Raiz + QStringLiteral("GetPaletBySSCC/"), 200,
                                 palete(2, "S"));
        // Closes the assembly screen that the click opens; without it the click would block on the
        // modal screen.
        testsupport::ModalSentinel sentinela;
        TelaPesquisaPalete tela(f->dados.paletes);
        ler(filho<QLineEdit>(tela, "edtLocalizarPaletes"), QStringLiteral("3"));
        ler(filho<QLineEdit>(tela, "edtLocalizarPaletes"), QStringLiteral("2"));
        filho<QPushButton>(tela, "btnAlterarPalete")->click();
        QCOMPARE(sentinela.closed(), QStringList{QStringLiteral("TelaMontarPalete")});
        // Two pallets were found but one is left: altering 2 drops the finished 3 from the list
        // and keeps 2 as the current one.
        QCOMPARE(f->paletes.paletes().size(), 1);
        QCOMPARE(f->dados.paletes.codPaleteAtual(), 2);
    }

    // The row turns "Ativo" only when the server reopened the pallet.
    void reabrir_data() {
        QTest::addColumn<bool>("sim");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("resposta");
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("não") << false << 200 << QByteArray() << QStringLiteral("Finalizado") << QString();
        QTest::newRow("reaberto") << true << 200
                                  << QByteArray(R"({"result":[{"fields":{"Status":"OK","Mensagem":""}}]})")
                                  << QStringLiteral("Ativo") << QString();
        // A reply with status 200 can still be a refusal: what counts is the Status field in the
        // body, and its Mensagem is shown as it came. The next row fails at the request itself and
        // gets the screen's own message with the server's reason added.
        QTest::newRow("recusado")
            << true << 200
            << QByteArray(R"({"result":[{"fields":{"Status":"ERRO","Mensagem":"Palete carregado."}}]})")
            << QStringLiteral("Finalizado") << QStringLiteral("Palete carregado.");
        QTest::newRow("falhou")
            << true << 500 << QByteArray(R"({"error":"fora"})") << QStringLiteral("Finalizado")
            << QStringLiteral("Não foi possivel Reabrir Palete!,\nO servidor recusou o pedido: fora");
    }

    void reabrir() {
        QFETCH(bool, sim);
        QFETCH(int, status);
        QFETCH(QByteArray, resposta);
        QFETCH(QString, estado);
        QFETCH(QString, mensagem);
        f->servidor.enqueueReply(PaleteFixture::Raiz + QStringLiteral("GetPaletBySSCC/"), 200,
                                 palete(3, "N"));
        // The search takes the first queued reply; this one answers a further read of the pallet.
        // If a row without a successful reopening read it again, the pallet would turn "Ativo" and
        // the row would fail.
        f->servidor.enqueueReply(PaleteFixture::Raiz + QStringLiteral("GetPaletBySSCC/"), 200,
                                 palete(3, "S"));
        f->servidor.reply(PaleteFixture::Raiz + QStringLiteral("ReabrePalete/01/3/op"), status, resposta);
        TelaPesquisaPalete tela(f->dados.paletes);
        ler(filho<QLineEdit>(tela, "edtLocalizarPaletes"), QStringLiteral("3"));
        f->dialogos.setNextAnswer(sim);
        filho<QPushButton>(tela, "btnReabrePalete")->click();
        QCOMPARE(f->dados.paletes.statusAtual(), estado);
        // The question is recorded along with the messages, so it comes first in every row, even
        // when the answer is no.
        QStringList esperadas{QStringLiteral("Deseja Reabrir o Palete Selecionado?")};
        if (!mensagem.isEmpty())
            esperadas << mensagem;
        QCOMPARE(f->dialogos.texts(), esperadas);
    }

    void novoPaleteConsultaOItem() {
        // The read 12.345 has to be sent as 12-345. The second read checks the other separators in
        // the same way: 7+1*2 becomes 7-1-2.
        f->servidor.reply(
            PaleteFixture::Raiz + QStringLiteral("ConsultaItem/01/12-345"), 200,
            R"({"result":[{"fields":{"CodItem":1002,"SubCodItem":"01","NomeItem":"COXA","CodPaleteAberto":57}}]})");
        // An unknown item is no error for the server: it answers 200 with code 0 and an empty
        // name, and the screen has to recognise that as not found.
        f->servidor.reply(
            PaleteFixture::Raiz + QStringLiteral("ConsultaItem/01/7-1-2"), 200,
            R"({"result":[{"fields":{"CodItem":0,"SubCodItem":"","NomeItem":"","CodPaleteAberto":0}}]})");
        TelaNovoPalete tela(f->dados.paletes);
        auto* existente = filho<QPushButton>(tela, "btnAbrirExistente");
        auto* novo = filho<QPushButton>(tela, "btnAbrirNovoPalete");
        // With no item consulted there is nothing to open, so both buttons start out disabled.
        QVERIFY(!existente->isEnabled() && !novo->isEnabled());

        ler(filho<QLineEdit>(tela, "edtCodItem"), QStringLiteral("12.345"));
        QCOMPARE(filho<QLabel>(tela, "lblNomeDoItem")->text(), QStringLiteral("COXA"));
        QVERIFY(existente->isEnabled() && novo->isEnabled());
        // The 57 comes from CodPaleteAberto in the reply, so the operator sees which pallet the
        // button will open.
        QCOMPARE(existente->text(), QStringLiteral("Abrir Palete 57"));
        QCOMPARE(filho<QLineEdit>(tela, "edtCodItem")->text(), QString());

        ler(filho<QLineEdit>(tela, "edtCodItem"), QStringLiteral("7+1*2"));
        QCOMPARE(filho<QLabel>(tela, "lblNomeDoItem")->text(), QStringLiteral("Item não encontrado"));
        // A miss after a hit must disable both buttons again; otherwise they would still act on
        // the item found before.
        QVERIFY(!existente->isEnabled() && !novo->isEnabled());
    }

    // A new pallet goes through the tare screen, then the assembly screen; a failed creation says so.
    void novoPaletePassaPelaTaraEDepoisMontagem() {
        f->servidor.reply(
            PaleteFixture::Raiz + QStringLiteral("ConsultaItem/01/1002"), 200,
            R"({"result":[{"fields":{"CodItem":1002,"SubCodItem":"01","NomeItem":"COXA","CodPaleteAberto":0}}]})");
        // The first attempt fails and the second gets pallet 9 from the standing reply, so one
        // test covers both the failure and the retry.
        f->servidor.enqueueReply(PaleteFixture::Raiz + QStringLiteral("CriaPaleteProduto/01/op/1002/01"), 500,
                                 R"({"error":"sem etiqueta"})");
        f->servidor.reply(PaleteFixture::Raiz + QStringLiteral("CriaPaleteProduto/01/op/1002/01"), 200,
                          palete(9, "S"));
        // Both screens are modal and open one after the other within the second click; the
        // sentinel closes each and keeps the order.
        testsupport::ModalSentinel sentinela;
        TelaNovoPalete tela(f->dados.paletes);
        ler(filho<QLineEdit>(tela, "edtCodItem"), QStringLiteral("1002"));
        auto* novo = filho<QPushButton>(tela, "btnAbrirNovoPalete");
        novo->click();
        QCOMPARE(filho<QLabel>(tela, "lblNomeDoItem")->text(),
                 QStringLiteral("Nao foi possivel criar palete."));
        // A failed creation keeps the item and the button, so the operator can try again without
        // another read.
        QVERIFY(novo->isEnabled());
        novo->click();
        // The order matters as much as the names. Assembly follows even though the sentinel, not
        // the operator, closed the tare screen.
        QCOMPARE(sentinela.closed(),
                 (QStringList{QStringLiteral("TelaTara"), QStringLiteral("TelaMontarPalete")}));
        QCOMPARE(f->dados.paletes.codPaleteAtual(), 9);
    }
};

QTEST_MAIN(TstPesquisa)
#include "tst_pesquisa.moc"
