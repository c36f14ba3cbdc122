#pragma once

#include "permissoescoletor.h"

#include <QList>
#include <QString>

class DadosDoColetor;

// A flow the main menu opens: where its button sits and its caption, the permission that shows it, and
// the function of the flow's folder that opens its first screen.
struct FluxoDoMenu {
    // The menu's two panels: work inside the warehouse, and on what has left it.
    enum class Painel { NaEmpresa, SaiuDaEmpresa };
    // When the menu applies the permission to the button: each time the menu becomes active, or only when
    // the login screen closes (the button then stays as the last login left it).
    enum class Visibilidade { AoAtivar, AoEntrar };

    Painel painel;
    QString legenda;
    Permissao permissao;
    void (*abrir)(DadosDoColetor& dados);
    Visibilidade visibilidade = Visibilidade::AoAtivar;
};

// Every flow of the main menu; each panel lists its own from the top, in this order.
const QList<FluxoDoMenu>& fluxosDoMenu();
