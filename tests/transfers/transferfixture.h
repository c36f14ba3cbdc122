/*
 * Adds to OperadorFixture the JSON that the transfer tests need: lookup replies, validation
 * verdicts and the request paths they answer. carregar() feeds transferencia() straight into the
 * data object without a request, and validados() and verificado() read the outcome back from that
 * same object.
 */
#pragma once

#include "jsonreply.h"
#include "operadorfixture.h"

#include <QStringList>
#include <QTest>

#include <memory>

// Transfers as the fake server gives them, for operator "op" of branch "01".
struct TransferFixture : OperadorFixture {
    static inline const QString Busca = Raiz + QStringLiteral("BuscarTransferencia/");
    static inline const QString Validacao = Raiz + QStringLiteral("SetEtqTransferida/");

    // A transfer "TR-9" whose labels are given as (Emb_Codigo, Verificado) pairs; BNI_IDMOV = 1000 + code.
    static QByteArray transferencia(const QList<QPair<int, QString>>& etiquetas) {
        QStringList itens;
        // A marker is filled wherever it occurs: code 5 gives BNI_IDMOV 1005, Emb_Codigo 5,
        // CodItem "A5" and NomeItem "Caixa 5".
        for (const auto& [codigo, verificado] : etiquetas)
            itens << QStringLiteral(
                         R"({"type":"TEtq","fields":{"CodTransf":"TR-9","BNI_IDMOV":%1,)"
                         R"("Emb_Codigo":%2,"CodItem":"A%2","NomeItem":"Caixa %2","Verificado":"%3",)"
                         R"("DataVerficado":0,"UsuarioVerificado":""}})")
                         .arg(1000 + codigo)
                         .arg(codigo)
                         .arg(verificado);
        return QStringLiteral(R"({"result":[{"type":"TTransf","id":1,"fields":{"CodTransf":"TR-9",)"
                              R"("Situacao":"Aberta","Lancamento":"10/12/2026","ListaEtiquetas":{"fields":)"
                              R"({"FItems":[%1]}}}}]})")
            .arg(itens.join(QLatin1Char(',')))
            .toUtf8();
    }

    void carregar(const QList<QPair<int, QString>>& etiquetas) {
        QString erro;
        const auto reply = platform::JsonReply::parse(transferencia(etiquetas), &erro);
        QVERIFY2(reply, qPrintable(erro));
        dados.transferencia.carregaTransferencia(*reply);
    }

    static QByteArray veredito(const QString& status, const QString& codBarra) {
        return QStringLiteral(
                   R"({"result":[{"type":"TRet","fields":{"Status":"%1","Mensagem":"m","CodBarra":"%2"}}]})")
            .arg(status, codBarra)
            .toUtf8();
    }

    // The request the validation sends for a label typed as `etiqueta` of code `codigo`.
    static QString pedido(const QString& etiqueta, int codigo) {
        // "000123" with code 123 gives 01/000123/1123/TR-9/op. A text such as %20456%20 survives
        // the second .arg(), which reads %20 as marker 20 and fills the lower %2.
        return Validacao + QStringLiteral("01/%1/%2/TR-9/op").arg(etiqueta).arg(1000 + codigo);
    }

    int validados() {
        const auto& cabecalho = dados.transferencia.cabecalho();
        return cabecalho ? cabecalho->qtdValidado : 0;
    }

    QString verificado(int codigo) {
        const DadosTransferencia::Etiqueta* etiqueta = dados.transferencia.etiquetas().find(codigo);
        // The fallback text keeps a label missing from the table apart from one whose field is
        // empty.
        return etiqueta ? etiqueta->verificado : QStringLiteral("<ausente>");
    }
};
