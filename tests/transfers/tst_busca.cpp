#include "modalhelper.h"
#include "transferfixture.h"
#include "uformselecionatransferencia.h"
#include "ufrmtransferencia.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// Closes any modal screen that opens and remembers it, so an unexpected one cannot hang the test.
class SentinelaModal {
public:
    SentinelaModal()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                m_abertas << modal->objectName();
                modal->close();
            }
        });
        m_timer.start();
    }
    QStringList abertas() const { return m_abertas; }

private:
    QTimer m_timer;
    QStringList m_abertas;
};

void buscar(TFormSelecionaTransferencia& tela, const QString& documento)
{
    auto* edit = tela.findChild<QLineEdit*>(QStringLiteral("EditCodBarra"));
    QTest::keyClicks(edit, documento);
    QTest::keyClick(edit, Qt::Key_Return);
}

QLabel* resultado(TFormSelecionaTransferencia& tela)
{
    return tela.findChild<QLabel*>(QStringLiteral("LbTransferencia"));
}

} // namespace

class TstBusca : public QObject {
    Q_OBJECT
    std::unique_ptr<TransferFixture> f;

private slots:
    void init() { f = std::make_unique<TransferFixture>(); }
    void cleanup() { f.reset(); }

    void encontradaCarregaEAbreAValidacao()
    {
        f->servidor.reply(TransferFixture::Busca + QStringLiteral("01/%2077%20/op"), 200,
                          TransferFixture::transferencia({{5, QStringLiteral("Sim")}, {6, QString()}}));
        TFormSelecionaTransferencia tela(f->dados.Transferencia);
        tela.show();
        QApplication::setActiveWindow(&tela);
        QVERIFY(QTest::qWaitForWindowActive(&tela));

        int validadosNaTela = -1;
        const auto validacao = testsupport::whenModal<TFormTransferencia>([&](TFormTransferencia* v) {
            validadosNaTela = f->validados();
            v->findChild<QPushButton*>(QStringLiteral("BtnVoltar"))->click();
        });
        buscar(tela, QStringLiteral(" 77 "));

        QVERIFY(validacao->acted());
        QCOMPARE(validadosNaTela, 1);
        QCOMPARE(f->dados.cdsTransferenciaItens.recordCount(), 2);
        QCOMPARE(resultado(tela)->text(), QStringLiteral("Transf: TR-9"));
        QVERIFY(resultado(tela)->isVisible());
        QVERIFY(resultado(tela)->styleSheet().contains(QStringLiteral("#008000")));
        QVERIFY(tela.findChild<QLabel*>(QStringLiteral("LbProcessando"))->isHidden());
        auto* edit = tela.findChild<QLineEdit*>(QStringLiteral("EditCodBarra"));
        QCOMPARE(edit->text(), QString());
        QCOMPARE(tela.focusWidget(), edit);
    }

    void naoEncontradaMantemOsDados()
    {
        f->carregar({{1, QString()}});
        f->servidor.reply(TransferFixture::Busca, 200,
                          R"({"result":[{"fields":{"CodTransf":"0","ListaEtiquetas":null}}]})");
        SentinelaModal sentinela;
        TFormSelecionaTransferencia tela(f->dados.Transferencia);
        buscar(tela, QStringLiteral("12"));

        QCOMPARE(resultado(tela)->text(), QStringLiteral("Transferência não encontrada!"));
        QVERIFY(resultado(tela)->styleSheet().contains(QStringLiteral("#ff0000")));
        QCOMPARE(sentinela.abertas(), QStringList{});
        QCOMPARE(f->dados.cdsTransferenciaItens.recordCount(), 1);
    }

    void documentoEmBrancoNaoEnvia()
    {
        TFormSelecionaTransferencia tela(f->dados.Transferencia);
        buscar(tela, QStringLiteral("   "));
        QCOMPARE(f->servidor.requestCount(), 0);
        QVERIFY(f->dialogos.entries().isEmpty());
        QCOMPARE(tela.findChild<QLineEdit*>(QStringLiteral("EditCodBarra"))->text(), QString());
    }

    // One box: the lookup's action and the server's own reason, without blaming the wireless.
    void falhaDoServidorAvisaENaoAbre()
    {
        f->servidor.reply(TransferFixture::Busca, 500, R"({"error":"x"})");
        SentinelaModal sentinela;
        TFormSelecionaTransferencia tela(f->dados.Transferencia);
        buscar(tela, QStringLiteral("12"));

        QCOMPARE(f->dialogos.texts(),
                 QStringList{QStringLiteral("Não foi possivel buscar a transferência.\nO servidor recusou o pedido: x")});
        QCOMPARE(sentinela.abertas(), QStringList{});
    }

    void falhaNaImportacaoMostraErroENaoAbre()
    {
        f->servidor.reply(TransferFixture::Busca, 200,
                          R"({"result":[{"fields":{"CodTransf":"5","Situacao":"A","Lancamento":"ontem"}}]})");
        SentinelaModal sentinela;
        TFormSelecionaTransferencia tela(f->dados.Transferencia);
        buscar(tela, QStringLiteral("5"));

        QCOMPARE(f->dialogos.count(), 1);
        QVERIFY(f->dialogos.texts().first().contains(QStringLiteral("ontem")));
        QCOMPARE(sentinela.abertas(), QStringList{});
        QVERIFY(tela.findChild<QLabel*>(QStringLiteral("LbProcessando"))->isHidden());
    }
};

QTEST_MAIN(TstBusca)
#include "tst_busca.moc"
