#include "aparencia.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "colors.h"

#include <QAbstractButton>
#include <QPalette>

namespace Cor {
const QColor FundoTela = platform::colorFromBgr(16766894);
const QColor EditSemFoco = platform::colorFromBgr(14081790);
const QColor EditComFoco = platform::colorFromBgr(14089959);
const QColor Vermelho = platform::colorFromBgr(255);
const QColor AmareloClaro = platform::colorFromBgr(9304058);
const QColor TextoVermelho(0xA8, 0x00, 0x00);
const QColor FaixaVerde(0x1E, 0x7B, 0x34);
const QColor FaixaVermelha(0xC6, 0x28, 0x28);
const QColor FaixaAmbar(0xA6, 0x5A, 0x00);
const QColor TextoDaFaixa(Qt::white);
const QColor LinhaVerde = EditComFoco;
const QColor LinhaVermelha(0xFF, 0xC8, 0xC8);
const QColor LinhaAmbar(0xFF, 0xD8, 0x8A);
} // namespace Cor

namespace {

using Desfecho = AcompanhamentoLeituras::Desfecho;

// Large enough to read at arm's length on the handheld's 240-pixel screen.
constexpr int PixelsDaFaixa = 20;

struct CoresDoDesfecho {
    QColor faixa;
    QColor linha;
};

CoresDoDesfecho coresDo(Desfecho desfecho) {
    switch (desfecho) {
    case Desfecho::Nenhum:
        return {};
    case Desfecho::Aceita:
        return {Cor::FaixaVerde, Cor::LinhaVerde};
    case Desfecho::Repetida:
    case Desfecho::Reenviada:
        return {Cor::FaixaAmbar, Cor::LinhaAmbar};
    case Desfecho::Recusada:
    case Desfecho::Falhou:
        break;
    }
    return {Cor::FaixaVermelha, Cor::LinhaVermelha};
}

} // namespace

QColor corDaFaixa(Desfecho desfecho) {
    return coresDo(desfecho).faixa;
}

QColor corDaLinha(Desfecho desfecho) {
    return coresDo(desfecho).linha;
}

QFont arial(int pixels, bool negrito) {
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPixelSize(pixels);
    fonte.setBold(negrito);
    return fonte;
}

int larguraDoTexto(const QAbstractButton* botao) {
    // What the style draws beside the text: its frame and margins.
    constexpr int Margens = 12;
    int largura = 0;
    for (const QString& linha : botao->text().split(QLatin1Char('\n')))
        largura = std::max(largura, botao->fontMetrics().horizontalAdvance(linha));
    return largura + Margens;
}

QLabel* criarRotulo(QWidget* pai, const char* nome, const QString& texto, const QRect& lugar) {
    auto* rotulo = criar<QLabel>(pai, nome, lugar);
    rotulo->setText(texto);
    return rotulo;
}

namespace {

// A palette set, even one unchanged, is resolved again for the widget and its children, which are then
// repainted: the status lines colour their texts on every label read, mostly with the colours they have.
void trocarCores(QWidget* widget, std::initializer_list<std::pair<QPalette::ColorRole, QColor>> cores) {
    QPalette paleta = widget->palette();
    bool mudou = false;
    for (const auto& [papel, cor] : cores) {
        for (const QPalette::ColorGroup grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            mudou = mudou || paleta.color(grupo, papel) != cor;
        paleta.setColor(papel, cor);
    }
    if (mudou)
        widget->setPalette(paleta);
}

void estiloDeCampo(QLineEdit* campo) {
    campo->setReadOnly(true);
    trocarCores(campo, {{QPalette::Base, Cor::FundoTela}});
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

QLabel* criarFaixa(QWidget* pai, const char* nome) {
    auto* faixa = criar<QLabel>(pai, nome);
    faixa->setTextFormat(Qt::PlainText); // the server's words are never markup
    faixa->setFont(arial(PixelsDaFaixa, true));
    faixa->setWordWrap(true);
    faixa->setContentsMargins(4, 1, 4, 1);
    faixa->setAutoFillBackground(true);
    return faixa;
}

void pintarFaixa(QLabel* faixa, const QColor& fundo) {
    trocarCores(faixa, {{QPalette::Window, fundo}, {QPalette::WindowText, Cor::TextoDaFaixa}});
}

void mostrarTecla(QAbstractButton* botao, const QString& texto, const QKeySequence& tecla, QChar entre) {
    botao->setText(tecla.isEmpty() ? texto : tecla.toString(QKeySequence::NativeText) + entre + texto);
    botao->setAccessibleName(texto);
}

void pintarFundo(QWidget* widget, const QColor& cor) {
    widget->setAutoFillBackground(true);
    trocarCores(widget, {{QPalette::Window, cor}});
}

void pintarTexto(QWidget* widget, const QColor& cor) {
    // The palette rather than a style sheet: the status lines call this for every label read, and a style
    // sheet set again is parsed and the widget polished anew.
    trocarCores(widget, {{widget->foregroundRole(), cor}});
}

void negrito(QWidget* widget) {
    QFont fonte = widget->font();
    fonte.setBold(true);
    widget->setFont(fonte);
}
