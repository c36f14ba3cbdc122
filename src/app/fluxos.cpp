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
        {NaEmpresa, QStringLiteral("Entrada Tunnel"), &P::paletizacao, abrirEntradaTunnel},
        {NaEmpresa, QStringLiteral("Paletização"), &P::paletizacao, abrirPaletizacao},
        {NaEmpresa, QStringLiteral("Expedição"), &P::expedicao, abrirExpedicao},
        {SaiuDaEmpresa, QStringLiteral("Devoluções Nota"), &P::expedicao, abrirDevolucoes},
        // As the handheld always did, this button follows its permission only when a login closes.
        {SaiuDaEmpresa, QStringLiteral("Transferência"), &P::validarTransferencia, abrirTransferencia,
         FluxoDoMenu::Visibilidade::AoEntrar},
    };
    return fluxos;
}
