#pragma once

// What the screen tests do to a screen and check on it: find a control by name, read a label as the
// scanner does, tick the focus timer, show the screen, check it fits the handheld's display, and keep a
// picture of it to look at.

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

template <class W> W* filho(QWidget& tela, const char* nome) {
    auto* w = tela.findChild<W*>(QString::fromLatin1(nome));
    if (!w)
        qFatal("no widget named %s", nome);
    return w;
}

// A scanner read: the code, then Enter.
inline void ler(QLineEdit* edit, const QString& codigo) {
    QTest::keyClicks(edit, codigo);
    QTest::keyClick(edit, Qt::Key_Return);
}

// One tick of the screen's focus timer, without waiting for it.
inline void tique(QWidget& tela) {
    QVERIFY(QMetaObject::invokeMethod(filho<QTimer>(tela, "timerFoco"), "timeout"));
}

inline void mostrar(QWidget& tela) {
    tela.show();
    QApplication::setActiveWindow(&tela);
    QVERIFY(QTest::qWaitForWindowActive(&tela));
}

// Every control the operator sees lies inside the 240x300 screen (or the window's own size) and shows
// its whole text (a label that wraps shows what fits; a grid or list shows what fits and scrolls).
inline void cabeNaTela(QWidget& tela, const QSize& tamanho = QSize(240, 300)) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCOMPARE(tela.size(), tamanho);
    for (QWidget* w : tela.findChildren<QWidget*>()) {
        if (!w->isVisible() || w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const QString nome = w->objectName();
        const QRect lugar(w->mapTo(&tela, QPoint(0, 0)), w->size());
        QVERIFY2(tela.rect().contains(lugar), qPrintable(nome + QStringLiteral(" sai da tela")));
        // A grid or list smaller than it would like scrolls: nothing of it is lost.
        if (!qobject_cast<QAbstractScrollArea*>(w))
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
inline void usarAparenciaDoPrograma() {
    QApplication::setStyle(QStringLiteral("Fusion"));
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPixelSize(11);
    QApplication::setFont(fonte);
}

// Keeps a picture of the screen as the operator sees it, in "telas" under the test's working folder
// (the build tree), to be looked at by eye.
inline void guardarImagem(QWidget& tela, const QString& nome) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QDir().mkpath(QStringLiteral("telas"));
    QVERIFY(tela.grab().save(QStringLiteral("telas/%1.png").arg(nome)));
}
