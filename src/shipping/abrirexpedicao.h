#pragma once

class DadosDoColetor;

// The shipping flow, from the main menu: the load lookup, over the run's load and pallets.
void abrirExpedicao(DadosDoColetor& dados);
