#pragma once

// Shipping load replies as a test writes them, shaped as the server marshals them.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace respostas {

inline QJsonObject objeto(const QJsonObject& campos) {
    return {{"type", "T"}, {"id", 0}, {"fields", campos}};
}

// A list as the server marshals it: FCount when asked, and spare slots sent as nulls.
inline QJsonObject lista(QJsonArray entradas, bool comFCount = true, int nulos = 2) {
    QJsonObject campos{{"FOwnsObjects", true}};
    if (comFCount)
        campos.insert("FCount", entradas.size());
    for (int i = 0; i < nulos; ++i)
        entradas.append(QJsonValue::Null);
    campos.insert("FItems", entradas);
    return objeto(campos);
}

inline QByteArray envelope(const QJsonValue& valor) {
    return QJsonDocument(QJsonObject{{"result", QJsonArray{valor}}}).toJson(QJsonDocument::Compact);
}

inline QJsonObject item(const char* codItem, double pedido, double carregado, int volumes = 0) {
    return objeto({{"CodItem", codItem},
                   {"NomeItem", QStringLiteral("ITEM %1").arg(codItem)},
                   {"QuantPedido", pedido},
                   {"QuantCarregado", carregado},
                   {"Volumes", volumes}});
}

inline QJsonObject pedido(int codPedido, const QJsonArray& itens, double qtdPedido = 10,
                          bool comFCount = true, const QString& cliente = QStringLiteral("CLIENTE")) {
    return objeto({{"CodPedido", codPedido},
                   {"QtdPedido", qtdPedido},
                   {"NomeCliente", cliente},
                   {"QtdCarregada", 0},
                   {"Itens", lista(itens, comFCount)}});
}

inline QJsonObject carga(int codCarga, const QJsonArray& pedidos, const char* placa = "ABC1D23") {
    return objeto({{"CodCarga", codCarga},
                   {"CodRomaneio", 15},
                   {"Placa", placa},
                   {"NomeTransportadora", "TRANSP"},
                   {"Pedidos", lista(pedidos)}});
}

// One label result of a CarregarEtiqueta_Carga or RemoverEtiqueta_Carga reply.
struct Retorno {
    int pedido = 5;
    int item = 9;
    double peso = 0;
    const char* sucesso = "S";
    const char* tipo = "I";
    QString codBarra = QStringLiteral("CB1");
    QString mensagem = QStringLiteral("Etiqueta recusada");
};

inline QJsonObject retorno(const Retorno& r) {
    return objeto({{"Tipo", r.tipo},
                   {"CodBarra", r.codBarra},
                   {"CodItem", r.item},
                   {"NomeItem", QStringLiteral("ITEM %1").arg(r.item)},
                   {"CodPedido", r.pedido},
                   {"CodCarga", 77},
                   {"PesoLiquido", r.peso},
                   {"PesoEmbalagem", 0.5},
                   {"Sucesso", r.sucesso},
                   {"Mensagem", r.mensagem}});
}

inline QByteArray retornos(std::initializer_list<Retorno> lidos) {
    QJsonArray entradas;
    for (const Retorno& r : lidos)
        entradas.append(retorno(r));
    return envelope(lista(entradas));
}

} // namespace respostas
