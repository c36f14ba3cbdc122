#include "abrirexpedicao.h"

#include "dadosdocoletor.h"
#include "telas.h"
#include "telaselecionacarga.h"

void abrirExpedicao(DadosDoColetor& dados) {
    abrirTela<TelaSelecionaCarga>(dados.carga, dados.paletes);
}
