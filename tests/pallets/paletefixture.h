#pragma once

#include "config.h"
#include "dialogrecorder.h"
#include "fakeserver.h"
#include "jsonreply.h"
#include "telas.h"
#include "testhome.h"
#include "udmdados.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include <memory>

// A logged-in operator "op" on branch "01", the data module (which makes pt_BR the default locale, so
// it comes before any widget), a fake server and a dialog recorder.
struct PaleteFixture {
    testsupport::TestHome home;
    testsupport::FakeServer servidor;
    testsupport::DialogRecorder dialogos;
    TDMDados dados;
    TDadosPaletes& paletes = dados.Paletes;

    static inline const QString Raiz = QStringLiteral("/datasnap/rest/TSMExpedicao/");
    static inline const QString Sscc = QStringLiteral("078912340000000017");

    PaleteFixture()
    {
        dados.Permissoes.Usuario = QStringLiteral("op");
        GravarConfig(Config::URLServer, QString::fromLatin1(servidor.baseUrl()));
        GravarConfig(Config::Filial, QStringLiteral("01"));
        // The repeated-scan guard remembers one read for the whole program: each test starts afresh.
        UltimaLeitura().clear();
    }

    // A pallet as the server describes it.
    struct Palete {
        int codigo = 5;
        const char* transferencia = "S"; // "S": open ("Ativo"); "N": closed ("Finalizado")
        int volumes = 3;
        int tamanhoMax = 10;
        double tara = 20;
        QByteArray erros = {}; // error lines, joined by commas
        int quantidadeErros = 0;
        QString descricao = QStringLiteral("CAIXA");
    };

    static QByteArray palete(const Palete& p)
    {
        return QStringLiteral(
                   R"({"result":[{"fields":{"PAL_CODIGO":%1,"PAL_ITEM_CODIGO":"1001","PAL_ITEM_DESCRICAO":"%2",)"
                   R"("PAL_PESO_LIQUIDO":1234.5,"PAL_PESO_BRUTO":1300,"PAL_PESO_TARA":%3,"PAL_PESO_TOTAL":1320,)"
                   R"("PAL_VOLUMES":%4,"TAMANHO_MAXIMO":%5,"PAL_SSCC":"%6",)"
                   R"("PAL_TRANSFERENCIA":"%7","QTD_ERROS":%8,"FERROS":{"fields":{"FItems":[%9]}}}}]})")
            .arg(p.codigo)
            .arg(p.descricao)
            .arg(p.tara)
            .arg(p.volumes)
            .arg(p.tamanhoMax)
            .arg(Sscc, QLatin1String(p.transferencia))
            .arg(p.quantidadeErros)
            .arg(QString::fromUtf8(p.erros))
            .toUtf8();
    }

    static QByteArray erro(int palete, int id, const QString& obs)
    {
        return QStringLiteral(
                   R"({"fields":{"R_CODIGO":7,"R_DESC_ITEM":"X","R_QTDE":1,"R_OBS":"%1","ERR_PAL_CODIGO":%2,"R_ID":%3}})")
            .arg(obs)
            .arg(palete)
            .arg(id)
            .toUtf8();
    }

    // Makes the pallet the current row of cdsPalet, as a lookup would.
    void carregar(const Palete& p)
    {
        QString falha;
        const auto resposta = platform::JsonReply::parse(palete(p), &falha);
        QVERIFY2(resposta, qPrintable(falha));
        paletes.PreenchePalet(*resposta);
    }

    static QString caminho(const QString& metodo, const QString& parametros)
    {
        return Raiz + metodo + QLatin1Char('/') + parametros;
    }

    platform::Dataset& palet() { return paletes.cdsPalet; }
    double valor(const char* coluna) { return palet().fieldByName(QString::fromLatin1(coluna)).asFloat(); }
};

template <class W>
W* filho(QWidget& tela, const char* nome)
{
    auto* w = tela.findChild<W*>(QString::fromLatin1(nome));
    if (!w)
        qFatal("no widget named %s", nome);
    return w;
}

// A scanner read: the code, then Enter.
inline void ler(QLineEdit* edit, const QString& codigo)
{
    QTest::keyClicks(edit, codigo);
    QTest::keyClick(edit, Qt::Key_Return);
}

// One tick of the screen's focus timer, without waiting for it.
inline void tique(QWidget& tela)
{
    QVERIFY(QMetaObject::invokeMethod(filho<QTimer>(tela, "TimerFoco"), "timeout"));
}

inline void mostrar(QWidget& tela)
{
    tela.show();
    QApplication::setActiveWindow(&tela);
    QVERIFY(QTest::qWaitForWindowActive(&tela));
}

// Every control the operator sees lies inside the 240x300 screen and shows its whole text (a label
// that wraps shows what fits).
inline void cabeNaTela(QWidget& tela)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCOMPARE(tela.size(), QSize(240, 300));
    for (QWidget* w : tela.findChildren<QWidget*>()) {
        if (!w->isVisible() || w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const QString nome = w->objectName();
        const QRect lugar(w->mapTo(&tela, QPoint(0, 0)), w->size());
        QVERIFY2(tela.rect().contains(lugar), qPrintable(nome + QStringLiteral(" sai da tela")));
        QVERIFY2(w->height() >= w->minimumSizeHint().height(),
                 qPrintable(nome + QStringLiteral(" espremido")));
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) + 6 <= b->width(),
                     qPrintable(nome + QStringLiteral(" corta o texto")));
        else if (auto* l = qobject_cast<QLabel*>(w); l && !l->wordWrap())
            QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width(),
                     qPrintable(nome + QStringLiteral(" corta o texto")));
    }
}

// The program's style and type (see main.cpp): the screens are laid out for them.
inline void usarAparenciaDoPrograma()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPixelSize(11);
    QApplication::setFont(fonte);
}
