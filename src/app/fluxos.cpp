#include "fluxos.h"

#include "abrirdevolucoes.h"
#include "abrirentradatunnel.h"
#include "abrirexpedicao.h"
#include "abrirpaletizacao.h"
#include "abrirtransferencia.h"

// A new flow is its folder, with the function that opens it, and a line here.
const QList<FluxoDoMenu>& fluxosDoMenu() {
    using enum FluxoDoMenu::Painel;
    using P = PermissoesColetor;
    static const QList<FluxoDoMenu> fluxos{
        {NaEmpresa, nomeEntradaTunnel(), &P::paletizacao, abrirEntradaTunnel},
        {NaEmpresa, nomePaletizacao(), &P::paletizacao, abrirPaletizacao},
        {NaEmpresa, nomeExpedicao(), &P::expedicao, abrirExpedicao},
        {SaiuDaEmpresa, nomeDevolucoes(), &P::expedicao, abrirDevolucoes},
        // As the handheld always did, this button follows its permission only when a login closes.
        {SaiuDaEmpresa, nomeTransferencia(), &P::validarTransferencia, abrirTransferencia,
         FluxoDoMenu::Visibilidade::AoEntrar},
    };
    return fluxos;
}
