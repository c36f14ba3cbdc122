#pragma once

#include "servidor.h"

// Every method of the warehouse server, each with its path and parameter order written once.
namespace Servidor {

using Resposta = RespostaServidor;

// The requests of a label read, built when the label is read and sent by the label-worker base.
namespace Pedido {
PedidoServidor carregarEtiquetaCarga(qint32 filial, qint32 carga, qint32 pedido, const QString& etiqueta,
                                     const QString& usuario);
PedidoServidor removerEtiquetaCarga(qint32 filial, qint32 carga, qint32 pedido, const QString& etiqueta,
                                    const QString& usuario);
PedidoServidor insereNoPalete(qint32 filial, qint32 palete, const QString& etiqueta, const QString& usuario);
PedidoServidor retiraDoPaleteSemCarga(qint32 filial, qint32 palete, const QString& etiqueta);
PedidoServidor devolver(const QString& filial, const QString& etiqueta, const QString& usuario,
                        const QString& documento);
PedidoServidor fsEntradaTunnel(const QString& filial, const QString& etiqueta, const QString& usuario);
PedidoServidor setEtiquetaTransferida(const QString& filial, const QString& etiqueta, qint32 idMovimento,
                                      const QString& transferencia, const QString& usuario);
} // namespace Pedido

// The flow a label request belongs to, as the main menu names it.
QString fluxoDoPedido(const PedidoServidor& pedido);
// The branch a label request goes to (every label method takes it first).
QString filialDoPedido(const PedidoServidor& pedido);

// What the server decided about a label request, read from its reply without the flow's screen: for a
// read whose screen is gone. Throws platform::JsonError when the reply cannot be read.
struct Veredito {
    bool aceita = false;
    QString mensagem;
};
Veredito vereditoDaLeitura(const PedidoServidor& pedido, const platform::JsonReply& resposta);

Resposta fsLogin(const QString& usuario, const QString& senha);

Resposta buscarCarga(const QString& filial, const QString& carga, const QString& usuario);
Resposta buscarCaminhao(const QString& filial);
Resposta setCaminhao(qint32 filial, qint32 carga, qint32 entrada, const QString& placa,
                     const QString& motorista);
Resposta carregarEtiquetaCarga(qint32 filial, qint32 carga, qint32 pedido, const QString& etiqueta,
                               const QString& usuario);
Resposta removerEtiquetaCarga(qint32 filial, qint32 carga, qint32 pedido, const QString& etiqueta,
                              const QString& usuario);

Resposta getPaleteBySSCC(const QString& filial, const QString& codigo, const QString& tipo);
Resposta criaPalete(const QString& filial, const QString& usuario);
Resposta criaPaleteProduto(const QString& filial, const QString& usuario, qint32 item,
                           const QString& subItem);
Resposta reabrePalete(const QString& filial, qint32 palete, const QString& usuario);
Resposta fechaPalete(const QString& filial, qint32 palete);
Resposta salvarTara(const QString& filial, qint32 palete, const QString& tara);
Resposta imprimirPalete(qint32 palete);
Resposta consultaItem(const QString& filial, const QString& item);
Resposta insereNoPalete(qint32 filial, qint32 palete, const QString& etiqueta, const QString& usuario);
Resposta retiraDoPaleteSemCarga(qint32 filial, qint32 palete, const QString& etiqueta);

Resposta devolver(const QString& filial, const QString& etiqueta, const QString& usuario,
                  const QString& documento);
Resposta fsEntradaTunnel(const QString& filial, const QString& etiqueta, const QString& usuario);

Resposta buscarTransferencia(const QString& filial, const QString& transferencia, const QString& usuario);
Resposta setEtiquetaTransferida(const QString& filial, const QString& etiqueta, qint32 idMovimento,
                                const QString& transferencia, const QString& usuario);

} // namespace Servidor
