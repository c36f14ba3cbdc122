#pragma once

#include "dadoscarga.h"

#include <QFrame>

class QLabel;

// How far the loading has come, for the order on screen and for the whole load: what is loaded of what
// the items ask for ("37 de 120", in the unit of the order quantities) and how many packages are on the
// truck. Follows the label results as the load's data books them, whatever screen read them.
class ProgressoDoPedido : public QFrame {
    Q_OBJECT
public:
    ProgressoDoPedido(const DadosCarga& carga, qint32 codPedido, QWidget* parent = nullptr);

    // "37 de 120": the loaded and asked-for quantities, whole where they are whole.
    static QString quanto(const DadosCarga::Progresso& progresso);
    // "12 vol.": the packages on the truck.
    static QString volumes(const DadosCarga::Progresso& progresso);

private:
    void mostrar();

    const DadosCarga& m_carga;
    const qint32 m_codPedido;
    QLabel* lblProgressoPedido;
    QLabel* txtProgressoPedido;
    QLabel* txtVolumesPedido;
    QLabel* lblProgressoCarga;
    QLabel* txtProgressoCarga;
    QLabel* txtVolumesCarga;
};
