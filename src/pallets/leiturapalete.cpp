#include "leiturapalete.h"

#include "abrirpaletizacao.h"
#include "catalogoleituras.h"
#include "dadospaletes.h"
#include "metodosservidor.h"
#include "texto.h"

namespace {

[[maybe_unused]] const bool Registrada =
    CatalogoLeituras::registra(
        {Servidor::Metodo::InsereNoPalete, nomePaletizacao(), &DadosPaletes::vereditoDe}) &&
    CatalogoLeituras::registra(
        {Servidor::Metodo::RetiraDoPaleteSemCarga, nomePaletizacao(), &DadosPaletes::vereditoDe});

void iniciar(DadosPaletes& dados, qint32 tipo, qint32 filial, const QString& etiqueta,
             const QString& usuario) {
    RequisicaoLeituraPalete requisicao;
    requisicao.tipo = tipo;
    requisicao.filial = filial;
    requisicao.codPalete = dados.codPaleteAtual();
    requisicao.etiqueta = etiqueta;
    requisicao.usuario = usuario;
    (new LeituraPalete(requisicao, dados))->start();
}

} // namespace

void insereEtiquetaPalete(DadosPaletes& dados, qint32 filial, const QString& etiqueta) {
    iniciar(dados, RequisicaoLeituraPalete::Inserir, filial, etiqueta, dados.operador().usuario);
}

void retiraEtiquetaPalete(DadosPaletes& dados, qint32 filial, const QString& etiqueta) {
    iniciar(dados, RequisicaoLeituraPalete::Retirar, filial, etiqueta, {});
}

LeituraPalete::LeituraPalete(const RequisicaoLeituraPalete& requisicao, DadosPaletes& dados)
    : LeituraDoFluxo(requisicao, dados, DadosPaletes::assunto(requisicao.codPalete)) {}

PedidoServidor LeituraPalete::pedidoAoServidor() const {
    const QString etiqueta = regraVinteCaracteres(requisicao.etiqueta);
    if (requisicao.tipo == RequisicaoLeituraPalete::Inserir)
        return Servidor::Pedido::insereNoPalete(requisicao.filial, requisicao.codPalete, etiqueta,
                                                requisicao.usuario);
    return Servidor::Pedido::retiraDoPaleteSemCarga(requisicao.filial, requisicao.codPalete, etiqueta);
}

QString LeituraPalete::mensagemDeFalha() const {
    return requisicao.tipo == RequisicaoLeituraPalete::Inserir
               ? QStringLiteral("Não foi possivel Inserir Etiqueta.")
               : QStringLiteral("Não foi possivel Retirar do Palete.");
}

// The reply names its pallet, and goes to it, whichever pallet the screens are on by now.
void LeituraPalete::processaRetorno() {
    m_dados.preenchePalete(*m_resposta);
    const VereditoLeitura veredito = DadosPaletes::vereditoDosErros(m_dados.preencheErrosPalete(*m_resposta));
    if (veredito.desfecho != Desfecho::Aceita)
        informa(veredito.desfecho, veredito.mensagem);
    else
        informa(veredito.desfecho, requisicao.tipo == RequisicaoLeituraPalete::Inserir
                                       ? QStringLiteral("no palete %1.").arg(requisicao.codPalete)
                                       : QStringLiteral("retirada do palete %1.").arg(requisicao.codPalete));
}

void LeituraPalete::mostraErro() {
    m_dados.registraFalha(requisicao.codPalete, requisicao.etiqueta, m_msgErro);
}
