// The program's boxes in the product's language, whatever the machine's: Qt's own buttons read "Sim",
// "Não" and "OK", and a question's default is "Não", so Enter alone never answers "Sim".
#include "messageboxdialogs.h"
#include "modalhelper.h"
#include "regiao.h"
#include "telateste.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The buttons' captions as the operator reads them (without the mnemonic's "&"), the default one first.
QStringList botoes(QMessageBox* caixa) {
    QStringList textos;
    for (QAbstractButton* botao : caixa->buttons())
        textos << botao->text().remove(QLatin1Char('&'));
    textos.sort();
    if (QPushButton* padrao = caixa->defaultButton())
        textos.prepend(padrao->text().remove(QLatin1Char('&')));
    return textos;
}

} // namespace

class TstPerguntas : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        usarAparenciaDoPrograma();
        usarRegiaoDoProduto();
    }

    void perguntaEmPortuguesComNaoPadrao() {
        platform::MessageBoxDialogs caixas;
        QStringList vistos;
        const auto pergunta = testsupport::whenModal<QMessageBox>([&](QMessageBox* caixa) {
            vistos = botoes(caixa);
            guardarImagem(*caixa, QStringLiteral("pergunta-finalizar"));
            QTest::keyClick(caixa, Qt::Key_Return);
        });
        QVERIFY(!caixas.question(QStringLiteral("Finalizar Palete"),
                                 QStringLiteral("Deseja Finalizar o Palete Selecionado?")));
        QVERIFY(pergunta->acted());
        QCOMPARE(vistos, (QStringList{QStringLiteral("Não"), QStringLiteral("Não"), QStringLiteral("Sim")}));
    }

    void avisoEmPortugues() {
        platform::MessageBoxDialogs caixas;
        QStringList vistos;
        const auto aviso = testsupport::whenModal<QMessageBox>([&](QMessageBox* caixa) {
            vistos = botoes(caixa);
            QTest::keyClick(caixa, Qt::Key_Return);
        });
        caixas.message(QStringLiteral("Impressao Solicitada."));
        QVERIFY(aviso->acted());
        QCOMPARE(vistos, (QStringList{QStringLiteral("OK"), QStringLiteral("OK")}));
    }
};

QTEST_MAIN(TstPerguntas)
#include "tst_perguntas.moc"
