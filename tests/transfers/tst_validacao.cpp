/*
 * Drives the label validation screen: a read typed into edtEtiqueta is checked against the loaded
 * transfer and, if it belongs there, sent to the fake server by a background worker. ler() returns
 * before the reply, so the tests poll for outcomes with the QTRY macros, or hold replies with a
 * ReplyGate to fix their order. Replies are applied to f->dados.transferencia and not to the
 * screen, which may be closed by then. Counts, rows, status line and sounds are read back from
 * there or from the widgets.
 */
#include "aparencia.h"
#include "grid.h"
#include "soundrecorder.h"
#include "telatransferencia.h"
#include "transferfixture.h"
#include "worker.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

#include <vector>

// The outcome table below has a Sound column, and QTest::addColumn and QFETCH need the type known
// to Qt's meta-type system.
Q_DECLARE_METATYPE(platform::Sound)

namespace {

// Types one label and Return. The check that the box is empty runs on each read, accepted or
// refused, and without polling: the box must be free for the next label at once, whatever the
// network does.
void ler(TelaTransferencia& tela, const QString& etiqueta) {
    auto* edit = tela.findChild<QLineEdit*>(QStringLiteral("edtEtiqueta"));
    QTest::keyClicks(edit, etiqueta);
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(edit->text(), QString());
}

// Ends the status line once every label of the transfer is validated.
const QString Sucesso = QStringLiteral("Validado com Sucesso!");

} // namespace

class TstValidacao : public QObject {
    Q_OBJECT
    std::unique_ptr<TransferFixture> f;

    // What the status line tells, whole.
    QString linha() const { return f->dados.transferencia.acompanhamento.ultimaMensagem(); }

    // Label 123's verdict held until the test releases it, label 456's given at once: replies that come
    // back in the other order than the reads.
    testsupport::ReplyGate seguraO123ERespondeO456() {
        // Both replies are set on whole request paths, so each label gets its own. With Validacao
        // alone, as other tests use it, one reply would serve every label.
        f->servidor.reply(TransferFixture::pedido(QStringLiteral("456"), 456), 200,
                          TransferFixture::veredito(QStringLiteral("OK"), QStringLiteral("456")));
        return f->servidor.holdReply(TransferFixture::pedido(QStringLiteral("123"), 123), 200,
                                     TransferFixture::veredito(QStringLiteral("OK"), QStringLiteral("123")));
    }

private slots:
    void init() {
        f = std::make_unique<TransferFixture>();
        // Three labels with 789 already validated, so the validated count starts at 1 and one
        // accepted read brings it to 2.
        f->carregar({{123, QString()}, {456, QString()}, {789, QStringLiteral("Sim")}});
    }
    void cleanup() {
        // Workers may still be out when a test ends. The wait keeps the event loop running until
        // they are done, and only then are the server and the tables they report to destroyed.
        QTRY_COMPARE(platform::liveWorkerCount(), 0);
        f.reset();
    }

    void zerosAEsquerdaAchamAEtiquetaEViajamComoDigitadas() {
        // The lookup in the table is by number, so "000123" finds label 123, but the path carries
        // the text as typed next to the id 1123.
        f->servidor.reply(TransferFixture::pedido(QStringLiteral("000123"), 123), 200,
                          TransferFixture::veredito(QStringLiteral("OK"), QStringLiteral("123")));
        TelaTransferencia tela(f->dados.transferencia);
        ler(tela, QStringLiteral("000123"));
        const int selecionada =
            tela.findChild<platform::Grid*>(QStringLiteral("grdEtiquetas"))->selectedSourceRow();
        QCOMPARE(f->dados.transferencia.etiquetas().at(selecionada).embCodigo, 123);

        // 789 counted from the start, so 2 means that 123 has been added.
        QTRY_COMPARE(f->validados(), 2);
        QCOMPARE(f->servidor.paths(), QStringList{TransferFixture::pedido(QStringLiteral("000123"), 123)});
        const DadosTransferencia::Etiqueta* etiqueta = f->dados.transferencia.etiquetas().find(123);
        QVERIFY(etiqueta);
        QCOMPARE(etiqueta->verificado, QStringLiteral("Sim"));
        // The verdict carries neither user nor date: both are filled in on this side, with the
        // logged operator and today.
        QCOMPARE(etiqueta->usuarioVerificado, QStringLiteral("op"));
        QCOMPARE(etiqueta->dataVerificado, QDate::currentDate());
        // "m" is the Mensagem that veredito() puts in each reply, and the label is quoted as
        // typed, zeros included.
        QCOMPARE(f->dados.transferencia.acompanhamento.ultimaMensagem(),
                 QStringLiteral("Etiqueta 000123: m"));
    }

    // The label read is the one the grid selects and the boxes show; the server's answer for a label
    // changes that label's row and the counts only, whichever label the operator has read since.
    void leituraSelecionaAEtiquetaERespostaMudaSoASuaLinha() {
        testsupport::ReplyGate resposta123 = seguraO123ERespondeO456();
        TelaTransferencia tela(f->dados.transferencia);
        const auto* grade = tela.findChild<platform::Grid*>(QStringLiteral("grdEtiquetas"));
        const auto selecionada = [&] {
            return f->dados.transferencia.etiquetas().at(grade->selectedSourceRow()).embCodigo;
        };
        // The two boxes that describe the selected label: code 123 must give "A123" and "Caixa
        // 123", as transferencia() builds them.
        const auto produto = [&] {
            return QStringList{tela.findChild<QLineEdit*>(QStringLiteral("edtCodItem"))->text(),
                               tela.findChild<QLineEdit*>(QStringLiteral("edtNomeItem"))->text()};
        };
        // First the number of labels in the transfer, then how many are validated.
        const auto contadores = [&] {
            return QStringList{tela.findChild<QLabel*>(QStringLiteral("txtQtdTransferida"))->text(),
                               tela.findChild<QLabel*>(QStringLiteral("txtQtdVerificada"))->text()};
        };
        // It opens on the last label.
        QCOMPARE(selecionada(), 789);
        QCOMPARE(produto(), (QStringList{QStringLiteral("A789"), QStringLiteral("Caixa 789")}));
        QCOMPARE(tela.findChild<QLineEdit*>(QStringLiteral("edtCodTransf"))->text(), QStringLiteral("TR-9"));
        QCOMPARE(contadores(), (QStringList{QStringLiteral("3"), QStringLiteral("1")}));

        ler(tela, QStringLiteral("123"));
        QCOMPARE(selecionada(), 123);
        QCOMPARE(produto(), (QStringList{QStringLiteral("A123"), QStringLiteral("Caixa 123")}));
        ler(tela, QStringLiteral("555")); // of no label: the selection stays
        QCOMPARE(selecionada(), 123);
        ler(tela, QStringLiteral("456"));
        // 456 is answered at once while 123 is still held, so the validated count goes from 1 to 2
        // with the earlier read outstanding.
        QTRY_COMPARE(contadores(), (QStringList{QStringLiteral("3"), QStringLiteral("2")}));
        QCOMPARE(selecionada(), 456);

        // Made after the row of 456 has changed, so whatever it records comes from the reply for
        // 123.
        QSignalSpy mudancas(f->dados.transferencia.modeloDasEtiquetas(), &QAbstractItemModel::dataChanged);
        resposta123.release();
        QTRY_COMPARE(contadores(), (QStringList{QStringLiteral("3"), QStringLiteral("3")}));
        // One signal whose first and last index lie on the same row: neither a model reset nor a
        // refresh of the whole table would pass.
        QCOMPARE(mudancas.size(), 1);
        const int linha123 = f->dados.transferencia.etiquetas().indexOf(123);
        QCOMPARE(mudancas.first().at(0).toModelIndex().row(), linha123);
        QCOMPARE(mudancas.first().at(1).toModelIndex().row(), linha123);
        QCOMPARE(f->verificado(123), QStringLiteral("Sim"));
        // The late reply for 123 must not pull the selection, or the boxes that follow it, away
        // from the label read last.
        QCOMPARE(selecionada(), 456);
        QCOMPARE(produto(), (QStringList{QStringLiteral("A456"), QStringLiteral("Caixa 456")}));
    }

    void leiturasQueNaoViajam_data() {
        QTest::addColumn<QString>("leitura");
        QTest::addColumn<QString>("mensagem");
        // A well-formed number that none of the three labels has.
        QTest::newRow("fora da transferência")
            << QStringLiteral("555") << QStringLiteral("Etiqueta: 555 não pertence a essa transferência!");
        QTest::newRow("vazia") << QString() << QStringLiteral("Informe a etiqueta!");
        QTest::newRow("só brancos") << QStringLiteral("   ") << QStringLiteral("Informe a etiqueta!");
        QTest::newRow("não numérica")
            << QStringLiteral("12a") << QStringLiteral("Etiqueta inválida: \"12a\"");
        // 99999999999 is above 2147483647, the largest 32-bit int, so it must be refused as
        // invalid and not wrapped into some other code.
        QTest::newRow("grande demais")
            << QStringLiteral("99999999999") << QStringLiteral("Etiqueta inválida");
    }

    void leiturasQueNaoViajam() {
        QFETCH(QString, leitura);
        QFETCH(QString, mensagem);
        // Has to exist before the read, since the refusal sounds while ler() is still running.
        testsupport::SoundRecorder sons;
        TelaTransferencia tela(f->dados.transferencia);
        ler(tela, leitura);
        // Told on the status line with a refusal's sound, an empty read too: a box would take the next read.
        QCOMPARE(sons.played(), QList<platform::Sound>{platform::Sound::Refused});
        QVERIFY(f->dialogos.entries().isEmpty());
        // Compared by its start, because the expected text for the oversized number leaves out
        // what follows "Etiqueta inválida".
        QVERIFY2(linha().startsWith(mensagem), qPrintable(linha()));
        QCOMPARE(f->servidor.requestCount(), 0);
        // With no worker alive, the request count of 0 above cannot still rise after the check.
        QCOMPARE(platform::liveWorkerCount(), 0);
    }

    void brancosEmVoltaViajamComoDigitados() {
        // The label is found as 456 in spite of the blanks, yet the request keeps them, each
        // encoded as %20.
        f->servidor.reply(TransferFixture::pedido(QStringLiteral("%20456%20"), 456), 200,
                          TransferFixture::veredito(QStringLiteral("OK"), QStringLiteral("456")));
        TelaTransferencia tela(f->dados.transferencia);
        ler(tela, QStringLiteral(" 456 "));
        QTRY_COMPARE(f->validados(), 2);
    }

    void mesmaEtiquetaDuasVezesContaUmaVez() {
        f->servidor.reply(TransferFixture::pedido(QStringLiteral("123"), 123), 200,
                          TransferFixture::veredito(QStringLiteral("OK"), QStringLiteral("123")));
        TelaTransferencia tela(f->dados.transferencia);
        ler(tela, QStringLiteral("123"));
        ler(tela, QStringLiteral("123"));
        // The second read is sent as well, though the first may not have been answered: repeats
        // are not filtered out before the request.
        QTRY_COMPARE(f->servidor.requestCount(), 2);
        // Both replies have to be in before the count is read, or a double count could slip in
        // after the check. The right result is 2, 789 and 123, and not 3.
        QTRY_COMPARE(platform::liveWorkerCount(), 0);
        QCOMPARE(f->validados(), 2);
    }

    void recusaOuRespostaEstranhaNaoMudaNada_data() {
        QTest::addColumn<QByteArray>("corpo");
        QTest::newRow("status recusado")
            << TransferFixture::veredito(QStringLiteral("ERRO"), QStringLiteral("123"));
        // The status is compared with its case: "ok" is not "OK" and validates nothing.
        QTest::newRow("ok minúsculo")
            << TransferFixture::veredito(QStringLiteral("ok"), QStringLiteral("123"));
        // The verdict is OK but names label 999, which the transfer does not have. The label that
        // was asked about must not be marked in its place.
        QTest::newRow("código fora da lista")
            << TransferFixture::veredito(QStringLiteral("OK"), QStringLiteral("999"));
    }

    void recusaOuRespostaEstranhaNaoMudaNada() {
        QFETCH(QByteArray, corpo);
        f->servidor.reply(TransferFixture::Validacao, 200, corpo);
        TelaTransferencia tela(f->dados.transferencia);
        ler(tela, QStringLiteral("123"));
        // First the request must have gone out and then its worker ended. Without both waits the
        // checks for "nothing changed" could pass before the reply was handled.
        QTRY_COMPARE(f->servidor.requestCount(), 1);
        QTRY_COMPARE(platform::liveWorkerCount(), 0);
        QCOMPARE(f->validados(), 1);
        // The label was loaded with an empty Verificado, which the table holds as "Não".
        QCOMPARE(f->verificado(123), QStringLiteral("Não"));
        QVERIFY(f->dialogos.entries().isEmpty());
        // A refusal is an ordinary outcome and leaves the log empty, in contrast to the malformed
        // reply in the next test.
        QVERIFY(f->dados.log.linhas().isEmpty());
    }

    void respostaSemCamposViraLinhaDeErro() {
        // Status is OK but Mensagem and CodBarra are missing. That is an error and not an
        // acceptance: it goes to the log under the transfer's code and the count stays at 1.
        f->servidor.reply(TransferFixture::Validacao, 200, R"({"result":[{"fields":{"Status":"OK"}}]})");
        TelaTransferencia tela(f->dados.transferencia);
        ler(tela, QStringLiteral("123"));
        QTRY_VERIFY(!f->dados.log.linhas().isEmpty());
        const LogLeituras::Linha& linha = f->dados.log.linhas().rows().back();
        QVERIFY2(linha.mensagemFormatada.startsWith(QStringLiteral("TR-9 : ERRO:")),
                 qPrintable(linha.mensagemFormatada));
        QCOMPARE(linha.mensagem, QStringLiteral("Erro"));
        QCOMPARE(f->validados(), 1);
    }

    // Every outcome of a label goes to the line under the scan box, with its sound; no box piles up.
    void desfechoNaLinhaDeStatus_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corpo");
        // The start of the expected text, not the whole: the malformed case gives just
        // "ERRO:Campo" and leaves the rest of the message open.
        QTest::addColumn<QString>("linha");
        QTest::addColumn<bool>("verde");
        QTest::addColumn<platform::Sound>("som");
        // An empty Mensagem makes the line fall back on "validada."; the next row shows that a
        // message from the server takes its place.
        QTest::newRow("aceita")
            << 200 << QByteArray(R"({"result":[{"fields":{"Status":"OK","Mensagem":"","CodBarra":"123"}}]})")
            << QStringLiteral("Etiqueta 123: validada.") << true << platform::Sound::Accepted;
        QTest::newRow("validada antes: as palavras do servidor")
            << 200
            << QByteArray(
                   R"({"result":[{"fields":{"Status":"OK","Mensagem":"já validada em 02/03/2026 por ana",)"
                   R"("CodBarra":"123"}}]})")
            << QStringLiteral("Etiqueta 123: já validada em 02/03/2026 por ana") << true
            << platform::Sound::Accepted;
        QTest::newRow("recusada com o motivo do servidor")
            << 200
            << QByteArray(
                   R"({"result":[{"fields":{"Status":"ERRO","Mensagem":"Etiqueta bloqueada","CodBarra":"123"}}]})")
            << QStringLiteral("Etiqueta 123: Etiqueta bloqueada") << false << platform::Sound::Refused;
        // From here on the read itself failed, so the sound is Error. Refused is kept for a proper
        // verdict that says no. Both show in red.
        QTest::newRow("resposta malformada")
            << 200 << QByteArray(R"({"result":[{"fields":{"Status":"OK"}}]})")
            << QStringLiteral("Etiqueta 123: ERRO:Campo") << false << platform::Sound::Error;
        QTest::newRow("servidor recusou o pedido")
            << 500 << QByteArray(R"({"error":"fora"})")
            << QStringLiteral(
                   "Etiqueta 123: Não foi possivel fazer Transferencia.\nO servidor recusou o pedido: fora")
            << false << platform::Sound::Error;
    }

    void desfechoNaLinhaDeStatus() {
        QFETCH(int, status);
        QFETCH(QByteArray, corpo);
        QFETCH(QString, linha);
        QFETCH(bool, verde);
        QFETCH(platform::Sound, som);
        testsupport::SoundRecorder sons;
        f->servidor.reply(TransferFixture::Validacao, status, corpo);
        TelaTransferencia tela(f->dados.transferencia);
        // Shown because isVisible() below is false for a label whose window is not on screen.
        tela.show();
        ler(tela, QStringLiteral("123"));
        QTRY_COMPARE(platform::liveWorkerCount(), 0);

        auto* status_ = tela.findChild<QLabel*>(QStringLiteral("lblStatus"));
        QVERIFY(status_->isVisible());
        // As told (on screen a long one is cut to the banner's lines).
        QVERIFY2(status_->accessibleName().startsWith(linha), qPrintable(status_->accessibleName()));
        QCOMPARE(status_->palette().color(QPalette::Window), verde ? Cor::FaixaVerde : Cor::FaixaVermelha);
        // Exactly one sound for one read: a list with a second entry fails too.
        QCOMPARE(sons.played(), QList<platform::Sound>{som});
        QVERIFY(f->dialogos.entries().isEmpty());
        QVERIFY(tela.findChild<QLabel*>(QStringLiteral("lblPendentes"))->isHidden());
    }

    // While replies are held the screen says how many labels wait; the count falls as they come.
    void pendentesNaTela() {
        // One gate for each label, so that the replies can be let go one at a time and in the
        // other order.
        testsupport::ReplyGate r123 =
            f->servidor.holdReply(TransferFixture::pedido(QStringLiteral("123"), 123), 200,
                                  TransferFixture::veredito(QStringLiteral("OK"), QStringLiteral("123")));
        testsupport::ReplyGate r456 =
            f->servidor.holdReply(TransferFixture::pedido(QStringLiteral("456"), 456), 200,
                                  TransferFixture::veredito(QStringLiteral("OK"), QStringLiteral("456")));
        TelaTransferencia tela(f->dados.transferencia);
        tela.show();
        auto* pendentes = tela.findChild<QLabel*>(QStringLiteral("lblPendentes"));
        ler(tela, QStringLiteral("123"));
        ler(tela, QStringLiteral("456"));
        QTRY_VERIFY(pendentes->isVisible());
        QCOMPARE(pendentes->text(), QStringLiteral("2 leituras aguardando resposta"));
        // Both requests have reached the server before the first gate opens, so the fall from 2 to
        // 1 comes from the reply for 456 alone.
        QVERIFY(f->servidor.waitForRequests(2));
        r456.release();
        // The wording follows the number: "leituras" for 2, "leitura" for 1, and the label is
        // hidden at 0.
        QTRY_COMPARE(pendentes->text(), QStringLiteral("1 leitura aguardando resposta"));
        r123.release();
        QTRY_VERIFY(pendentes->isHidden());
    }

    // A reply for a transfer no longer loaded belongs nowhere: it changes nothing, and the screen of the
    // transfer loaded since neither shows nor sounds it.
    void respostaAtrasadaDeOutraTransferenciaNaoMudaNada() {
        testsupport::ReplyGate atrasada =
            f->servidor.holdReply(TransferFixture::Validacao, 200,
                                  TransferFixture::veredito(QStringLiteral("OK"), QStringLiteral("123")));
        {
            // The screen is destroyed at the end of this block with its request still open, as
            // when the operator goes back without waiting.
            TelaTransferencia tela(f->dados.transferencia);
            ler(tela, QStringLiteral("123"));
        }
        // The request must be at the server before the other transfer is loaded, so that the reply
        // really belongs to the old one.
        QVERIFY(f->servidor.waitForRequests(1));
        // The operator goes back and loads another transfer that also has a label 123.
        QString erro;
        // The replacement changes the code in the header and in the label. The label code 123 and
        // its id 1123 stay the same, so the transfer code is what tells the late reply from one of
        // its own.
        const auto outra = platform::JsonReply::parse(
            TransferFixture::transferencia({{123, QString()}}).replace("TR-9", "TR-10"), &erro);
        f->dados.transferencia.carregaTransferencia(*outra);
        TelaTransferencia tela(f->dados.transferencia);
        testsupport::SoundRecorder sons;
        atrasada.release();
        QTRY_COMPARE(platform::liveWorkerCount(), 0);
        // The reply is dropped, but its read still has to leave the pending count, or the screen
        // would go on waiting for it.
        QTRY_COMPARE(f->dados.transferencia.acompanhamento.pendentes(), 0);

        QCOMPARE(f->verificado(123), QStringLiteral("Não"));
        // The new transfer has one label, not validated. A reply applied by mistake would make
        // this 1.
        QCOMPARE(f->validados(), 0);
        QCOMPARE(tela.findChild<QLabel*>(QStringLiteral("lblStatus"))->text(), QString());
        QCOMPARE(sons.played(), QList<platform::Sound>{});
    }

    // A late reply while no other transfer has been loaded is still told: the transfer it names is gone.
    void respostaAtrasadaSemOutraTransferenciaDizQueFechou() {
        testsupport::ReplyGate atrasada =
            f->servidor.holdReply(TransferFixture::Validacao, 200,
                                  TransferFixture::veredito(QStringLiteral("OK"), QStringLiteral("123")));
        {
            TelaTransferencia tela(f->dados.transferencia);
            ler(tela, QStringLiteral("123"));
        }
        QVERIFY(f->servidor.waitForRequests(1));
        // A lookup whose reply cannot be read leaves no transfer loaded.
        QString erro;
        // TR-11 comes without the other header fields, so the load throws.
        const auto ruim =
            platform::JsonReply::parse(R"({"result":[{"fields":{"CodTransf":"TR-11"}}]})", &erro);
        // The exception is expected here. What matters is the state it leaves: TR-9 is gone and
        // nothing has taken its place.
        QVERIFY_THROWS_EXCEPTION(std::exception, f->dados.transferencia.carregaTransferencia(*ruim));
        atrasada.release();
        QTRY_COMPARE(f->dados.transferencia.acompanhamento.pendentes(), 0);
        const QString linha = f->dados.transferencia.acompanhamento.ultimaMensagem();
        // The line has to name TR-9, since no open transfer is left to say which one the reply was
        // for.
        QVERIFY2(linha.contains(QStringLiteral("TR-9")) &&
                     linha.contains(QStringLiteral("não está mais aberta")),
                 qPrintable(linha));
    }

    // Another transfer opens with a clean line.
    void outraTransferenciaAbreComALinhaLimpa() {
        {
            TelaTransferencia tela(f->dados.transferencia);
            // 555 is refused on the spot, which leaves a text on the status line without a
            // request. That text is kept with the transfer data and outlives the screen, so
            // loading another transfer has to clear it.
            ler(tela, QStringLiteral("555"));
            QVERIFY(!tela.findChild<QLabel*>(QStringLiteral("lblStatus"))->text().isEmpty());
        }
        QString erro;
        const auto outra = platform::JsonReply::parse(
            TransferFixture::transferencia({{123, QString()}}).replace("TR-9", "TR-10"), &erro);
        f->dados.transferencia.carregaTransferencia(*outra);
        TelaTransferencia tela(f->dados.transferencia);
        QCOMPARE(tela.findChild<QLabel*>(QStringLiteral("lblStatus"))->text(), QString());
    }

    void respostasEmOrdemInversaValidamTudo() {
        testsupport::ReplyGate resposta123 = seguraO123ERespondeO456();
        TelaTransferencia tela(f->dados.transferencia);
        ler(tela, QStringLiteral("123"));
        ler(tela, QStringLiteral("456"));
        // The request for 123 is known to be out and held, so the state checked next is that of
        // 456 answered first.
        QTRY_VERIFY(resposta123.arrived());
        QTRY_COMPARE(f->validados(), 2);
        QCOMPARE(f->verificado(456), QStringLiteral("Sim"));
        QCOMPARE(f->verificado(123), QStringLiteral("Não"));
        // With 2 of 3 validated the closing message must not appear yet.
        QVERIFY(!linha().contains(Sucesso));

        // The last label completes the transfer: told on the status line, never in a box that the next
        // read would answer.
        resposta123.release();
        QTRY_COMPARE(f->validados(), 3);
        // The label's own outcome comes first and the closing message follows on the same line.
        QCOMPARE(linha(), QStringLiteral("Etiqueta 123: m ") + Sucesso);
        QCOMPARE(f->verificado(123), QStringLiteral("Sim"));

        // A complete transfer scanned again: the message again, the count stays.
        QSignalSpy informados(&f->dados.transferencia.acompanhamento, &AcompanhamentoLeituras::informado);
        // The line already ends with the closing message, so polling its text would pass at once.
        // Waiting for the informado signal proves that this read was told again.
        ler(tela, QStringLiteral("456"));
        QTRY_COMPARE(informados.size(), 1);
        QVERIFY2(linha().endsWith(Sucesso), qPrintable(linha()));
        QCOMPARE(f->validados(), 3);
        QVERIFY(f->dialogos.entries().isEmpty());
    }

    void telaFechadaAntesDaRespostaAindaAtualiza() {
        testsupport::ReplyGate resposta =
            f->servidor.holdReply(TransferFixture::Validacao, 200,
                                  TransferFixture::veredito(QStringLiteral("OK"), QStringLiteral("123")));
        {
            TelaTransferencia tela(f->dados.transferencia);
            ler(tela, QStringLiteral("123"));
        }
        // Still 1 with the screen gone and the reply held, so the step to 2 comes from the reply
        // alone, applied without a screen.
        QCOMPARE(f->validados(), 1);
        resposta.release();
        QTRY_COMPARE(f->validados(), 2);
    }

    void transferenciaSemEtiquetasRecusaTudo() {
        // Replaces the three labels from init() with an empty list. A valid number then matches
        // nothing and is refused without a request.
        f->carregar({});
        TelaTransferencia tela(f->dados.transferencia);
        ler(tela, QStringLiteral("123"));
        QCOMPARE(linha(), QStringLiteral("Etiqueta: 123 não pertence a essa transferência!"));
        QCOMPARE(f->servidor.requestCount(), 0);
    }

    // Ten reads in a row while the network holds every reply: the box is free at once, as many requests
    // as the pool runs are out together (the rest wait their turn, none is lost) and every label is
    // applied once they answer.
    void leituraNuncaEsperaARede() {
        QList<QPair<int, QString>> etiquetas;
        // Kept in a vector because all ten gates must stay closed until every label has been read.
        std::vector<testsupport::ReplyGate> respostas;
        for (int codigo = 1; codigo <= 10; ++codigo) {
            etiquetas << qMakePair(codigo, QString());
            respostas.push_back(f->servidor.holdReply(
                TransferFixture::pedido(QString::number(codigo), codigo), 200,
                TransferFixture::veredito(QStringLiteral("OK"), QString::number(codigo))));
        }
        // Replaces the transfer from init(), so none of the ten labels is validated and the count
        // starts at 0.
        f->carregar(etiquetas);
        TelaTransferencia tela(f->dados.transferencia);
        for (int codigo = 1; codigo <= 10; ++codigo)
            ler(tela, QString::number(codigo));
        // A held reply keeps its worker busy, so the requests stop at the pool's limit while the
        // other reads queue.
        QTRY_COMPARE_WITH_TIMEOUT(f->servidor.requestCount(), platform::maxWorkersInFlight, 10000);
        QCOMPARE(f->validados(), 0);
        // Also opens gates whose requests have not been sent yet. Those go out as workers come
        // free and are answered on arrival.
        for (testsupport::ReplyGate& resposta : respostas)
            resposta.release();
        QTRY_COMPARE_WITH_TIMEOUT(f->validados(), 10, 15000);
        // Ten reads, ten requests: the queued ones were sent once each.
        QCOMPARE(f->servidor.requestCount(), 10);
        QTRY_VERIFY2(linha().endsWith(Sucesso), qPrintable(linha()));
        QVERIFY(f->dialogos.entries().isEmpty());
    }
};

QTEST_MAIN(TstValidacao)
#include "tst_validacao.moc"
