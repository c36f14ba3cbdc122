#include "uthreadpaletes.h"

#include "dadospaletes.h"
#include "metodosservidor.h"
#include "texto.h"

namespace {

void iniciar(TDadosPaletes& dados, qint32 tipo, qint32 filial, const QString& etiqueta, const QString& usuario)
{
    TRequisicaoEtqItemPalete requisicao;
    requisicao.Tipo = tipo;
    requisicao.Filial = filial;
    requisicao.CodPalet = dados.CodPaletAtual();
    requisicao.Etiqueta = etiqueta;
    requisicao.Usuario = usuario;
    (new TProcessaItemPaleteThread(requisicao, dados))->start();
}

} // namespace

void InsereEtiquetaPalete(TDadosPaletes& dados, qint32 filial, const QString& etiqueta)
{
    iniciar(dados, TRequisicaoEtqItemPalete::Inserir, filial, etiqueta, dados.Operador().Usuario);
}

void RetiraEtiquetaPalete(TDadosPaletes& dados, qint32 filial, const QString& etiqueta)
{
    iniciar(dados, TRequisicaoEtqItemPalete::Retirar, filial, etiqueta, {});
}

TProcessaItemPaleteThread::TProcessaItemPaleteThread(const TRequisicaoEtqItemPalete& requisicao, TDadosPaletes& dados)
    : TProcessaEtiqueta(dados.Acompanhamento, requisicao.Etiqueta)
    , Requisicao(requisicao)
    , m_dados(dados)
{
}

PedidoServidor TProcessaItemPaleteThread::PedidoAoServidor() const
{
    const QString etiqueta = RegraVinteCaracteres(Requisicao.Etiqueta);
    if (Requisicao.Tipo == TRequisicaoEtqItemPalete::Inserir)
        return Servidor::Pedido::InsereNoPalete(Requisicao.Filial, Requisicao.CodPalet, etiqueta, Requisicao.Usuario);
    return Servidor::Pedido::RetiraDoPalete_SemCarga(Requisicao.Filial, Requisicao.CodPalet, etiqueta);
}

QString TProcessaItemPaleteThread::MensagemDeFalha() const
{
    return Requisicao.Tipo == TRequisicaoEtqItemPalete::Inserir ? QStringLiteral("Não foi possivel Inserir Etiqueta.")
                                                                : QStringLiteral("Não foi possivel Retirar do Palete.");
}

void TProcessaItemPaleteThread::ProcessaRetorno()
{
    m_dados.PreenchePalet(*Resposta);
    if (m_dados.PreencheErrosPalet(*Resposta))
        Informa(Desfecho::Recusada, m_dados.cdsErrosPalet.fieldByName(QStringLiteral("MensagemFormatada")).asString());
    else
        Informa(Desfecho::Aceita, Requisicao.Tipo == TRequisicaoEtqItemPalete::Inserir
                                      ? QStringLiteral("no palete %1.").arg(Requisicao.CodPalet)
                                      : QStringLiteral("retirada do palete %1.").arg(Requisicao.CodPalet));
}

void TProcessaItemPaleteThread::MostraErro()
{
    m_dados.cdsErrosPalet.append();
    m_dados.cdsErrosPalet.fieldByName(QStringLiteral("Mensagem")).setAsString(MsgErro);
    m_dados.cdsErrosPalet.fieldByName(QStringLiteral("MensagemFormatada"))
        .setAsString(Requisicao.Etiqueta + QStringLiteral(" : ") + MsgErro);
    m_dados.cdsErrosPalet.fieldByName(QStringLiteral("CodPalet")).setAsInteger(Requisicao.CodPalet);
    m_dados.cdsErrosPalet.post();
}
