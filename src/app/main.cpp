#include "aplicacao.h"
#include "ufrminicio.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    TAplicacao coletor;
    coletor.menu().show();
    return QApplication::exec();
}
