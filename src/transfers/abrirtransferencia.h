#pragma once

class DadosDoColetor;

// The transfer validation flow, from the main menu: the transfer lookup.
void abrirTransferencia(DadosDoColetor& dados);
