#include "fluxodeleitura.h"
#include "fluxotransferencia.h"

namespace bench {

std::vector<std::unique_ptr<FluxoDeLeitura>> criarFluxosDeLeitura(DadosDoColetor& dados, int etiquetas) {
    std::vector<std::unique_ptr<FluxoDeLeitura>> fluxos;
    fluxos.push_back(std::make_unique<FluxoTransferencia>(dados, etiquetas));
    return fluxos;
}

} // namespace bench
