// The pallet search and new pallet screens against a scripted server.
#include "config.h"
#include "dialogrecorder.h"
#include "fakeserver.h"
#include "modalhelper.h"
#include "telas.h"
#include "testhome.h"
#include "udmdados.h"
#include "ufrmnovopalete.h"
#include "ufrmpalets.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

namespace {

const QString Metodo = QStringLiteral("/datasnap/rest/TSMExpedicao/");

QByteArray palete(int codigo, const char* transferencia, const char* sscc = "078912340000000017")
{
    return QStringLiteral(R"({"result":[{"fields":{"PAL_CODIGO":%1,"PAL_ITEM_CODIGO":"1001","PAL_ITEM_DESCRICAO":"CAIXA",)"
                          R"("PAL_PESO_LIQUIDO":10,"PAL_PESO_BRUTO":11,"PAL_PESO_TARA":2,"PAL_PESO_TOTAL":13,)"
                          R"("PAL_VOLUMES":3,"TAMANHO_MAXIMO":0,"PAL_SSCC":"%3",)"
                          R"("PAL_TRANSFERENCIA":"%2","QTD_ERROS":0,"FERROS":{"fields":{"FItems":[]}}}}]})")
        .arg(codigo)
        .arg(QLatin1String(transferencia), QLatin1String(sscc))
        .toUtf8();
}

template <class W>
W* achar(QWidget* tela, const char* nome)
{
    auto* w = tela->findChild<W*>(QString::fromLatin1(nome));
    if (!w)
        qFatal("no %s", nome);
    return w;
}

void ler(QWidget* tela, const char* caixa, const QString& texto)
{
    auto* edit = achar<QLineEdit>(tela, caixa);
    QTest::keyClicks(edit, texto);
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace

class TstPesquisa : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::TestHome> home;
    std::unique_ptr<testsupport::FakeServer> servidor;
    std::unique_ptr<testsupport::DialogRecorder> dialogos;
    std::unique_ptr<TDMDados> dados;

private slots:
    void init()
    {
        home = std::make_unique<testsupport::TestHome>();
        servidor = std::make_unique<testsupport::FakeServer>();
        dialogos = std::make_unique<testsupport::DialogRecorder>();
        dados = std::make_unique<TDMDados>();
        dados->Permissoes.Usuario = QStringLiteral("op");
        GravarConfig({{Config::URLServer, QString::fromLatin1(servidor->baseUrl())}, {Config::Filial, QStringLiteral("01")}});
        UltimaLeitura().clear();
    }
    void cleanup()
    {
        dados.reset();
        dialogos.reset();
        servidor.reset();
        home.reset();
    }

    void buscaPeloTipoEscolhido_data()
    {
        QTest::addColumn<bool>("caixa");
        QTest::addColumn<QString>("lido");
        QTest::addColumn<QString>("caminho");
        QTest::newRow("palete, 20 caracteres") << false << QStringLiteral("00078912340000000017")
                                               << QStringLiteral("01/078912340000000017/S/P");
        QTest::newRow("palete, 18 caracteres") << false << QStringLiteral("078912340000000017")
                                               << QStringLiteral("01/078912340000000017/S/P");
        QTest::newRow("caixa") << true << QStringLiteral("40000014") << QStringLiteral("01/40000014/S/I");
    }

    void buscaPeloTipoEscolhido()
    {
        QFETCH(bool, caixa);
        QFETCH(QString, lido);
        QFETCH(QString, caminho);
        servidor->reply(Metodo + QStringLiteral("GetPaletBySSCC/"), 200, palete(2, "S"));
        TFrmPalets tela(dados->Paletes);
        achar<QRadioButton>(&tela, caixa ? "rbCaixa" : "rbPalete")->setChecked(true);
        ler(&tela, "EditLocalizarPaletes", lido);
        QCOMPARE(servidor->paths(), QStringList{Metodo + QStringLiteral("GetPaletBySSCC/") + caminho});
        QCOMPARE(achar<QLabel>(&tela, "DBText5")->text(), QStringLiteral("2"));
        QCOMPARE(achar<QLabel>(&tela, "DBText3")->text(), QStringLiteral("Ativo"));
        QCOMPARE(achar<QLineEdit>(&tela, "EditLocalizarPaletes")->text(), QString());

        // The same read again is dropped; blanks send nothing.
        ler(&tela, "EditLocalizarPaletes", lido);
        ler(&tela, "EditLocalizarPaletes", QStringLiteral("   "));
        QCOMPARE(servidor->requestCount(), 1);
    }

    void semPaleteOsBotoesNaoFazemNada()
    {
        TFrmPalets tela(dados->Paletes);
        for (const char* botao : {"BtnImprimir", "BtnAlterarPalet", "BtnReabrePalet"})
            achar<QPushButton>(&tela, botao)->click();
        QCOMPARE(servidor->requestCount(), 0);
        QVERIFY(dialogos->entries().isEmpty());
    }

    // "Impressao Solicitada." only when the server took the request.
    void imprimir()
    {
        servidor->reply(Metodo + QStringLiteral("GetPaletBySSCC/"), 200, palete(2, "S"));
        servidor->enqueueReply(Metodo + QStringLiteral("ImprimirPalete/2"), 500, R"({"error":"impressora desligada"})");
        servidor->reply(Metodo + QStringLiteral("ImprimirPalete/2"), 200, R"({"result":[true]})");
        TFrmPalets tela(dados->Paletes);
        ler(&tela, "EditLocalizarPaletes", QStringLiteral("2"));
        achar<QPushButton>(&tela, "BtnImprimir")->click();
        QCOMPARE(dialogos->texts(),
                 QStringList{QStringLiteral("Não foi possivel Imprimir Palete.\nO servidor recusou o pedido: impressora desligada")});
        achar<QPushButton>(&tela, "BtnImprimir")->click();
        QCOMPARE(dialogos->texts().last(), QStringLiteral("Impressao Solicitada."));
    }

    void alterarPaleteFinalizadoPedeReabertura()
    {
        servidor->reply(Metodo + QStringLiteral("GetPaletBySSCC/"), 200, palete(3, "N"));
        TFrmPalets tela(dados->Paletes);
        ler(&tela, "EditLocalizarPaletes", QStringLiteral("3"));
        achar<QPushButton>(&tela, "BtnAlterarPalet")->click();
        QCOMPARE(dialogos->texts(), QStringList{QStringLiteral("Palete ja finalizado, reabra para alterar")});
        QCOMPARE(dialogos->entries().first().caption, QStringLiteral("Alterar Palete"));
        QCOMPARE(dados->cdsPalet.recordCount(), 1);
    }

    void alterarRemoveOsFinalizadosEAbreAMontagem()
    {
        servidor->enqueueReply(Metodo + QStringLiteral("GetPaletBySSCC/"), 200, palete(3, "N"));
        servidor->enqueueReply(Metodo + QStringLiteral("GetPaletBySSCC/"), 200, palete(2, "S"));
        testsupport::ModalSentinel sentinela;
        TFrmPalets tela(dados->Paletes);
        ler(&tela, "EditLocalizarPaletes", QStringLiteral("3"));
        ler(&tela, "EditLocalizarPaletes", QStringLiteral("2"));
        achar<QPushButton>(&tela, "BtnAlterarPalet")->click();
        QCOMPARE(sentinela.closed(), QStringList{QStringLiteral("FrmCarregaPalet")});
        QCOMPARE(dados->cdsPalet.recordCount(), 1);
        QCOMPARE(dados->Paletes.CodPaletAtual(), 2);
    }

    // The row turns "Ativo" only when the server reopened the pallet.
    void reabrir_data()
    {
        QTest::addColumn<bool>("sim");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("resposta");
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("não") << false << 200 << QByteArray() << QStringLiteral("Finalizado") << QString();
        QTest::newRow("reaberto") << true << 200 << QByteArray(R"({"result":[{"fields":{"Status":"OK","Mensagem":""}}]})")
                                  << QStringLiteral("Ativo") << QString();
        QTest::newRow("recusado") << true << 200
                                  << QByteArray(R"({"result":[{"fields":{"Status":"ERRO","Mensagem":"Palete carregado."}}]})")
                                  << QStringLiteral("Finalizado") << QStringLiteral("Palete carregado.");
        QTest::newRow("falhou") << true << 500 << QByteArray(R"({"error":"fora"})") << QStringLiteral("Finalizado")
                                << QStringLiteral("Não foi possivel Reabrir Palete!,\nO servidor recusou o pedido: fora");
    }

    void reabrir()
    {
        QFETCH(bool, sim);
        QFETCH(int, status);
        QFETCH(QByteArray, resposta);
        QFETCH(QString, estado);
        QFETCH(QString, mensagem);
        servidor->enqueueReply(Metodo + QStringLiteral("GetPaletBySSCC/"), 200, palete(3, "N"));
        servidor->enqueueReply(Metodo + QStringLiteral("GetPaletBySSCC/"), 200, palete(3, "S"));
        servidor->reply(Metodo + QStringLiteral("ReabrePalete/01/3/op"), status, resposta);
        TFrmPalets tela(dados->Paletes);
        ler(&tela, "EditLocalizarPaletes", QStringLiteral("3"));
        dialogos->setNextAnswer(sim);
        achar<QPushButton>(&tela, "BtnReabrePalet")->click();
        QCOMPARE(dados->Paletes.StatusAtual(), estado);
        QStringList esperadas{QStringLiteral("Deseja Reabrir o Palete Selecionado?")};
        if (!mensagem.isEmpty())
            esperadas << mensagem;
        QCOMPARE(dialogos->texts(), esperadas);
    }

    void novoPaleteConsultaOItem()
    {
        servidor->reply(Metodo + QStringLiteral("ConsultaItem/01/12-345"), 200,
                        R"({"result":[{"fields":{"CodItem":1002,"SubCodItem":"01","NomeItem":"COXA","CodPaleteAberto":57}}]})");
        servidor->reply(Metodo + QStringLiteral("ConsultaItem/01/7-1-2"), 200,
                        R"({"result":[{"fields":{"CodItem":0,"SubCodItem":"","NomeItem":"","CodPaleteAberto":0}}]})");
        TFormNovoPalete tela(dados->Paletes);
        auto* existente = achar<QPushButton>(&tela, "BtnAbrirExistente");
        auto* novo = achar<QPushButton>(&tela, "BtnAbrirNovoPalete");
        QVERIFY(!existente->isEnabled() && !novo->isEnabled());

        ler(&tela, "EdtCodItem", QStringLiteral("12.345"));
        QCOMPARE(achar<QLabel>(&tela, "LbNomeDoItem")->text(), QStringLiteral("COXA"));
        QVERIFY(existente->isEnabled() && novo->isEnabled());
        QCOMPARE(existente->text(), QStringLiteral("Abrir Palete 57"));
        QCOMPARE(achar<QLineEdit>(&tela, "EdtCodItem")->text(), QString());

        ler(&tela, "EdtCodItem", QStringLiteral("7+1*2"));
        QCOMPARE(achar<QLabel>(&tela, "LbNomeDoItem")->text(), QStringLiteral("Item não encontrado"));
        QVERIFY(!existente->isEnabled() && !novo->isEnabled());
    }

    // A new pallet goes through the tare screen, then the assembly screen; a failed creation says so.
    void novoPaletePassaPelaTaraEDepoisMontagem()
    {
        servidor->reply(Metodo + QStringLiteral("ConsultaItem/01/1002"), 200,
                        R"({"result":[{"fields":{"CodItem":1002,"SubCodItem":"01","NomeItem":"COXA","CodPaleteAberto":0}}]})");
        servidor->enqueueReply(Metodo + QStringLiteral("CriaPaleteProduto/01/op/1002/01"), 500, R"({"error":"sem etiqueta"})");
        servidor->reply(Metodo + QStringLiteral("CriaPaleteProduto/01/op/1002/01"), 200, palete(9, "S"));
        testsupport::ModalSentinel sentinela;
        TFormNovoPalete tela(dados->Paletes);
        ler(&tela, "EdtCodItem", QStringLiteral("1002"));
        auto* novo = achar<QPushButton>(&tela, "BtnAbrirNovoPalete");
        novo->click();
        QCOMPARE(achar<QLabel>(&tela, "LbNomeDoItem")->text(), QStringLiteral("Nao foi possivel criar palete."));
        QVERIFY(novo->isEnabled());
        novo->click();
        QCOMPARE(sentinela.closed(), (QStringList{QStringLiteral("FormTara"), QStringLiteral("FrmCarregaPalet")}));
        QCOMPARE(dados->Paletes.CodPaletAtual(), 9);
    }
};

QTEST_MAIN(TstPesquisa)
#include "tst_pesquisa.moc"
