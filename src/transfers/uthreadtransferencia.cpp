#include "uthreadtransferencia.h"

#include "dialogs.h"
#include "metodosservidor.h"
#include "udmdados.h"

#include <QDate>

namespace {
const QString Sim = QStringLiteral("Sim");
}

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

    platform::Dataset& itens = DMDados->cdsTransferenciaItens;
    platform::Dataset& cabecalho = DMDados->cdsTransferencia;
    if (!itens.locate(QStringLiteral("Emb_Codigo"), {codBarra}))
        return;

    // Counted when applied, not when sent: two replies for one label count once.
    if (itens.fieldByName(QStringLiteral("Verificado")).asString() != Sim) {
        if (cabecalho.state() != platform::Dataset::State::Edit
            && cabecalho.state() != platform::Dataset::State::Insert)
            cabecalho.edit();
        platform::Field validados = cabecalho.fieldByName(QStringLiteral("Qtd_Validado"));
        validados.setAsInteger(validados.asInteger() + 1);
    }
    itens.edit();
    itens.fieldByName(QStringLiteral("Verificado")).setAsString(Sim);
    itens.fieldByName(QStringLiteral("UsuarioVerificado")).setAsString(DMDados->Permissoes.Usuario);
    itens.fieldByName(QStringLiteral("DataVerficado")).setAsDate(QDate::currentDate());
    itens.post();

    if (cabecalho.fieldByName(QStringLiteral("Qtd_Validado")).asInteger()
        == cabecalho.fieldByName(QStringLiteral("Qtd_Transferencia")).asInteger())
        platform::showMessage(QStringLiteral("Validado com Sucesso!"));
}

void TProcessaTransferencia::MostraErro()
{
    platform::Dataset& erros = DMDados->cdsErros;
    erros.append();
    erros.fieldByName(QStringLiteral("Mensagem")).setAsString(QStringLiteral("Erro"));
    erros.fieldByName(QStringLiteral("MensagemFormatada")).setAsString(Requisicao.CodTransf + QStringLiteral(" : ") + MsgErro);
    erros.post();
}
