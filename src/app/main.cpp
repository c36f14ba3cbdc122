#include "filaleituras.h"
#include "guithread.h"
#include "messageboxdialogs.h"
#include "soundeffects.h"
#include "udmdados.h"
#include "ufrminicio.h"

#include <QApplication>

#include <memory>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Coletor"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    // The handheld's screen is 240 pixels wide: its texts are small.
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPixelSize(11);
    QApplication::setFont(fonte);
    platform::MessageBoxDialogs caixas;
    platform::installDialogs(&caixas);
    platform::SoundEffects sons;
    platform::installSounds(&sons);

    // Created first, freed last: the menu and every screen and worker are handed the parts they use.
    auto DMDados = std::make_unique<TDMDados>();
    // Created after the data and freed before it: the reads it keeps are applied to that data.
    auto fila = std::make_unique<TFilaLeituras>(TFilaLeituras::DiarioPadrao());
    TFilaLeituras::Instala(fila.get());
    auto menu = std::make_unique<TFormInicio>(*DMDados);
    menu->show();

    const int status = QApplication::exec();

    // Workers still waiting on the network must not outlive the tables they write to.
    platform::shutdownBackgroundWork();
    menu.reset();
    TFilaLeituras::Instala(nullptr);
    fila.reset();
    DMDados.reset();
    platform::installSounds(nullptr);
    platform::installDialogs(nullptr);
    return status;
}
