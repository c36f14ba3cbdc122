#pragma once

#include "ufrmpadrao.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QTabBar;
class QTimer;
class TDadosPaletes;
class TLinhaStatus;

namespace platform {
class DataSource;
class DBGrid;
class DBText;
} // namespace platform

// "Montar Palete": boxes are scanned onto the current pallet (or off it, in remove mode); each read goes
// to the server on a worker and the pallet's totals and error lines follow the replies.
class TFrmCarregaPalet : public TFormPadrao {
    Q_OBJECT
public:
    // Opens the screen modally on the pallet of that code: 0 creates a new pallet; a code without a row
    // in cdsPalet is loaded from the server first.
    static void AbrirPalete(TDadosPaletes& dados, qint32 codigo);

    explicit TFrmCarregaPalet(TDadosPaletes& dados, QWidget* parent = nullptr);
};
