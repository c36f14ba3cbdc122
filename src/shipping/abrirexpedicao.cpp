/*
 * Opens the load lookup modally over the load and pallets in dados.
 */
#include "abrirexpedicao.h"

#include "buscacarga.h"
#include "dadosdocoletor.h"
#include "telabuscadocumento.h"
#include "telas.h"

void abrirExpedicao(DadosDoColetor& dados) {
    abrirTela<TelaBuscaDocumento>(buscaCarga(dados.carga, dados.paletes));
}
