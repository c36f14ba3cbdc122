#pragma once

#include "servidor.h"

// Every method of the warehouse server, each with its path and parameter order written once.
namespace Servidor {

using Resposta = RespostaServidor;

// The label methods, as their requests name them; each flow registers its reads by these (see
// CatalogoLeituras).
namespace Metodo {
inline constexpr char CarregarEtiquetaCarga[] = "TSMExpedicao/CarregarEtiqueta_Carga";
inline constexpr char RemoverEtiquetaCarga[] = "TSMExpedicao/RemoverEtiqueta_Carga";
inline constexpr char InsereNoPalete[] = "TSMExpedicao/InsereNoPalete";
inline constexpr char RetiraDoPaleteSemCarga[] = "TSMExpedicao/RetiraDoPalete_SemCarga";
inline constexpr char Devolver[] = "TSMExpedicao/Devolver";
inline constexpr char FsEntradaTunnel[] = "TSMExpedicao/fsEntradaTunnel";
inline constexpr char SetEtqTransferida[] = "TSMExpedicao/SetEtqTransferida";
} // namespace Metodo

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

// The branch a label request goes to (every label method takes it first).
QString filialDoPedido(const PedidoServidor& pedido);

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
