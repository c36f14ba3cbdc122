#pragma once

// What the screen tests do to a screen and check on it: find a control by name, read a label as the
// scanner does, tick the focus timer, show the screen, check it fits the handheld's display and that its
// texts stand out from their background, and keep a picture of it to look at.

#include "contraste.h"
#include "windowplacement.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <algorithm>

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

// Lets every pending layout run. A request posted while others run waits for the next round: one round
// per level of widgets, from a label up to its screen.
inline void arrumar() {
    for (int nivel = 0; nivel < 5; ++nivel)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

inline void mostrar(QWidget& tela) {
    tela.show();
    QApplication::setActiveWindow(&tela);
    QVERIFY(QTest::qWaitForWindowActive(&tela));
}

// The colours a widget's text is read on: the background of what is painted right under it, going out
// from the widget itself: a widget that fills its own background (the window at the top), or a sibling
// drawn before it that covers it, filled or showing a picture (then every colour of the picture there).
inline QList<QColor> fundosDe(const QWidget* w) {
    for (; w != nullptr; w = w->parentWidget()) {
        if (w->autoFillBackground() || w->isWindow())
            return {w->palette().color(w->backgroundRole())};
        const QObjectList& irmaos = w->parentWidget()->children();
        for (qsizetype i = irmaos.indexOf(w) - 1; i >= 0; --i) {
            auto* irmao = qobject_cast<QWidget*>(irmaos.at(i));
            if (irmao == nullptr || !irmao->isVisible() || !irmao->geometry().contains(w->geometry()))
                continue;
            if (auto* figura = qobject_cast<QLabel*>(irmao);
                figura != nullptr && !figura->pixmap().isNull()) {
                const QImage imagem =
                    figura->pixmap().toImage().copy(w->geometry().translated(-irmao->pos()));
                QList<QColor> cores;
                for (int y = 0; y < imagem.height(); ++y)
                    for (int x = 0; x < imagem.width(); ++x)
                        cores << imagem.pixelColor(x, y);
                return cores;
            }
            if (irmao->autoFillBackground())
                return {irmao->palette().color(irmao->backgroundRole())};
        }
    }
    return {};
}

// Every text the operator sees on the screen stands out from its background by the least contrast for
// normal text, measured on the colours its label and what lies under it are painted with.
inline void legivel(QWidget& tela) {
    for (QLabel* l : tela.findChildren<QLabel*>()) {
        if (!l->isVisible() || l->text().isEmpty())
            continue;
        const QColor texto = l->palette().color(l->foregroundRole());
        for (const QColor& fundo : fundosDe(l)) {
            const double medido = testsupport::contraste(texto, fundo);
            QVERIFY2(medido >= testsupport::ContrasteMinimo,
                     qPrintable(QStringLiteral("%1 (%2 on %3): contrast %4")
                                    .arg(l->objectName(), texto.name(), fundo.name())
                                    .arg(medido, 0, 'f', 2)));
        }
    }
}

// The size the program gives its windows (see platform::fillDisplay): the whole screen when they go full
// screen, else the handheld's 240x320.
inline QSize tamanhoDaTela(const QWidget& tela) {
    return platform::fullScreenWindows() ? tela.screen()->geometry().size() : QSize(240, 320);
}

// Every control the operator sees lies inside the screen (the display the program gives its windows, or
// the size given) and shows its whole text (a label that wraps shows what fits; a grid or list shows what
// fits and scrolls), readable.
inline void cabeNaTela(QWidget& tela, QSize tamanho = {}) {
    arrumar();
    QCOMPARE(tela.size(), tamanho.isValid() ? tamanho : tamanhoDaTela(tela));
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
            QVERIFY2(b->fontMetrics().boundingRect(QRect(), 0, b->text()).width() + 6 <= b->width(),
                     qPrintable(nome + QStringLiteral(" corta o texto")));
        else if (auto* l = qobject_cast<QLabel*>(w); l && !l->wordWrap())
            QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width(),
                     qPrintable(nome + QStringLiteral(" corta o texto")));
    }
    legivel(tela);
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
    arrumar();
    QDir().mkpath(QStringLiteral("telas"));
    QVERIFY(tela.grab().save(QStringLiteral("telas/%1.png").arg(nome)));
}
