#include "abrirdevolucoes.h"

#include "dadosdocoletor.h"
#include "teladevolucoes.h"
#include "telas.h"

void abrirDevolucoes(DadosDoColetor& dados) {
    abrirTela<TelaDevolucoes>(dados.devolucao);
}
