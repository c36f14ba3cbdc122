// The program as it starts (the same set-up as main()), up to its main menu painted: the measured
// side of bench_inicio.
#include "aplicacao.h"
#include "primeirapintura.h"
#include "telamenu.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    Aplicacao coletor;
    if (!coletor.iniciada())
        return 1;
    bench::avisarNaPrimeiraPintura(coletor.menu());
    coletor.menu().show();
    return QApplication::exec();
}
