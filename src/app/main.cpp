#include "errorhandler.h"
#include "guithread.h"
#include "telas.h"
#include "udmdados.h"
#include "uformselecionatransferencia.h"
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

    auto dados = std::make_unique<TDMDados>();
    DMDados = dados.get();

    auto menu = std::make_unique<TFormInicio>(DMDados->Permissoes);
    menu->setAbridorFluxo(TFormInicio::Fluxo::Transferencia, [] { AbrirTela<TFormSelecionaTransferencia>(); });
    menu->show();

    const int status = QApplication::exec();

    // Workers still waiting on the network must not outlive the tables they write to.
    platform::shutdownBackgroundWork();
    menu.reset();
    DMDados = nullptr;
    dados.reset();
    return status;
}
