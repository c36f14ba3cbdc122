/*
 * Sends one return from the request copied at construction and names its failure text; the base
 * receives only the label, since it needs nothing else to report the outcome.
 */
#include "uthreaddevolucao.h"

#include "metodosservidor.h"

TProcessaDevolucao::TProcessaDevolucao(const TReqDevolucao& requisicao, TDadosDevolucao& dados)
    : TProcessaVeredito(dados, requisicao.Etiqueta)
    , Requisicao(requisicao)
{
}

RespostaServidor TProcessaDevolucao::Chamar()
{
    return Servidor::Devolver(Requisicao.Filial, Requisicao.Etiqueta, Requisicao.Usuario, Requisicao.Documento);
}

QString TProcessaDevolucao::MensagemDeFalha() const
{
    return QStringLiteral("Não foi possivel fazer devolucao.");
}
