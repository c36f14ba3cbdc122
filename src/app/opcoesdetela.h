#pragma once

#include "screenfit.h"

#include <QString>
#include <QStringList>

#include <optional>

// How the program takes the display, as the operator asked: on the command line ("--tela-cheia",
// "--janela", "--escala=N"), else in the settings ("Tela", "Escala"); what neither says is chosen from the
// screen's size. An unusable scale is told in the problems, and the scale is then chosen.
struct OpcoesDeTela {
    platform::ScreenFit::Mode modo = platform::ScreenFit::Mode::Automatic;
    std::optional<double> escala;
    QStringList problemas;
};

// The program's arguments (Qt's own among them, which are left to Qt); reads the settings file.
OpcoesDeTela lerOpcoesDeTela(const QStringList& argumentos);
