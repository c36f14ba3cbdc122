/*
 * Builds, as compact JSON, the state the simulator starts from, using the same Rotulos functions
 * that the flows read from, so that the labels on both sides agree. Pallet, return and tunnel
 * boxes are listed one by one, transfer labels go into their transfer, and the load is given only
 * as a number of orders and lines.
 */
#include "semente.h"

#include "fluxosoak.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace soak {

QByteArray semente(int porFluxo) {
    QJsonArray caixas, doPalete, daDevolucao, daTransferencia;
    for (int i = 0; i < porFluxo; ++i) {
        // The leading digit keeps the flows apart: for i = 7 the labels are 70000007, 80000007 and
        // 90000007. Outcomes are counted by label alone, so a label shared by two flows would look
        // like a doubled read.
        caixas.append(QJsonObject{{"label", Rotulos::palete(i)}, {"item", Rotulos::Item}});
        caixas.append(QJsonObject{{"label", Rotulos::devolucao(i)}, {"item", Rotulos::Item}});
        caixas.append(QJsonObject{{"label", Rotulos::tunel(i)}, {"item", Rotulos::Item}});
        // A return label appears twice in the seed: as a box and in the list of its document.
        daDevolucao.append(Rotulos::devolucao(i));
    }
    // One transfer label more than are read: the last accepted label then does not complete the
    // transfer, whose message box would only be noise.
    for (int i = 0; i <= porFluxo; ++i)
        daTransferencia.append(QJsonObject{{"label", Rotulos::transferencia(i).toInt()},
                                           {"movement", Rotulos::movimento(i)},
                                           {"item", Rotulos::Item}});
    // Orders are rounded up so that the last, partly read one exists: 25 labels give (25 + 9) / 10
    // = 3 orders of 10 lines, 30 boxes.
    const QJsonObject raiz{
        {"operators", QJsonArray{QJsonObject{
                          {"login", Rotulos::Operador},
                          {"password", "1"},
                          {"permissions", QJsonArray{"Expedicao", "Paletizacao", "ValidarTransferencia"}}}}},
        {"items", QJsonArray{QJsonObject{{"code", Rotulos::Item},
                                         {"subCode", "01"},
                                         {"name", "CAIXA DO SOAK"},
                                         {"netWeight", 10.0},
                                         {"packWeight", 0.5}}}},
        {"largeLoads", QJsonArray{QJsonObject{
                           {"code", Rotulos::Carga},
                           {"romaneio", 1},
                           {"plate", "SOK1A23"},
                           {"carrier", "TRANSPORTES SOAK"},
                           {"driver", "MOTORISTA"},
                           {"orders", (porFluxo + Rotulos::ItensPorPedido - 1) / Rotulos::ItensPorPedido},
                           {"itemsPerOrder", Rotulos::ItensPorPedido}}}},
        {"boxes", caixas},
        {"pallets",
         QJsonArray{QJsonObject{{"code", Rotulos::Palete}, {"item", Rotulos::Item}, {"open", true}}}},
        {"returnDocuments", QJsonArray{QJsonObject{{"number", Rotulos::Documento}, {"boxes", daDevolucao}}}},
        {"transfers", QJsonArray{QJsonObject{{"code", Rotulos::Transferencia},
                                             {"situation", "ABERTA"},
                                             {"launched", "2026-01-05"},
                                             {"labels", daTransferencia}}}},
    };
    return QJsonDocument(raiz).toJson(QJsonDocument::Compact);
}

} // namespace soak
