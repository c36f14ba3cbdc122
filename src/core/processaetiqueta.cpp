#include "processaetiqueta.h"

#include "dialogs.h"

void TProcessaEtiqueta::Execute()
{
    try {
        Resposta = Chamar();
        const bool falhou = Resposta.falha() == RespostaServidor::Falha::Erro
            || (AvisaSemResposta() && Resposta.falha() == RespostaServidor::Falha::Avisada);
        if (falhou) {
            if (const QString mensagem = MensagemDeFalha(); !mensagem.isEmpty())
                platform::showMessage(mensagem);
        } else {
            Synchronize([this] { ProcessaRetorno(); });
        }
    } catch (const std::exception& erro) {
        MsgErro = PrefixoDoErro() + QString::fromUtf8(erro.what());
        Synchronize([this] { MostraErro(); });
    }
    Resposta.reset();
}
