/*
 * Opens the document lookup screen, set up with a transfer's texts and steps.
 */
#include "abrirtransferencia.h"

#include "buscatransferencia.h"
#include "dadosdocoletor.h"
#include "telabuscadocumento.h"
#include "telas.h"

void abrirTransferencia(DadosDoColetor& dados) {
    abrirTela<TelaBuscaDocumento>(buscaTransferencia(dados.transferencia));
}
