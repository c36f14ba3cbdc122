#include "abrirpaletizacao.h"

#include "dadosdocoletor.h"
#include "telapesquisapalete.h"
#include "telas.h"

void abrirPaletizacao(DadosDoColetor& dados) {
    abrirTela<TelaPesquisaPalete>(dados.paletes);
}
