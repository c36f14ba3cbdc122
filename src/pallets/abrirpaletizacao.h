#pragma once

class DadosDoColetor;

// The palletizing flow, from the main menu: the pallet search, over the run's pallets.
void abrirPaletizacao(DadosDoColetor& dados);
