#include "digitacao.h"

#include "acompanhamentoleituras.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace bench {

void pressionarEnter(QLineEdit& caixa) {
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(&caixa, &enter);
}

void digitarEtiqueta(QLineEdit& caixa, const QString& etiqueta) {
    caixa.setText(etiqueta);
    pressionarEnter(caixa);
}

bool esperar(AcompanhamentoLeituras& acompanhamento, const std::function<bool()>& pronto, int limiteMs) {
    if (pronto())
        return true;
    QEventLoop laco;
    QObject::connect(&acompanhamento, &AcompanhamentoLeituras::mudou, &laco, [&] {
        if (pronto())
            laco.quit();
    });
    QTimer::singleShot(limiteMs, &laco, &QEventLoop::quit);
    laco.exec();
    return pronto();
}

} // namespace bench
