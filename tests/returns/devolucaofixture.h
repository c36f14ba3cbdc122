#pragma once

#include "operadorfixture.h"
#include "teladevolucoes.h"
#include "telaentradatunnel.h"
#include "telateste.h"

#include <QStringList>
#include <QTest>

#include <memory>

// The two screens whose workers log a verdict per label.
enum class Fluxo { Devolucao, Tunnel };
Q_DECLARE_METATYPE(Fluxo)

// The returns and tunnel screens against the fake server, as operator "op" of branch "01".
struct DevolucaoFixture : OperadorFixture {
    static inline const QString Documento = QStringLiteral("9001");

    // The request a label read on that screen makes.
    static QString pedido(Fluxo fluxo, const QString& etiqueta) {
        return fluxo == Fluxo::Devolucao
                   ? Raiz + QStringLiteral("Devolver/01/%1/op/%2").arg(etiqueta, Documento)
                   : Raiz + QStringLiteral("fsEntradaTunnel/01/%1/op").arg(etiqueta);
    }
    static QString metodo(Fluxo fluxo) {
        return Raiz +
               (fluxo == Fluxo::Devolucao ? QStringLiteral("Devolver/") : QStringLiteral("fsEntradaTunnel/"));
    }

    // The label lengths both screens share: a 20-character read loses its "00", every other is sent as read.
    static void comprimentosDeEtiqueta() {
        QTest::addColumn<QString>("leitura");
        QTest::addColumn<QString>("enviada");
        QTest::newRow("20: sem o 00")
            << QStringLiteral("00078912340000000040") << QStringLiteral("078912340000000040");
        QTest::newRow("18") << QStringLiteral("078912340000000040") << QStringLiteral("078912340000000040");
        QTest::newRow("19") << QStringLiteral("0078912340000000040") << QStringLiteral("0078912340000000040");
        QTest::newRow("21") << QStringLiteral("000078912340000000040")
                            << QStringLiteral("000078912340000000040");
    }

    static QByteArray veredito(const QString& status, const QString& mensagem, const QString& codBarra) {
        return QStringLiteral(
                   R"({"result":[{"type":"uClassesExpedicao.TRetorno","fields":{"Status":"%1","Mensagem":"%2","CodBarra":"%3"}}]})")
            .arg(status, mensagem, codBarra)
            .toUtf8();
    }

    // A screen as the menu opens it; the returns screen with the document already typed.
    std::unique_ptr<TelaPadrao> abrir(Fluxo fluxo) {
        if (fluxo == Fluxo::Tunnel)
            return std::make_unique<TelaEntradaTunnel>(dados.devolucao);
        auto tela = std::make_unique<TelaDevolucoes>(dados.devolucao);
        QTest::keyClicks(filho<QLineEdit>(*tela, "edtDocumento"), Documento);
        return tela;
    }

    // A scanner read into the label box: the box is free again at once.
    static void lerEtiqueta(QWidget& tela, const QString& etiqueta) {
        auto* caixa = filho<QLineEdit>(tela, "edtEtiqueta");
        ler(caixa, etiqueta);
        QCOMPARE(caixa->text(), QString());
    }

    // What the log grid of the screen opened last shows, first line first.
    QStringList log() {
        QStringList linhas;
        for (const LogLeituras::Linha& linha : dados.log.linhas())
            if (linha.fluxo == dados.devolucao.emTela())
                linhas << linha.mensagemFormatada;
        return linhas;
    }
};
