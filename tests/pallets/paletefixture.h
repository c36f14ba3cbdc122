#pragma once

#include "jsonreply.h"
#include "operadorfixture.h"
#include "telateste.h"
#include "textosdomodelo.h"

#include <QTest>

#include <memory>

// Pallets as the fake server gives them, for operator "op" of branch "01".
struct PaleteFixture : OperadorFixture {
    DadosPaletes& paletes = dados.paletes;

    static inline const QString Sscc = QStringLiteral("078912340000000017");

    // A pallet as the server describes it.
    struct Palete {
        int codigo = 5;
        const char* transferencia = "S"; // "S": open ("Ativo"); "N": closed ("Finalizado")
        int volumes = 3;
        int tamanhoMax = 10;
        double tara = 20;
        QByteArray erros = {}; // error lines, joined by commas
        int quantidadeErros = 0;
        QString descricao = QStringLiteral("CAIXA");
    };

    static QByteArray palete(const Palete& p) {
        return QStringLiteral(
                   R"({"result":[{"fields":{"PAL_CODIGO":%1,"PAL_ITEM_CODIGO":"1001","PAL_ITEM_DESCRICAO":"%2",)"
                   R"("PAL_PESO_LIQUIDO":1234.5,"PAL_PESO_BRUTO":1300,"PAL_PESO_TARA":%3,"PAL_PESO_TOTAL":1320,)"
                   R"("PAL_VOLUMES":%4,"TAMANHO_MAXIMO":%5,"PAL_SSCC":"%6",)"
                   R"("PAL_TRANSFERENCIA":"%7","QTD_ERROS":%8,"FERROS":{"fields":{"FItems":[%9]}}}}]})")
            .arg(p.codigo)
            .arg(p.descricao)
            .arg(p.tara)
            .arg(p.volumes)
            .arg(p.tamanhoMax)
            .arg(Sscc, QLatin1String(p.transferencia))
            .arg(p.quantidadeErros)
            .arg(QString::fromUtf8(p.erros))
            .toUtf8();
    }

    static QByteArray erro(int palete, int id, const QString& obs) {
        return QStringLiteral(
                   R"({"fields":{"R_CODIGO":7,"R_DESC_ITEM":"X","R_QTDE":1,"R_OBS":"%1","ERR_PAL_CODIGO":%2,"R_ID":%3}})")
            .arg(obs)
            .arg(palete)
            .arg(id)
            .toUtf8();
    }

    // Loads the pallet and makes it the one the screens work on, as a lookup would.
    void carregar(const Palete& p) {
        QString falha;
        const auto resposta = platform::JsonReply::parse(palete(p), &falha);
        QVERIFY2(resposta, qPrintable(falha));
        QVERIFY(paletes.escolhePalete(paletes.preenchePalete(*resposta)));
    }

    static QString caminho(const QString& metodo, const QString& parametros) {
        return Raiz + metodo + QLatin1Char('/') + parametros;
    }

    // The row of the pallet the screens work on; an empty one when it has none.
    DadosPaletes::Palete atual() const {
        const DadosPaletes::Palete* p = paletes.paleteAtual();
        return p ? *p : DadosPaletes::Palete{};
    }
    // The error lines the assembly screen's grid shows.
    QStringList errosEmVista() { return textosDaColuna(*paletes.errosEmVista()); }
};
