#include "primeirapintura.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <unistd.h>

namespace bench {

namespace {

class PrimeiraPintura : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() == QEvent::Paint && !m_pintada) {
            m_pintada = true;
            // Queued: runs once this paint and the flush to the screen that follows it are done.
            QMetaObject::invokeMethod(
                this,
                [] {
                    (void)::write(STDOUT_FILENO, "\n", 1);
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool m_pintada = false;
};

} // namespace

void avisarNaPrimeiraPintura(QWidget& janela) {
    janela.installEventFilter(new PrimeiraPintura(&janela));
}

} // namespace bench
