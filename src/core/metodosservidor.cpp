#include "metodosservidor.h"

#include "listas.h"

namespace Servidor {

namespace {

PedidoServidor montarPedido(const char* metodo, const QList<Parametro>& params) {
    return {QStringLiteral("TSMExpedicao/") + QLatin1String(metodo), params};
}

Resposta chamar(const char* metodo, const QList<Parametro>& params) {
    return chamarServidor(montarPedido(metodo, params));
}

} // namespace

namespace Pedido {

PedidoServidor carregarEtiquetaCarga(qint32 filial, qint32 carga, qint32 pedido, const QString& etiqueta,
                                     const QString& usuario) {
    return montarPedido("CarregarEtiqueta_Carga", {filial, carga, pedido, etiqueta, usuario});
}

PedidoServidor removerEtiquetaCarga(qint32 filial, qint32 carga, qint32 pedido, const QString& etiqueta,
                                    const QString& usuario) {
    return montarPedido("RemoverEtiqueta_Carga", {filial, carga, pedido, etiqueta, usuario});
}

PedidoServidor insereNoPalete(qint32 filial, qint32 palete, const QString& etiqueta, const QString& usuario) {
    return montarPedido("InsereNoPalete", {filial, palete, etiqueta, usuario});
}

PedidoServidor retiraDoPaleteSemCarga(qint32 filial, qint32 palete, const QString& etiqueta) {
    return montarPedido("RetiraDoPalete_SemCarga", {filial, palete, etiqueta});
}

PedidoServidor devolver(const QString& filial, const QString& etiqueta, const QString& usuario,
                        const QString& documento) {
    return montarPedido("Devolver", {filial, etiqueta, usuario, documento});
}

PedidoServidor fsEntradaTunnel(const QString& filial, const QString& etiqueta, const QString& usuario) {
    return montarPedido("fsEntradaTunnel", {filial, etiqueta, usuario});
}

PedidoServidor setEtiquetaTransferida(const QString& filial, const QString& etiqueta, qint32 idMovimento,
                                      const QString& transferencia, const QString& usuario) {
    return montarPedido("SetEtqTransferida", {filial, etiqueta, idMovimento, transferencia, usuario});
}

} // namespace Pedido

namespace {

bool eDoMetodo(const PedidoServidor& pedido, const char* metodo) {
    return pedido.metodo == QStringLiteral("TSMExpedicao/") + QLatin1String(metodo);
}

QString texto(const platform::JsonNode& no, const char* caminho) {
    return no.get(QString::fromLatin1(caminho)).asText();
}

// The load methods answer with one result per package; the read is refused when any of them is.
Veredito vereditoDaCarga(const platform::JsonReply& resposta) {
    const platform::JsonNode lista = resposta.get(QStringLiteral("result[0].fields"));
    const int total = tamanhoDaLista(lista);
    QString mensagem;
    for (int i = 0; i < total; ++i) {
        const platform::JsonNode campos = lista.get(QStringLiteral("FItems[%1].fields").arg(i));
        if (texto(campos, "Sucesso") != QLatin1String("S"))
            return {false, texto(campos, "Mensagem")};
        if (i == 0)
            mensagem = texto(campos, "Mensagem");
    }
    return {total > 0, mensagem};
}

// The pallet methods answer with the pallet and its error lines for the label.
Veredito vereditoDoPalete(const platform::JsonReply& resposta) {
    const platform::JsonNode campos = resposta.get(QStringLiteral("result[0].fields"));
    if (campos.get(QStringLiteral("QTD_ERROS")).asInteger() <= 0)
        return {true, {}};
    return {false, texto(campos, "FERROS.fields.FItems[0].fields.R_OBS")};
}

} // namespace

QString fluxoDoPedido(const PedidoServidor& pedido) {
    if (eDoMetodo(pedido, "CarregarEtiqueta_Carga") || eDoMetodo(pedido, "RemoverEtiqueta_Carga"))
        return QStringLiteral("Expedição");
    if (eDoMetodo(pedido, "InsereNoPalete") || eDoMetodo(pedido, "RetiraDoPalete_SemCarga"))
        return QStringLiteral("Paletização");
    if (eDoMetodo(pedido, "Devolver"))
        return QStringLiteral("Devoluções Nota");
    if (eDoMetodo(pedido, "fsEntradaTunnel"))
        return QStringLiteral("Entrada Tunnel");
    if (eDoMetodo(pedido, "SetEtqTransferida"))
        return QStringLiteral("Transferência");
    return pedido.metodo.section(u'/', -1);
}

QString filialDoPedido(const PedidoServidor& pedido) {
    return pedido.params.isEmpty() ? QString() : textoDoParametro(pedido.params.first());
}

Veredito vereditoDaLeitura(const PedidoServidor& pedido, const platform::JsonReply& resposta) {
    if (eDoMetodo(pedido, "CarregarEtiqueta_Carga") || eDoMetodo(pedido, "RemoverEtiqueta_Carga"))
        return vereditoDaCarga(resposta);
    if (eDoMetodo(pedido, "InsereNoPalete") || eDoMetodo(pedido, "RetiraDoPalete_SemCarga"))
        return vereditoDoPalete(resposta);
    // Transfers, returns and the tunnel answer with a Status that is "OK" when the label was taken.
    const platform::JsonNode campos = resposta.get(QStringLiteral("result[0].fields"));
    return {texto(campos, "Status") == QLatin1String("OK"), texto(campos, "Mensagem")};
}

Resposta fsLogin(const QString& usuario, const QString& senha) {
    PedidoServidor pedido = montarPedido("fsLogin", {usuario, senha});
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

Resposta carregarEtiquetaCarga(qint32 filial, qint32 carga, qint32 pedido, const QString& etiqueta,
                               const QString& usuario) {
    return chamarServidor(Pedido::carregarEtiquetaCarga(filial, carga, pedido, etiqueta, usuario));
}

Resposta removerEtiquetaCarga(qint32 filial, qint32 carga, qint32 pedido, const QString& etiqueta,
                              const QString& usuario) {
    return chamarServidor(Pedido::removerEtiquetaCarga(filial, carga, pedido, etiqueta, usuario));
}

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

Resposta salvarTara(const QString& filial, qint32 palete, const QString& tara) {
    return chamar("SalvarTara", {filial, palete, tara});
}

Resposta imprimirPalete(qint32 palete) {
    return chamar("ImprimirPalete", {palete});
}

Resposta consultaItem(const QString& filial, const QString& item) {
    return chamar("ConsultaItem", {filial, item});
}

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
