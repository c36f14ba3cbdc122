#include "leiturapalete.h"

#include "dadospaletes.h"
#include "metodosservidor.h"
#include "texto.h"

namespace {

void iniciar(TDadosPaletes& dados, qint32 tipo, qint32 filial, const QString& etiqueta,
             const QString& usuario) {
    TRequisicaoEtqItemPalete requisicao;
    requisicao.Tipo = tipo;
    requisicao.Filial = filial;
    requisicao.CodPalet = dados.CodPaletAtual();
    requisicao.Etiqueta = etiqueta;
    requisicao.Usuario = usuario;
    (new TProcessaItemPaleteThread(requisicao, dados))->start();
}

} // namespace

void InsereEtiquetaPalete(TDadosPaletes& dados, qint32 filial, const QString& etiqueta) {
    iniciar(dados, TRequisicaoEtqItemPalete::Inserir, filial, etiqueta, dados.Operador().Usuario);
}

void RetiraEtiquetaPalete(TDadosPaletes& dados, qint32 filial, const QString& etiqueta) {
    iniciar(dados, TRequisicaoEtqItemPalete::Retirar, filial, etiqueta, {});
}

TProcessaItemPaleteThread::TProcessaItemPaleteThread(const TRequisicaoEtqItemPalete& requisicao,
                                                     TDadosPaletes& dados)
    : TProcessaEtiqueta(dados.Acompanhamento, requisicao.Etiqueta,
                        TDadosPaletes::Assunto(requisicao.CodPalet))
    , Requisicao(requisicao)
    , m_dados(dados) {}

PedidoServidor TProcessaItemPaleteThread::PedidoAoServidor() const {
    const QString etiqueta = RegraVinteCaracteres(Requisicao.Etiqueta);
    if (Requisicao.Tipo == TRequisicaoEtqItemPalete::Inserir)
        return Servidor::Pedido::InsereNoPalete(Requisicao.Filial, Requisicao.CodPalet, etiqueta,
                                                Requisicao.Usuario);
    return Servidor::Pedido::RetiraDoPalete_SemCarga(Requisicao.Filial, Requisicao.CodPalet, etiqueta);
}

QString TProcessaItemPaleteThread::MensagemDeFalha() const {
    return Requisicao.Tipo == TRequisicaoEtqItemPalete::Inserir
               ? QStringLiteral("Não foi possivel Inserir Etiqueta.")
               : QStringLiteral("Não foi possivel Retirar do Palete.");
}

// The reply names its pallet, and goes to it, whichever pallet the screens are on by now.
void TProcessaItemPaleteThread::ProcessaRetorno() {
    m_dados.PreenchePalet(*Resposta);
    const QStringList erros = m_dados.PreencheErrosPalet(*Resposta);
    if (!erros.isEmpty())
        Informa(Desfecho::Recusada, erros.last());
    else
        Informa(Desfecho::Aceita, Requisicao.Tipo == TRequisicaoEtqItemPalete::Inserir
                                      ? QStringLiteral("no palete %1.").arg(Requisicao.CodPalet)
                                      : QStringLiteral("retirada do palete %1.").arg(Requisicao.CodPalet));
}

void TProcessaItemPaleteThread::MostraErro() {
    m_dados.RegistraFalha(Requisicao.CodPalet, Requisicao.Etiqueta, MsgErro);
}
