/*
 * Small helpers that create named child widgets and adjust their look; each style helper changes a
 * copy of the widget's palette or font and sets it back.
 */
#pragma once

#include <QColor>
#include <QLabel>
#include <QRect>
#include <QString>
#include <QWidget>

// Builds a screen's controls under their names, so that tests and tools find them by name.
template <class W>
W* criar(QWidget* pai, const char* nome, const QRect& lugar = {})
{
    auto* widget = new W(pai);
    widget->setObjectName(QString::fromLatin1(nome));
    // The default QRect is invalid, so leaving out lugar keeps the widget's own geometry, for
    // instance under a layout.
    if (lugar.isValid())
        widget->setGeometry(lugar);
    return widget;
}

inline QLabel* criarRotulo(QWidget* pai, const char* nome, const QString& texto, const QRect& lugar = {})
{
    auto* rotulo = criar<QLabel>(pai, nome, lugar);
    rotulo->setText(texto);
    return rotulo;
}

inline void pintarFundo(QWidget* widget, const QColor& cor)
{
    // Without this a plain child widget does not paint its Window colour.
    widget->setAutoFillBackground(true);
    QPalette paleta = widget->palette();
    paleta.setColor(QPalette::Window, cor);
    widget->setPalette(paleta);
}

inline void negrito(QWidget* widget)
{
    QFont fonte = widget->font();
    fonte.setBold(true);
    widget->setFont(fonte);
}
