#pragma once

class DadosDoColetor;

// The returns flow, from the main menu: labels returned against a return document.
void abrirDevolucoes(DadosDoColetor& dados);
