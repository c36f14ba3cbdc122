#include "processaetiqueta.h"

#include "dialogs.h"

void TProcessaEtiqueta::Execute()
{
    try {
        Resposta = Chamar();
        if (!Resposta)
            platform::showMessage(TextoDaFalha(MensagemDeFalha(), Resposta));
        const bool semChamada = Resposta.falha() == RespostaServidor::Falha::Configuracao;
        if (Resposta || (ProcessaSemResposta() && !semChamada))
            Synchronize([this] { ProcessaRetorno(); });
    } catch (const std::exception& erro) {
        MsgErro = PrefixoDoErro() + QString::fromUtf8(erro.what());
        Synchronize([this] { MostraErro(); });
    }
    Resposta.reset();
}
