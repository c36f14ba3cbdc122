/*
 * Settles the screen options before Qt starts, then shows the menu and runs the event loop.
 */
#include "aplicacao.h"
#include "opcoesdetela.h"
#include "telamenu.h"
#include "telas.h"
#include "windowplacement.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QStringList argumentos;
    // QApplication::arguments() cannot serve here: the application object does not exist yet.
    for (int i = 0; i < argc; ++i)
        argumentos << QString::fromLocal8Bit(argv[i]);
    const OpcoesDeTela tela = lerOpcoesDeTela(argumentos);
    for (const QString& problema : tela.problemas)
        qWarning().noquote() << problema;
    // Before the QApplication: Qt takes its scale only when it starts.
    platform::prepareScreenScale(TamanhoDoProjeto, tela.modo, tela.escala);

    QApplication app(argc, argv);
    platform::setFullScreenWindows(platform::fullScreenOnPrimaryScreen(TamanhoDoProjeto, tela.modo));
    // Declared after app, so it is destroyed first.
    Aplicacao coletor;
    // Past here m_menu is set; menu() dereferences it unchecked.
    if (!coletor.iniciada())
        return 1;
    coletor.menu().show();
    return QApplication::exec();
}
