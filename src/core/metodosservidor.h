#pragma once

#include "servidor.h"

// Every method of the warehouse server, each with its path and parameter order written once.
namespace Servidor {

using Resposta = RespostaServidor;

// The requests of a label read, built when the label is read and sent by the label-worker base.
namespace Pedido {
PedidoServidor CarregarEtiqueta_Carga(qint32 filial, qint32 carga, qint32 pedido, const QString& etiqueta,
                                      const QString& usuario);
PedidoServidor RemoverEtiqueta_Carga(qint32 filial, qint32 carga, qint32 pedido, const QString& etiqueta,
                                     const QString& usuario);
PedidoServidor InsereNoPalete(qint32 filial, qint32 palete, const QString& etiqueta, const QString& usuario);
PedidoServidor RetiraDoPalete_SemCarga(qint32 filial, qint32 palete, const QString& etiqueta);
PedidoServidor Devolver(const QString& filial, const QString& etiqueta, const QString& usuario,
                        const QString& documento);
PedidoServidor fsEntradaTunnel(const QString& filial, const QString& etiqueta, const QString& usuario);
PedidoServidor SetEtqTransferida(const QString& filial, const QString& etiqueta, qint32 idMovimento,
                                 const QString& transferencia, const QString& usuario);
} // namespace Pedido

// The flow a label request belongs to, as the main menu names it.
QString FluxoDoPedido(const PedidoServidor& pedido);
// The branch a label request goes to (every label method takes it first).
QString FilialDoPedido(const PedidoServidor& pedido);

// What the server decided about a label request, read from its reply without the flow's screen: for a
// read whose screen is gone. Throws platform::JsonError when the reply cannot be read.
struct Veredito {
    bool aceita = false;
    QString mensagem;
};
Veredito VereditoDaLeitura(const PedidoServidor& pedido, const platform::JsonReply& resposta);

Resposta fsLogin(const QString& usuario, const QString& senha);

Resposta BuscarCarga(const QString& filial, const QString& carga, const QString& usuario);
Resposta BuscarCaminhao(const QString& filial);
Resposta SetCaminhao(qint32 filial, qint32 carga, qint32 entrada, const QString& placa,
                     const QString& motorista);
Resposta CarregarEtiqueta_Carga(qint32 filial, qint32 carga, qint32 pedido, const QString& etiqueta,
                                const QString& usuario);
Resposta RemoverEtiqueta_Carga(qint32 filial, qint32 carga, qint32 pedido, const QString& etiqueta,
                               const QString& usuario);

Resposta GetPaletBySSCC(const QString& filial, const QString& codigo, const QString& tipo);
Resposta CriaPalete(const QString& filial, const QString& usuario);
Resposta CriaPaleteProduto(const QString& filial, const QString& usuario, qint32 item,
                           const QString& subItem);
Resposta ReabrePalete(const QString& filial, qint32 palete, const QString& usuario);
Resposta FechaPalete(const QString& filial, qint32 palete);
Resposta SalvarTara(const QString& filial, qint32 palete, const QString& tara);
Resposta ImprimirPalete(qint32 palete);
Resposta ConsultaItem(const QString& filial, const QString& item);
Resposta InsereNoPalete(qint32 filial, qint32 palete, const QString& etiqueta, const QString& usuario);
Resposta RetiraDoPalete_SemCarga(qint32 filial, qint32 palete, const QString& etiqueta);

Resposta Devolver(const QString& filial, const QString& etiqueta, const QString& usuario,
                  const QString& documento);
Resposta fsEntradaTunnel(const QString& filial, const QString& etiqueta, const QString& usuario);

Resposta BuscarTransferencia(const QString& filial, const QString& transferencia, const QString& usuario);
Resposta SetEtqTransferida(const QString& filial, const QString& etiqueta, qint32 idMovimento,
                           const QString& transferencia, const QString& usuario);

} // namespace Servidor
