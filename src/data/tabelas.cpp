#include "tabelas.h"

using platform::FieldDef;
using platform::FieldType;

namespace {
FieldDef inteiro(const char* nome) {
    return {QString::fromLatin1(nome), FieldType::Integer};
}
FieldDef numero(const char* nome) {
    return {QString::fromLatin1(nome), FieldType::Number};
}
FieldDef texto(const char* nome, int bytes) {
    return {QString::fromLatin1(nome), FieldType::Text, bytes};
}
} // namespace

namespace Tabelas {

QList<FieldDef> carga() {
    return {inteiro("CodCarga"), inteiro("CodRomaneio"), texto("NomeTransportadora", 255),
            texto("Placa", 30)};
}

QList<FieldDef> pedido() {
    return {inteiro("CodPedido"), numero("QtdPedido"), texto("NomeCliente", 255), numero("QtdCarregada"),
            inteiro("CodCarga")};
}

QList<FieldDef> pedidoItem() {
    return {texto("CodItem", 30), texto("NomeItem", 255), numero("QuantPedido"), numero("QuantCarregado"),
            inteiro("CodPedido"), numero("Saldo"),        inteiro("Volumes"),    inteiro("CodCarga")};
}

QList<FieldDef> erros() {
    return {inteiro("CodCarga"), inteiro("CodPedido"), inteiro("CodItem"), texto("NomeItem", 255),
            numero("Quantidade"), texto("Mensagem", 500), texto("MensagemFormatada", 5000),
            // Which flow wrote the line: each flow's screen shows its own.
            texto("Fluxo", 20)};
}

QList<FieldDef> transportadora() {
    return {inteiro("CodEntrada"), inteiro("CodTransportadora"), texto("NomeTransportadora", 255),
            texto("Placa", 30), texto("Motorista", 50)};
}

QList<FieldDef> errosPalete() {
    return {inteiro("CodItem"),     texto("NomeItem", 255),           numero("Quantidade"),
            texto("Mensagem", 500), texto("MensagemFormatada", 5000), inteiro("CodPalet"),
            inteiro("ID")};
}

QList<FieldDef> palete() {
    return {inteiro("CodPalet"), texto("CodItem", 30),  texto("DescItem", 100), numero("PesoLiquido"),
            numero("PesoBruto"), inteiro("Volumes"),    texto("CodSSCC", 30),   numero("PesoTara"),
            numero("PesoTotal"), inteiro("TamanhoMax"), texto("Status", 50)};
}

} // namespace Tabelas
