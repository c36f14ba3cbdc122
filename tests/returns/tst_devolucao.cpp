// The returns screen: the document it needs, what a label read sends, the pallet search panel and focus.
#include "devolucaofixture.h"
#include "jsonreply.h"
#include "soundrecorder.h"
#include "worker.h"

#include <QFrame>
#include <QPushButton>

namespace {

const QString Obrigatorio = QStringLiteral("Documento Devolução Obrigatório!");
const QString SsccAntigo = QStringLiteral("078912340000000019");
const QString SsccAchado = QStringLiteral("078912340000000040");

// A GetPaletBySSCC reply for a pallet with that code and SSCC.
QByteArray palete(int codigo, const QString& sscc) {
    return QStringLiteral(
               R"({"result":[{"fields":{"PAL_CODIGO":%1,"PAL_ITEM_CODIGO":"1003","PAL_ITEM_DESCRICAO":"QUEIJO",)"
               R"("PAL_PESO_LIQUIDO":60,"PAL_PESO_BRUTO":62,"PAL_PESO_TARA":20,"PAL_PESO_TOTAL":82,)"
               R"("PAL_VOLUMES":3,"TAMANHO_MAXIMO":0,"PAL_SSCC":"%2","PAL_TRANSFERENCIA":"N","QTD_ERROS":0,)"
               R"("FERROS":{"fields":{"FItems":[]}}}}]})")
        .arg(codigo)
        .arg(sscc)
        .toUtf8();
}

} // namespace

class TstDevolucao : public QObject {
    Q_OBJECT
    std::unique_ptr<DevolucaoFixture> f;
    std::unique_ptr<TelaDevolucoes> tela;

    QLineEdit* documento() { return filho<QLineEdit>(*tela, "edtDocumento"); }
    QLineEdit* etiqueta() { return filho<QLineEdit>(*tela, "edtEtiqueta"); }
    QLineEdit* pesquisa() { return filho<QLineEdit>(*tela, "edtPesquisaPalete"); }
    QFrame* painel() { return filho<QFrame>(*tela, "pnlPesquisaPalete"); }

    void abrirPainel() {
        filho<QPushButton>(*tela, "btnPesquisarPalete")->click();
        QVERIFY(painel()->isVisible());
    }

private slots:
    void initTestCase() { usarAparenciaDoPrograma(); }
    void init() {
        f = std::make_unique<DevolucaoFixture>();
        tela = std::make_unique<TelaDevolucoes>(f->dados.devolucao);
        mostrar(*tela);
    }
    void cleanup() {
        tela.reset();
        QTRY_COMPARE(platform::liveWorkerCount(), 0);
        f.reset();
    }

    void controlesDaTela() {
        QCOMPARE(tela->windowTitle(), QStringLiteral("Devoluções"));
        QCOMPARE(filho<QPushButton>(*tela, "btnPesquisarPalete")->accessibleName(),
                 QStringLiteral("Pesquisar Pallet Por caixa"));
        QCOMPARE(filho<QPushButton>(*tela, "btnLer")->accessibleName(), QStringLiteral("Ler "));
        QCOMPARE(filho<QLabel>(*tela, "lblAvisoPesquisaPalete")->text(),
                 QStringLiteral(
                     "Atenção: Vai retornar todas\r\nas   caixas   do   palet  Ao \r\nclicar no botão Ler"));
        auto* timer = filho<QTimer>(*tela, "timerFoco");
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 1000);
        QVERIFY(painel()->isHidden());
        QCOMPARE(painel()->geometry(), QRect(0, 0, 232, 129));
        cabeNaTela(*tela);
        ler(documento(), DevolucaoFixture::Documento);
        abrirPainel();
        cabeNaTela(*tela);
        QVERIFY(pesquisa()->hasFocus());

        filho<QPushButton>(*tela, "btnVoltar")->click();
        QVERIFY(!timer->isActive());
        QVERIFY(!tela->isVisible());
    }

    // Enter in the document box moves on to the label box; the document goes with every label.
    void rotulosLidosViajamComODocumento_data() {
        DevolucaoFixture::comprimentosDeEtiqueta();
        QTest::newRow("curta") << QStringLiteral("40000021") << QStringLiteral("40000021");
    }

    void rotulosLidosViajamComODocumento() {
        QFETCH(QString, leitura);
        QFETCH(QString, enviada);
        ler(documento(), DevolucaoFixture::Documento);
        QVERIFY(etiqueta()->hasFocus());
        DevolucaoFixture::lerEtiqueta(*tela, leitura);
        QVERIFY(etiqueta()->hasFocus());
        QVERIFY(f->servidor.waitForRequests(1));
        QCOMPARE(f->servidor.paths(), QStringList{DevolucaoFixture::pedido(Fluxo::Devolucao, enviada)});
        QCOMPARE(documento()->text(), DevolucaoFixture::Documento);
    }

    // No repeated-scan guard here: each read is a request of its own, and a line.
    void mesmaEtiquetaDuasVezesDuasDevolucoes() {
        f->servidor.reply(DevolucaoFixture::metodo(Fluxo::Devolucao), 200,
                          DevolucaoFixture::veredito(QStringLiteral("OK"), QStringLiteral("ok"),
                                                     QStringLiteral("40000022")));
        ler(documento(), DevolucaoFixture::Documento);
        DevolucaoFixture::lerEtiqueta(*tela, QStringLiteral("40000022"));
        DevolucaoFixture::lerEtiqueta(*tela, QStringLiteral("40000022"));
        QTRY_COMPARE(f->log().size(), 2);
        QCOMPARE(f->servidor.paths(),
                 QStringList(2, DevolucaoFixture::pedido(Fluxo::Devolucao, QStringLiteral("40000022"))));
    }

    // Without a document nothing is sent, by Enter or by "Ler ": the box is emptied all the same, and the
    // next tick takes the focus back to the document.
    void semDocumentoNadaViaja_data() {
        QTest::addColumn<bool>("botaoLer");
        QTest::newRow("Enter") << false;
        QTest::newRow("Ler") << true;
    }

    void semDocumentoNadaViaja() {
        QFETCH(bool, botaoLer);
        testsupport::SoundRecorder sons;
        QTest::keyClicks(etiqueta(), QStringLiteral("40000021"));
        if (botaoLer)
            filho<QPushButton>(*tela, "btnLer")->click();
        else
            QTest::keyClick(etiqueta(), Qt::Key_Return);
        // Refused in the log, with a refusal's sound: a box would take the next read.
        QVERIFY(f->dialogos.entries().isEmpty());
        QCOMPARE(f->log(), QStringList{Obrigatorio});
        QCOMPARE(sons.played(), QList<platform::Sound>{platform::Sound::Refused});
        QCOMPARE(etiqueta()->text(), QString());
        tique(*tela);
        QVERIFY(documento()->hasFocus());
        QCOMPARE(platform::liveWorkerCount(), 0);
        QCOMPARE(f->servidor.requestCount(), 0);
    }

    void etiquetaVaziaNaoViaja() {
        ler(documento(), DevolucaoFixture::Documento);
        ler(etiqueta(), QString());
        filho<QPushButton>(*tela, "btnLer")->click();
        QVERIFY(etiqueta()->hasFocus());
        QVERIFY(f->dialogos.entries().isEmpty());
        QCOMPARE(platform::liveWorkerCount(), 0);
        QCOMPARE(f->servidor.requestCount(), 0);
    }

    // The scanner types into the document box until there is a document, then into the label box; an
    // operator editing the document keeps it.
    void focoSegueODocumento() {
        etiqueta()->setFocus();
        tique(*tela);
        QVERIFY(documento()->hasFocus());
        QTest::keyClicks(documento(), QStringLiteral("90"));
        tique(*tela);
        QVERIFY(documento()->hasFocus());
        tela->setFocus(); // as a box that closed leaves it
        tique(*tela);
        QVERIFY(etiqueta()->hasFocus());
    }

    void painelPedeDocumento() {
        filho<QPushButton>(*tela, "btnPesquisarPalete")->click();
        QVERIFY(painel()->isHidden());
        QCOMPARE(f->dialogos.texts(), QStringList{Obrigatorio});
        QVERIFY(documento()->hasFocus());
    }

    // The search box takes box labels (12 characters or fewer) and 18-digit codes; a 20-character read
    // loses its "00". Any other length is logged and not looked up. Every Enter closes the panel.
    void pesquisaPorTamanho_data() {
        QTest::addColumn<QString>("leitura");
        QTest::addColumn<QString>("buscada"); // empty: not looked up
        QTest::addColumn<QString>("linha");   // the log line, if any
        QTest::newRow("1") << QStringLiteral("7") << QStringLiteral("7") << QString();
        QTest::newRow("12") << QStringLiteral("400000210000") << QStringLiteral("400000210000") << QString();
        QTest::newRow("brancos em volta")
            << QStringLiteral(" 40000021 ") << QStringLiteral("40000021") << QString();
        QTest::newRow("18") << QStringLiteral("178912340000000511") << QStringLiteral("178912340000000511")
                            << QString();
        QTest::newRow("20: sem o 00")
            << QStringLiteral("00178912340000000511") << QStringLiteral("178912340000000511") << QString();
        for (int tamanho : {13, 14, 15, 16, 17, 19, 21})
            QTest::addRow("%d", tamanho) << QString(tamanho, QLatin1Char('4')) << QString()
                                         << QStringLiteral("Etiqueta invalida: tamanho:%1").arg(tamanho);
        QTest::newRow("só brancos") << QStringLiteral("   ") << QString() << QString();
    }

    void pesquisaPorTamanho() {
        QFETCH(QString, leitura);
        QFETCH(QString, buscada);
        QFETCH(QString, linha);
        f->servidor.reply(DevolucaoFixture::Raiz + QStringLiteral("GetPaletBySSCC/"), 200,
                          palete(4, SsccAchado));
        ler(documento(), DevolucaoFixture::Documento);
        QTest::keyClicks(etiqueta(), QStringLiteral("digitado"));
        abrirPainel();
        QCOMPARE(etiqueta()->text(), QString());
        ler(pesquisa(), leitura);

        QVERIFY(painel()->isHidden());
        QCOMPARE(pesquisa()->text(), leitura);
        QCOMPARE(f->servidor.paths(),
                 buscada.isEmpty() ? QStringList{}
                                   : QStringList{DevolucaoFixture::Raiz +
                                                 QStringLiteral("GetPaletBySSCC/01/%1/S/I").arg(buscada)});
        QCOMPARE(etiqueta()->text(), buscada.isEmpty() ? QString() : SsccAchado);
        QCOMPARE(f->log(), linha.isEmpty() ? QStringList{} : QStringList{linha});
        if (!linha.isEmpty())
            QCOMPARE(f->dados.log.linhas().rows().back().mensagem, QStringLiteral("Erro"));
        QVERIFY(f->dialogos.entries().isEmpty());
    }

    // The SSCC found is read like any label: one request returns the whole pallet.
    void paleteAchadoDevolveInteiro() {
        f->servidor.reply(DevolucaoFixture::Raiz + QStringLiteral("GetPaletBySSCC/"), 200,
                          palete(4, SsccAchado));
        ler(documento(), DevolucaoFixture::Documento);
        abrirPainel();
        ler(pesquisa(), QStringLiteral("40000021"));
        filho<QPushButton>(*tela, "btnLer")->click();
        QVERIFY(f->servidor.waitForRequests(2));
        QCOMPARE(f->servidor.paths().last(), DevolucaoFixture::pedido(Fluxo::Devolucao, SsccAchado));
    }

    // The last code searched stays in the box, and the next read replaces it.
    void novaPesquisaSubstituiACodigoAnterior() {
        f->servidor.reply(DevolucaoFixture::Raiz + QStringLiteral("GetPaletBySSCC/"), 200,
                          palete(4, SsccAchado));
        ler(documento(), DevolucaoFixture::Documento);
        abrirPainel();
        ler(pesquisa(), QStringLiteral("40000021"));
        abrirPainel();
        QCOMPARE(pesquisa()->text(), QStringLiteral("40000021"));
        ler(pesquisa(), QStringLiteral("40000023"));
        QCOMPARE(f->servidor.paths().last(),
                 DevolucaoFixture::Raiz + QStringLiteral("GetPaletBySSCC/01/40000023/S/I"));
        QVERIFY(f->log().isEmpty());
    }

    // A lookup that fails never offers the pallet an earlier lookup left in the table.
    void pesquisaQueFalhaDeixaACaixaVazia_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<bool>("aviso"); // the lookup's failure box
        QTest::newRow("servidor recusou") << 500 << QByteArray(R"({"error":"x"})") << true;
        QTest::newRow("resposta incompleta") << 200 << QByteArray(R"({"result":[{"fields":{}}]})") << true;
        QTest::newRow("palete não encontrado") << 200 << palete(0, QString()) << false;
    }

    void pesquisaQueFalhaDeixaACaixaVazia() {
        QFETCH(int, status);
        QFETCH(QByteArray, corpo);
        QFETCH(bool, aviso);
        QString erro;
        QVERIFY(f->dados.paletes.escolhePalete(
            f->dados.paletes.preenchePalete(*platform::JsonReply::parse(palete(1, SsccAntigo), &erro))));
        QCOMPARE(f->dados.paletes.ssccAtual(), SsccAntigo);
        f->servidor.reply(DevolucaoFixture::Raiz + QStringLiteral("GetPaletBySSCC/"), status, corpo);

        ler(documento(), DevolucaoFixture::Documento);
        abrirPainel();
        ler(pesquisa(), QStringLiteral("40000099"));
        QCOMPARE(f->servidor.requestCount(), 1);
        QCOMPARE(etiqueta()->text(), QString());
        QVERIFY(painel()->isHidden());
        QCOMPARE(f->dialogos.count(), aviso ? 1 : 0);
        if (aviso)
            QVERIFY2(
                f->dialogos.texts().first().startsWith(QStringLiteral("Não foi possivel buscar palete.")),
                qPrintable(f->dialogos.texts().first()));
    }

    void fecharEscondeOPainel() {
        ler(documento(), DevolucaoFixture::Documento);
        abrirPainel();
        etiqueta()->setFocus();
        tique(*tela);
        QVERIFY(pesquisa()->hasFocus());
        // Closed while another window is active (a box has just closed): the label box is the one to
        // take the focus back, without a tick of the timer.
        QWidget outra;
        mostrar(outra);
        filho<QPushButton>(*tela, "btnFechar")->click();
        QVERIFY(painel()->isHidden());
        QCOMPARE(tela->focusWidget(), etiqueta());
        mostrar(*tela);
        QVERIFY(etiqueta()->hasFocus());
        QCOMPARE(f->servidor.requestCount(), 0);
    }
};

QTEST_MAIN(TstDevolucao)
#include "tst_devolucao.moc"
