#pragma once

#include "config.h"
#include "dialogrecorder.h"
#include "fakeserver.h"
#include "telas.h"
#include "telateste.h"
#include "testhome.h"
#include "udmdados.h"
#include "ufrmdevolucao.h"
#include "ufrmentradatunnel.h"

#include <QStringList>
#include <QtTest>

#include <memory>

// The two screens whose workers log a verdict per label.
enum class Fluxo { Devolucao, Tunnel };
Q_DECLARE_METATYPE(Fluxo)

// A logged-in operator "op" on branch "01", the data module (which makes pt_BR the default locale, so
// it comes before any widget), a fake server and a dialog recorder.
struct DevolucaoFixture {
    testsupport::TestHome home;
    testsupport::FakeServer servidor;
    testsupport::DialogRecorder dialogos;
    TDMDados dados;

    static inline const QString Raiz = QStringLiteral("/datasnap/rest/TSMExpedicao/");
    static inline const QString Documento = QStringLiteral("9001");

    DevolucaoFixture()
    {
        dados.Permissoes.Usuario = QStringLiteral("op");
        GravarConfig(Config::URLServer, QString::fromLatin1(servidor.baseUrl()));
        GravarConfig(Config::Filial, QStringLiteral("01"));
        // The repeated-scan guard remembers one read for the whole program: each test starts afresh.
        UltimaLeitura().clear();
    }

    // The request a label read on that screen makes.
    static QString pedido(Fluxo fluxo, const QString& etiqueta)
    {
        return fluxo == Fluxo::Devolucao ? Raiz + QStringLiteral("Devolver/01/%1/op/%2").arg(etiqueta, Documento)
                                         : Raiz + QStringLiteral("fsEntradaTunnel/01/%1/op").arg(etiqueta);
    }
    static QString metodo(Fluxo fluxo)
    {
        return Raiz + (fluxo == Fluxo::Devolucao ? QStringLiteral("Devolver/") : QStringLiteral("fsEntradaTunnel/"));
    }

    static QByteArray veredito(const QString& status, const QString& mensagem, const QString& codBarra)
    {
        return QStringLiteral(
                   R"({"result":[{"type":"uClassesExpedicao.TRetorno","fields":{"Status":"%1","Mensagem":"%2","CodBarra":"%3"}}]})")
            .arg(status, mensagem, codBarra)
            .toUtf8();
    }

    // A screen as the menu opens it; the returns screen with the document already typed.
    std::unique_ptr<TFormPadrao> abrir(Fluxo fluxo)
    {
        if (fluxo == Fluxo::Tunnel)
            return std::make_unique<TFormEntradaTunnel>(dados.Devolucao);
        auto tela = std::make_unique<TFormDevolucoes>(dados.Devolucao);
        QTest::keyClicks(filho<QLineEdit>(*tela, "editDocumentoDevolucao"), Documento);
        return tela;
    }

    // A scanner read into the label box: the box is free again at once.
    static void lerEtiqueta(QWidget& tela, const QString& etiqueta)
    {
        auto* caixa = filho<QLineEdit>(tela, "EditDevolucao");
        ler(caixa, etiqueta);
        QCOMPARE(caixa->text(), QString());
    }

    // What the log grid shows, first line first.
    QStringList log()
    {
        QStringList linhas;
        platform::Dataset& erros = dados.cdsErros;
        const int atual = erros.currentRow();
        for (erros.first(); !erros.eof(); erros.next())
            linhas << erros.fieldByName(QStringLiteral("MensagemFormatada")).asString();
        if (atual >= 0)
            erros.moveTo(atual);
        return linhas;
    }
};
