#include "uthreadtransferencia.h"

#include "dadostransferencia.h"
#include "dialogs.h"
#include "metodosservidor.h"

TProcessaTransferencia::TProcessaTransferencia(const TReqTransferencia& requisicao, TDadosTransferencia& dados)
    : Requisicao(requisicao)
    , m_dados(dados)
{
}

RespostaServidor TProcessaTransferencia::Chamar()
{
    return Servidor::SetEtqTransferida(Requisicao.Filial, Requisicao.Etiqueta, Requisicao.BNI_IDMOV,
                                       Requisicao.CodTransf, Requisicao.Usuario);
}

QString TProcessaTransferencia::MensagemDeFalha() const
{
    return QStringLiteral("Não foi possivel fazer Transferencia.");
}

QString TProcessaTransferencia::PrefixoDoErro() const
{
    return QStringLiteral("ERRO:");
}

void TProcessaTransferencia::ProcessaRetorno()
{
    const platform::JsonNode campos = Resposta->get(QStringLiteral("result[0].fields"));
    const QString status = campos.get(QStringLiteral("Status")).asText();
    // Not shown, but a reply without it is malformed.
    campos.get(QStringLiteral("Mensagem")).asText();
    const QString codBarra = campos.get(QStringLiteral("CodBarra")).asText();
    if (status != QLatin1String("OK"))
        return;

    if (m_dados.MarcaEtiquetaTransferida(codBarra) && m_dados.TransferenciaValidada())
        platform::showMessage(QStringLiteral("Validado com Sucesso!"));
}

void TProcessaTransferencia::MostraErro()
{
    m_dados.RegistraErro(Requisicao.CodTransf, MsgErro);
}
