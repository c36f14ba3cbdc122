#include "abrirtransferencia.h"

#include "dadosdocoletor.h"
#include "telas.h"
#include "telaselecionatransferencia.h"

void abrirTransferencia(DadosDoColetor& dados) {
    abrirTela<TelaSelecionaTransferencia>(dados.transferencia);
}
