#pragma once

#include "dadoscarga.h"
#include "dadosdevolucao.h"
#include "dadospaletes.h"
#include "dadostransferencia.h"
#include "logleituras.h"
#include "permissoescoletor.h"

#include <QObject>

// Owns the working data of the whole run: the logged-in operator's record, the log of label
// operations, and one data class per flow. Screens and workers are handed the part they use.
// Tables are touched only on the GUI thread.
class DadosDoColetor : public QObject {
    Q_OBJECT
public:
    explicit DadosDoColetor(QObject* parent = nullptr);

    PermissoesColetor permissoes;
    LogLeituras log;
    DadosCarga carga;
    DadosPaletes paletes;
    DadosTransferencia transferencia;
    DadosDevolucao devolucao;
};
