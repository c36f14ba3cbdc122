#pragma once

#include "acompanhamentoleituras.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QRect>
#include <QString>
#include <QWidget>

class QAbstractButton;

// The look every screen shares: its colours, fonts and the builders of the controls that more than
// one screen needs. Controls are built under their names, so that tests and tools find them by name.

// Every text stands out from what lies behind it by a contrast of at least 4.5:1 (the WCAG measure for
// normal text), so that it reads at arm's length under the warehouse's lights.
namespace Cor {
extern const QColor FundoTela;     // the frame's light blue, also behind read-only boxes
extern const QColor EditSemFoco;   // an edit box waiting for a scan elsewhere: light pink
extern const QColor EditComFoco;   // the edit box the scanner types into: light green
extern const QColor Vermelho;      // the red of the menu's "Saiu Da Empresa" panel
extern const QColor AmareloClaro;  // the side panels that lay a second task over a screen
extern const QColor TextoVermelho; // a warning's text, on the screen's light colours
// The outcome banners: white text on solid green (accepted), red (refused or failed) and amber (to check:
// a repeat, a resend).
extern const QColor FaixaVerde;
extern const QColor FaixaVermelha;
extern const QColor FaixaAmbar;
extern const QColor TextoDaFaixa;
// The same outcomes behind a log's row, under black text.
extern const QColor LinhaVerde;
extern const QColor LinhaVermelha;
extern const QColor LinhaAmbar;
} // namespace Cor

// The colours of an outcome: its banner's, and its row's in a log. No outcome has none (invalid).
QColor corDaFaixa(AcompanhamentoLeituras::Desfecho desfecho);
QColor corDaLinha(AcompanhamentoLeituras::Desfecho desfecho);

// The handheld's Arial, sized in pixels so that it looks the same on any display.
QFont arial(int pixels, bool negrito = false);

// The least width at which a button shows its whole text (its longest line), in the font the machine gives
// for Arial: the layouts were drawn with Liberation Sans, and DejaVu Sans is wider.
int larguraDoTexto(const QAbstractButton* botao);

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
// An outcome to read at arm's length: large bold white text that wraps, on the colour pintarFaixa gives.
QLabel* criarFaixa(QWidget* pai, const char* nome);
void pintarFaixa(QLabel* faixa, const QColor& fundo);

// A button's caption with the key that presses it before it ("F2 Atualizar", or over it with entre a line
// break); its accessible name stays the caption alone, by which the operator's aids find it.
void mostrarTecla(QAbstractButton* botao, const QString& texto, const QKeySequence& tecla,
                  QChar entre = u' ');

void pintarFundo(QWidget* widget, const QColor& cor);
void pintarTexto(QWidget* widget, const QColor& cor);
void negrito(QWidget* widget);
