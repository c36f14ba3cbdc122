#include "abrirentradatunnel.h"

#include "dadosdocoletor.h"
#include "telaentradatunnel.h"
#include "telas.h"

void abrirEntradaTunnel(DadosDoColetor& dados) {
    abrirTela<TelaEntradaTunnel>(dados.devolucao);
}
