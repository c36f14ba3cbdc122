#include "aplicacao.h"
#include "telamenu.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    TAplicacao coletor;
    if (!coletor.Iniciada())
        return 1;
    coletor.menu().show();
    return QApplication::exec();
}
