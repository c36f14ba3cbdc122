/*
 * Turns each server operation into a method name and a list of values, and sends it. The functions
 * in Pedido only build the request, so that it can be kept and sent later; their namesakes outside
 * build through them and send at once, which keeps one parameter list for both ways. The remaining
 * calls go through chamar. Values carry no names, only positions, so the order inside each list is
 * part of the call and must not change on its own.
 */
#include "metodosservidor.h"

namespace Servidor {

namespace {

// Puts the class name before the method: "BuscarCarga" becomes "TSMExpedicao/BuscarCarga".
PedidoServidor montarPedido(const char* metodo, const QList<Parametro>& params) {
    return {QStringLiteral("TSMExpedicao/") + QLatin1String(metodo), params};
}

// Nothing is put before the name here, unlike in montarPedido, so the Metodo constant must hold
// the whole name the request is to carry.
PedidoServidor pedidoDeLeitura(const char* metodo, const QList<Parametro>& params) {
    return {QLatin1String(metodo), params};
}

// Sends at once and hands the reply back to the caller; nothing passes through a LeituraEtiqueta
// or its destination.
Resposta chamar(const char* metodo, const QList<Parametro>& params) {
    return chamarServidor(montarPedido(metodo, params));
}

} // namespace

namespace Pedido {

// Like the other builders in this namespace it puts filial first, which filialDoPedido relies on.
PedidoServidor carregarEtiquetaCarga(qint32 filial, qint32 carga, qint32 pedido, const QString& etiqueta,
                                     const QString& usuario) {
    return pedidoDeLeitura(Metodo::CarregarEtiquetaCarga, {filial, carga, pedido, etiqueta, usuario});
}

PedidoServidor removerEtiquetaCarga(qint32 filial, qint32 carga, qint32 pedido, const QString& etiqueta,
                                    const QString& usuario) {
    return pedidoDeLeitura(Metodo::RemoverEtiquetaCarga, {filial, carga, pedido, etiqueta, usuario});
}

PedidoServidor insereNoPalete(qint32 filial, qint32 palete, const QString& etiqueta, const QString& usuario) {
    return pedidoDeLeitura(Metodo::InsereNoPalete, {filial, palete, etiqueta, usuario});
}

// The only label request here without a usuario: the list ends at the label.
PedidoServidor retiraDoPaleteSemCarga(qint32 filial, qint32 palete, const QString& etiqueta) {
    return pedidoDeLeitura(Metodo::RetiraDoPaleteSemCarga, {filial, palete, etiqueta});
}

// All four values are QString, so two swapped arguments would still compile; usuario comes before
// documento.
PedidoServidor devolver(const QString& filial, const QString& etiqueta, const QString& usuario,
                        const QString& documento) {
    return pedidoDeLeitura(Metodo::Devolver, {filial, etiqueta, usuario, documento});
}

PedidoServidor fsEntradaTunnel(const QString& filial, const QString& etiqueta, const QString& usuario) {
    return pedidoDeLeitura(Metodo::FsEntradaTunnel, {filial, etiqueta, usuario});
}

// The numeric idMovimento sits between the label and the transfer, and filial is text here, while
// the load and pallet requests take it as a number.
PedidoServidor setEtiquetaTransferida(const QString& filial, const QString& etiqueta, qint32 idMovimento,
                                      const QString& transferencia, const QString& usuario) {
    return pedidoDeLeitura(Metodo::SetEtqTransferida,
                           {filial, etiqueta, idMovimento, transferencia, usuario});
}

} // namespace Pedido

// Looks only at the first position, so it holds for the requests built in Pedido. For others the
// first value may be something else: fsLogin starts with usuario and imprimirPalete with palete. A
// request without parameters gives an empty string.
QString filialDoPedido(const PedidoServidor& pedido) {
    return pedido.params.isEmpty() ? QString() : textoDoParametro(pedido.params.first());
}

Resposta fsLogin(const QString& usuario, const QString& senha) {
    PedidoServidor pedido = montarPedido("fsLogin", {usuario, senha});
    // Position, counted from 0, of senha in the list above; it has to move along if the parameters
    // are ever reordered.
    pedido.segredos = {1};
    return chamarServidor(pedido);
}

Resposta buscarCarga(const QString& filial, const QString& carga, const QString& usuario) {
    return chamar("BuscarCarga", {filial, carga, usuario});
}

Resposta buscarCaminhao(const QString& filial) {
    return chamar("BuscarCaminhao", {filial});
}

Resposta setCaminhao(qint32 filial, qint32 carga, qint32 entrada, const QString& placa,
                     const QString& motorista) {
    return chamar("SetCaminhao", {filial, carga, entrada, placa, motorista});
}

// Shares its request with the queued read through Pedido, but returns the reply directly, so a
// failure is the caller's to handle.
Resposta carregarEtiquetaCarga(qint32 filial, qint32 carga, qint32 pedido, const QString& etiqueta,
                               const QString& usuario) {
    return chamarServidor(Pedido::carregarEtiquetaCarga(filial, carga, pedido, etiqueta, usuario));
}

Resposta removerEtiquetaCarga(qint32 filial, qint32 carga, qint32 pedido, const QString& etiqueta,
                              const QString& usuario) {
    return chamarServidor(Pedido::removerEtiquetaCarga(filial, carga, pedido, etiqueta, usuario));
}

// The method name sent is spelled "GetPaletBySSCC", unlike this function's. The third value is a
// fixed QChar, so tipo goes fourth.
Resposta getPaleteBySSCC(const QString& filial, const QString& codigo, const QString& tipo) {
    return chamar("GetPaletBySSCC", {filial, codigo, QChar(u'S'), tipo});
}

Resposta criaPalete(const QString& filial, const QString& usuario) {
    return chamar("CriaPalete", {filial, usuario});
}

Resposta criaPaleteProduto(const QString& filial, const QString& usuario, qint32 item,
                           const QString& subItem) {
    return chamar("CriaPaleteProduto", {filial, usuario, item, subItem});
}

Resposta reabrePalete(const QString& filial, qint32 palete, const QString& usuario) {
    return chamar("ReabrePalete", {filial, palete, usuario});
}

Resposta fechaPalete(const QString& filial, qint32 palete) {
    return chamar("FechaPalete", {filial, palete});
}

// tara travels as the text it was given; no number is parsed or checked here.
Resposta salvarTara(const QString& filial, qint32 palete, const QString& tara) {
    return chamar("SalvarTara", {filial, palete, tara});
}

Resposta imprimirPalete(qint32 palete) {
    return chamar("ImprimirPalete", {palete});
}

Resposta consultaItem(const QString& filial, const QString& item) {
    return chamar("ConsultaItem", {filial, item});
}

// Takes filial as a number, whereas the calls that create, reopen or close a pallet take it as
// text.
Resposta insereNoPalete(qint32 filial, qint32 palete, const QString& etiqueta, const QString& usuario) {
    return chamarServidor(Pedido::insereNoPalete(filial, palete, etiqueta, usuario));
}

Resposta retiraDoPaleteSemCarga(qint32 filial, qint32 palete, const QString& etiqueta) {
    return chamarServidor(Pedido::retiraDoPaleteSemCarga(filial, palete, etiqueta));
}

Resposta devolver(const QString& filial, const QString& etiqueta, const QString& usuario,
                  const QString& documento) {
    return chamarServidor(Pedido::devolver(filial, etiqueta, usuario, documento));
}

Resposta fsEntradaTunnel(const QString& filial, const QString& etiqueta, const QString& usuario) {
    return chamarServidor(Pedido::fsEntradaTunnel(filial, etiqueta, usuario));
}

Resposta buscarTransferencia(const QString& filial, const QString& transferencia, const QString& usuario) {
    return chamar("BuscarTransferencia", {filial, transferencia, usuario});
}

Resposta setEtiquetaTransferida(const QString& filial, const QString& etiqueta, qint32 idMovimento,
                                const QString& transferencia, const QString& usuario) {
    return chamarServidor(
        Pedido::setEtiquetaTransferida(filial, etiqueta, idMovimento, transferencia, usuario));
}

} // namespace Servidor
