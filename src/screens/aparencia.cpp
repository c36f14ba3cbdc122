#include "aparencia.h"

#include "colors.h"

#include <QPalette>

namespace Cor {
const QColor FundoTela = platform::colorFromBgr(16766894);
const QColor EditSemFoco = platform::colorFromBgr(14081790);
const QColor EditComFoco = platform::colorFromBgr(14089959);
const QColor Vermelho = platform::colorFromBgr(255);
const QColor VerdeEscuro = platform::colorFromBgr(32768);
const QColor VermelhoClaro(0xFF, 0x80, 0x80);
const QColor AmareloClaro = platform::colorFromBgr(9304058);
const QColor Ambar(0x8C, 0x4A, 0x00);
const QColor AmbarClaro(0xFF, 0xD8, 0x8A);
} // namespace Cor

QFont arial(int pixels, bool negrito) {
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPixelSize(pixels);
    fonte.setBold(negrito);
    return fonte;
}

QLabel* criarRotulo(QWidget* pai, const char* nome, const QString& texto, const QRect& lugar) {
    auto* rotulo = criar<QLabel>(pai, nome, lugar);
    rotulo->setText(texto);
    return rotulo;
}

namespace {

void estiloDeCampo(QLineEdit* campo) {
    campo->setReadOnly(true);
    QPalette paleta = campo->palette();
    paleta.setColor(QPalette::Base, Cor::FundoTela);
    campo->setPalette(paleta);
    campo->setFocusPolicy(Qt::NoFocus);
}

} // namespace

QLineEdit* criarCampo(QWidget* pai, const char* nome) {
    auto* campo = criar<QLineEdit>(pai, nome);
    estiloDeCampo(campo);
    return campo;
}

void preencherCampo(QLineEdit* campo, const QString& valor) {
    if (campo->text() == valor)
        return;
    campo->setText(valor);
    campo->setCursorPosition(0);
}

QLabel* criarTextoNegrito(QWidget* pai, const char* nome) {
    auto* texto = criar<QLabel>(pai, nome);
    texto->setTextFormat(Qt::PlainText); // data is never markup
    negrito(texto);
    return texto;
}

void pintarFundo(QWidget* widget, const QColor& cor) {
    widget->setAutoFillBackground(true);
    QPalette paleta = widget->palette();
    paleta.setColor(QPalette::Window, cor);
    widget->setPalette(paleta);
}

void pintarTexto(QWidget* widget, const QColor& cor) {
    // A style sheet set again, even the same one, is parsed and the widget polished anew: the status
    // lines call this for every label read.
    const QString folha = QStringLiteral("color: %1;").arg(cor.name());
    if (widget->styleSheet() != folha)
        widget->setStyleSheet(folha);
}

void negrito(QWidget* widget) {
    QFont fonte = widget->font();
    fonte.setBold(true);
    widget->setFont(fonte);
}
