#pragma once

// Helpers for tests of real screens (offscreen): find a control by name, read as the scanner does, tick
// a focus timer, show and activate a screen, and check that it fits the handheld's display.

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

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
