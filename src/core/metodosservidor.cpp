#include "metodosservidor.h"

namespace Servidor {

namespace {
Resposta chamar(const char* metodo, const QList<Parametro>& params)
{
    return ChamarServidor(QStringLiteral("TSMExpedicao/") + QLatin1String(metodo), params);
}
} // namespace

Resposta fsLogin(const QString& usuario, const QString& senha)
{
    return chamar("fsLogin", {usuario, senha});
}

Resposta BuscarCarga(const QString& filial, const QString& carga, const QString& usuario)
{
    return chamar("BuscarCarga", {filial, carga, usuario});
}

Resposta BuscarCaminhao(const QString& filial)
{
    return chamar("BuscarCaminhao", {filial});
}

Resposta SetCaminhao(qint32 filial, qint32 carga, qint32 entrada, const QString& placa, const QString& motorista)
{
    return chamar("SetCaminhao", {filial, carga, entrada, placa, motorista});
}

Resposta CarregarEtiqueta_Carga(qint32 filial, qint32 carga, qint32 pedido, const QString& etiqueta,
                                const QString& usuario)
{
    return chamar("CarregarEtiqueta_Carga", {filial, carga, pedido, etiqueta, usuario});
}

Resposta RemoverEtiqueta_Carga(qint32 filial, qint32 carga, qint32 pedido, const QString& etiqueta,
                               const QString& usuario)
{
    return chamar("RemoverEtiqueta_Carga", {filial, carga, pedido, etiqueta, usuario});
}

Resposta GetPaletBySSCC(const QString& filial, const QString& codigo, const QString& tipo)
{
    return chamar("GetPaletBySSCC", {filial, codigo, QChar(u'S'), tipo});
}

Resposta CriaPalete(const QString& filial, const QString& usuario)
{
    return chamar("CriaPalete", {filial, usuario});
}

Resposta CriaPaleteProduto(const QString& filial, const QString& usuario, qint32 item, const QString& subItem)
{
    return chamar("CriaPaleteProduto", {filial, usuario, item, subItem});
}

Resposta ReabrePalete(const QString& filial, qint32 palete, const QString& usuario)
{
    return chamar("ReabrePalete", {filial, palete, usuario});
}

Resposta FechaPalete(const QString& filial, qint32 palete)
{
    return chamar("FechaPalete", {filial, palete});
}

Resposta SalvarTara(const QString& filial, qint32 palete, const QString& tara)
{
    return chamar("SalvarTara", {filial, palete, tara});
}

Resposta ImprimirPalete(qint32 palete)
{
    return chamar("ImprimirPalete", {palete});
}

Resposta ConsultaItem(const QString& filial, const QString& item)
{
    return chamar("ConsultaItem", {filial, item});
}

Resposta InsereNoPalete(qint32 filial, qint32 palete, const QString& etiqueta, const QString& usuario)
{
    return chamar("InsereNoPalete", {filial, palete, etiqueta, usuario});
}

Resposta RetiraDoPalete_SemCarga(qint32 filial, qint32 palete, const QString& etiqueta)
{
    return chamar("RetiraDoPalete_SemCarga", {filial, palete, etiqueta});
}

Resposta Devolver(const QString& filial, const QString& etiqueta, const QString& usuario, const QString& documento)
{
    return chamar("Devolver", {filial, etiqueta, usuario, documento});
}

Resposta fsEntradaTunnel(const QString& filial, const QString& etiqueta, const QString& usuario)
{
    return chamar("fsEntradaTunnel", {filial, etiqueta, usuario});
}

Resposta BuscarTransferencia(const QString& filial, const QString& transferencia, const QString& usuario)
{
    return chamar("BuscarTransferencia", {filial, transferencia, usuario});
}

Resposta SetEtqTransferida(const QString& filial, const QString& etiqueta, qint32 idMovimento,
                           const QString& transferencia, const QString& usuario)
{
    return chamar("SetEtqTransferida", {filial, etiqueta, idMovimento, transferencia, usuario});
}

} // namespace Servidor
