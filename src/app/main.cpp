#include "aplicacao.h"
#include "telamenu.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    Aplicacao coletor;
    if (!coletor.iniciada())
        return 1;
    coletor.menu().show();
    return QApplication::exec();
}
