#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QRect>
#include <QString>
#include <QWidget>

// The look every screen shares: its colours, fonts and the builders of the controls that more than
// one screen needs. Controls are built under their names, so that tests and tools find them by name.

namespace Cor {
extern const QColor FundoTela;   // the frame's light blue, also behind read-only boxes
extern const QColor EditSemFoco; // an edit box waiting for a scan elsewhere: light pink
extern const QColor EditComFoco; // the edit box the scanner types into: light green
extern const QColor Vermelho;
extern const QColor VerdeEscuro;
extern const QColor VermelhoClaro;
extern const QColor AmareloClaro; // the side panels that lay a second task over a screen
extern const QColor Ambar;        // an outcome to check (a resend, a repeat): readable on every panel
extern const QColor AmbarClaro;   // the same behind a grid's row
} // namespace Cor

// The handheld's Arial, sized in pixels so that it looks the same on any display.
QFont arial(int pixels, bool negrito = false);

template <class W> W* criar(QWidget* pai, const char* nome, const QRect& lugar = {}) {
    auto* widget = new W(pai);
    widget->setObjectName(QString::fromLatin1(nome));
    if (lugar.isValid())
        widget->setGeometry(lugar);
    return widget;
}

QLabel* criarRotulo(QWidget* pai, const char* nome, const QString& texto, const QRect& lugar = {});

// A read-only box the screen fills from its data (see preencherCampo), on the frame's colour, never focused.
QLineEdit* criarCampo(QWidget* pai, const char* nome);
// Shows a value in a read-only box from its start, however long it is.
void preencherCampo(QLineEdit* campo, const QString& valor);
// A bold text the screen fills from its data: shown as written, never read as markup.
QLabel* criarTextoNegrito(QWidget* pai, const char* nome);

void pintarFundo(QWidget* widget, const QColor& cor);
void pintarTexto(QWidget* widget, const QColor& cor);
void negrito(QWidget* widget);
