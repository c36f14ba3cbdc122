#include "uthreadtransferencia.h"

#include "dialogs.h"
#include "metodosservidor.h"
#include "udmdados.h"


TProcessaTransferencia::TProcessaTransferencia(const TReqTransferencia& requisicao)
    : Requisicao(requisicao)
{
}

void TProcessaTransferencia::Execute()
{
    try {
        try {
            Resposta = Servidor::SetEtqTransferida(Requisicao.Filial, Requisicao.Etiqueta, Requisicao.BNI_IDMOV,
                                                   Requisicao.CodTransf, Requisicao.Usuario);
        } catch (const std::exception&) {
            platform::showMessage(QStringLiteral("Não foi possivel fazer Transferencia. Verifique Wireless."));
            return;
        }
        Synchronize([this] { ProcessaRetorno(); });
    } catch (const std::exception& erro) {
        MsgErro = QStringLiteral("ERRO:") + QString::fromUtf8(erro.what());
        Synchronize([this] { MostraErro(); });
    }
    Resposta.reset();
}

void TProcessaTransferencia::ProcessaRetorno()
{
    // Without a reply the channel has already told the operator.
    if (!Resposta)
        return;
    const platform::JsonNode campos = Resposta->get(QStringLiteral("result[0].fields"));
    const QString status = campos.get(QStringLiteral("Status")).asText();
    // Not shown, but a reply without it is malformed.
    campos.get(QStringLiteral("Mensagem")).asText();
    const QString codBarra = campos.get(QStringLiteral("CodBarra")).asText();
    if (status != QLatin1String("OK"))
        return;

    if (DMDados->MarcaEtiquetaTransferida(codBarra, DMDados->Permissoes.Usuario)
        && DMDados->TransferenciaValidada())
        platform::showMessage(QStringLiteral("Validado com Sucesso!"));
}

void TProcessaTransferencia::MostraErro()
{
    DMDados->AdicionaLog(QStringLiteral("Erro"), Requisicao.CodTransf + QStringLiteral(" : ") + MsgErro);
}
