#include "metodosservidor.h"

#include "listas.h"

namespace Servidor {

namespace {

PedidoServidor montarPedido(const char* metodo, const QList<Parametro>& params) {
    return {QStringLiteral("TSMExpedicao/") + QLatin1String(metodo), params};
}

Resposta chamar(const char* metodo, const QList<Parametro>& params) {
    return ChamarServidor(montarPedido(metodo, params));
}

} // namespace

namespace Pedido {

PedidoServidor CarregarEtiqueta_Carga(qint32 filial, qint32 carga, qint32 pedido, const QString& etiqueta,
                                      const QString& usuario) {
    return montarPedido("CarregarEtiqueta_Carga", {filial, carga, pedido, etiqueta, usuario});
}

PedidoServidor RemoverEtiqueta_Carga(qint32 filial, qint32 carga, qint32 pedido, const QString& etiqueta,
                                     const QString& usuario) {
    return montarPedido("RemoverEtiqueta_Carga", {filial, carga, pedido, etiqueta, usuario});
}

PedidoServidor InsereNoPalete(qint32 filial, qint32 palete, const QString& etiqueta, const QString& usuario) {
    return montarPedido("InsereNoPalete", {filial, palete, etiqueta, usuario});
}

PedidoServidor RetiraDoPalete_SemCarga(qint32 filial, qint32 palete, const QString& etiqueta) {
    return montarPedido("RetiraDoPalete_SemCarga", {filial, palete, etiqueta});
}

PedidoServidor Devolver(const QString& filial, const QString& etiqueta, const QString& usuario,
                        const QString& documento) {
    return montarPedido("Devolver", {filial, etiqueta, usuario, documento});
}

PedidoServidor fsEntradaTunnel(const QString& filial, const QString& etiqueta, const QString& usuario) {
    return montarPedido("fsEntradaTunnel", {filial, etiqueta, usuario});
}

PedidoServidor SetEtqTransferida(const QString& filial, const QString& etiqueta, qint32 idMovimento,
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
    const int total = TamanhoDaLista(lista);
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

QString FluxoDoPedido(const PedidoServidor& pedido) {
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

QString FilialDoPedido(const PedidoServidor& pedido) {
    return pedido.params.isEmpty() ? QString() : TextoDoParametro(pedido.params.first());
}

Veredito VereditoDaLeitura(const PedidoServidor& pedido, const platform::JsonReply& resposta) {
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
    return ChamarServidor(pedido);
}

Resposta BuscarCarga(const QString& filial, const QString& carga, const QString& usuario) {
    return chamar("BuscarCarga", {filial, carga, usuario});
}

Resposta BuscarCaminhao(const QString& filial) {
    return chamar("BuscarCaminhao", {filial});
}

Resposta SetCaminhao(qint32 filial, qint32 carga, qint32 entrada, const QString& placa,
                     const QString& motorista) {
    return chamar("SetCaminhao", {filial, carga, entrada, placa, motorista});
}

Resposta CarregarEtiqueta_Carga(qint32 filial, qint32 carga, qint32 pedido, const QString& etiqueta,
                                const QString& usuario) {
    return ChamarServidor(Pedido::CarregarEtiqueta_Carga(filial, carga, pedido, etiqueta, usuario));
}

Resposta RemoverEtiqueta_Carga(qint32 filial, qint32 carga, qint32 pedido, const QString& etiqueta,
                               const QString& usuario) {
    return ChamarServidor(Pedido::RemoverEtiqueta_Carga(filial, carga, pedido, etiqueta, usuario));
}

Resposta GetPaletBySSCC(const QString& filial, const QString& codigo, const QString& tipo) {
    return chamar("GetPaletBySSCC", {filial, codigo, QChar(u'S'), tipo});
}

Resposta CriaPalete(const QString& filial, const QString& usuario) {
    return chamar("CriaPalete", {filial, usuario});
}

Resposta CriaPaleteProduto(const QString& filial, const QString& usuario, qint32 item,
                           const QString& subItem) {
    return chamar("CriaPaleteProduto", {filial, usuario, item, subItem});
}

Resposta ReabrePalete(const QString& filial, qint32 palete, const QString& usuario) {
    return chamar("ReabrePalete", {filial, palete, usuario});
}

Resposta FechaPalete(const QString& filial, qint32 palete) {
    return chamar("FechaPalete", {filial, palete});
}

Resposta SalvarTara(const QString& filial, qint32 palete, const QString& tara) {
    return chamar("SalvarTara", {filial, palete, tara});
}

Resposta ImprimirPalete(qint32 palete) {
    return chamar("ImprimirPalete", {palete});
}

Resposta ConsultaItem(const QString& filial, const QString& item) {
    return chamar("ConsultaItem", {filial, item});
}

Resposta InsereNoPalete(qint32 filial, qint32 palete, const QString& etiqueta, const QString& usuario) {
    return ChamarServidor(Pedido::InsereNoPalete(filial, palete, etiqueta, usuario));
}

Resposta RetiraDoPalete_SemCarga(qint32 filial, qint32 palete, const QString& etiqueta) {
    return ChamarServidor(Pedido::RetiraDoPalete_SemCarga(filial, palete, etiqueta));
}

Resposta Devolver(const QString& filial, const QString& etiqueta, const QString& usuario,
                  const QString& documento) {
    return ChamarServidor(Pedido::Devolver(filial, etiqueta, usuario, documento));
}

Resposta fsEntradaTunnel(const QString& filial, const QString& etiqueta, const QString& usuario) {
    return ChamarServidor(Pedido::fsEntradaTunnel(filial, etiqueta, usuario));
}

Resposta BuscarTransferencia(const QString& filial, const QString& transferencia, const QString& usuario) {
    return chamar("BuscarTransferencia", {filial, transferencia, usuario});
}

Resposta SetEtqTransferida(const QString& filial, const QString& etiqueta, qint32 idMovimento,
                           const QString& transferencia, const QString& usuario) {
    return ChamarServidor(Pedido::SetEtqTransferida(filial, etiqueta, idMovimento, transferencia, usuario));
}

} // namespace Servidor
