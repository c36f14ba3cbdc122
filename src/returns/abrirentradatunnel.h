#pragma once

class DadosDoColetor;

// The tunnel entry flow, from the main menu: boxes scanned as they enter the tunnel.
void abrirEntradaTunnel(DadosDoColetor& dados);
