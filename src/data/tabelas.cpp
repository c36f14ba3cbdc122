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
FieldDef data(const char* nome) {
    return {QString::fromLatin1(nome), FieldType::Date};
}
FieldDef texto(const char* nome, int bytes) {
    return {QString::fromLatin1(nome), FieldType::Text, bytes};
}
} // namespace

namespace Tabelas {

QList<FieldDef> erros() {
    return {inteiro("CodCarga"), inteiro("CodPedido"), inteiro("CodItem"), texto("NomeItem", 255),
            numero("Quantidade"), texto("Mensagem", 500), texto("MensagemFormatada", 5000),
            // Which flow wrote the line: each flow's screen shows its own.
            texto("Fluxo", 20)};
}

QList<FieldDef> transferencia() {
    return {texto("CodTransf", 20), texto("Situacao", 100), data("Lancamento"), inteiro("Qtd_Transferencia"),
            inteiro("Qtd_Validado")};
}

QList<FieldDef> transferenciaItens() {
    return {texto("CodTransf", 20), inteiro("BNI_IDMOV"),          inteiro("Emb_Codigo"),
            texto("CodItem", 30),   texto("NomeItem", 75),         texto("Verificado", 5),
            data("DataVerficado"),  texto("UsuarioVerificado", 25)};
}

} // namespace Tabelas
