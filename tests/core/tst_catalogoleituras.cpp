// The kinds of label read the flows register: every request a flow builds is known by its method, and a
// read sent again after a restart comes to the same outcome as the flow's own read of the same reply.
#include "catalogoleituras.h"
#include "dadosdocoletor.h"
#include "leituracarga.h"
#include "leituradevolucao.h"
#include "leituraentradatunnel.h"
#include "leiturapalete.h"
#include "leituraretomada.h"
#include "leituratransferencia.h"
#include "respostascarga.h"
#include "testhome.h"

#include <QTest>

#include <functional>
#include <memory>

namespace {

using Desfecho = AcompanhamentoLeituras::Desfecho;
using Leitura = std::function<std::unique_ptr<LeituraEtiqueta>(DadosDoColetor&)>;

// Only tipo differs between a load and a removal here; the label, load and order stay the same, so
// two rows that part ways do so because of the type.
std::unique_ptr<LeituraEtiqueta> carga(DadosDoColetor& dados, qint32 tipo) {
    RequisicaoCarga requisicao;
    requisicao.tipo = tipo;
    requisicao.filial = 1;
    requisicao.codCarga = 77;
    requisicao.codPedido = 5;
    requisicao.etiqueta = QStringLiteral("CB1");
    requisicao.usuario = QStringLiteral("ana");
    return std::make_unique<LeituraCarga>(requisicao, dados.carga);
}

std::unique_ptr<LeituraEtiqueta> palete(DadosDoColetor& dados, qint32 tipo) {
    RequisicaoLeituraPalete requisicao;
    requisicao.tipo = tipo;
    requisicao.filial = 1;
    requisicao.codPalete = 5;
    requisicao.etiqueta = QStringLiteral("CB1");
    requisicao.usuario = QStringLiteral("ana");
    return std::make_unique<LeituraPalete>(requisicao, dados.paletes);
}

// Maps the name used in the test tables to a builder, not to a finished read, because the reads
// need the DadosDoColetor that init() makes anew for each row. The lambdas capture nothing, so
// this static map never holds on to a past test's data. A row must use a key listed here: value()
// gives an empty function for an unknown one, and calling that throws.
const QMap<QString, Leitura>& leituras() {
    static const QMap<QString, Leitura> todas{
        {QStringLiteral("carregar"), [](DadosDoColetor& d) { return carga(d, RequisicaoCarga::Carregar); }},
        {QStringLiteral("remover"), [](DadosDoColetor& d) { return carga(d, RequisicaoCarga::Remover); }},
        {QStringLiteral("inserir no palete"),
         [](DadosDoColetor& d) { return palete(d, RequisicaoLeituraPalete::Inserir); }},
        {QStringLiteral("retirar do palete"),
         [](DadosDoColetor& d) { return palete(d, RequisicaoLeituraPalete::Retirar); }},
        {QStringLiteral("devolver"),
         [](DadosDoColetor& d) -> std::unique_ptr<LeituraEtiqueta> {
             // The request is filled by position and its fields here are all strings, so a swapped
             // pair would still compile.
             return std::make_unique<LeituraDevolucao>(
                 RequisicaoDevolucao{QStringLiteral("1"), QStringLiteral("CB1"), QStringLiteral("ana"),
                                     QStringLiteral("61")},
                 d.devolucao);
         }},
        {QStringLiteral("entrada no tunnel"),
         [](DadosDoColetor& d) -> std::unique_ptr<LeituraEtiqueta> {
             return std::make_unique<LeituraEntradaTunnel>(
                 RequisicaoEntradaTunnel{QStringLiteral("1"), QStringLiteral("CB1"), QStringLiteral("ana")},
                 d.devolucao);
         }},
        {QStringLiteral("transferência"),
         [](DadosDoColetor& d) -> std::unique_ptr<LeituraEtiqueta> {
             // Here the label is the third field, after two other strings, and 9003 is the only
             // number; keep this order when the request changes.
             return std::make_unique<LeituraTransferencia>(
                 RequisicaoTransferencia{QStringLiteral("1"), QStringLiteral("71"), QStringLiteral("CB1"),
                                         9003, QStringLiteral("ana")},
                 d.transferencia);
         }},
    };
    return todas;
}

// Turns a body into the reply a read would be given, with no server involved. A body that does not
// parse aborts the whole run, so a typing slip in a test reply cannot pass for a read that ended
// as Falhou.
RespostaServidor resposta(const QByteArray& corpo) {
    QString erro;
    std::unique_ptr<platform::JsonReply> documento = platform::JsonReply::parse(corpo, &erro);
    if (!documento)
        qFatal("Unreadable test reply: %s", qPrintable(erro));
    return RespostaServidor::recebida(std::move(documento));
}

// Both texts go into the JSON as they are, without escaping: a quote or a backslash in the message
// would make the body unreadable and stop the run in resposta(). The message is taken as UTF-8
// because the rows use accents.
QByteArray status(const char* status, const char* mensagem) {
    return QStringLiteral(R"({"result":[{"fields":{"Status":"%1","Mensagem":"%2","CodBarra":"CB1"}}]})")
        .arg(QLatin1String(status), QString::fromUtf8(mensagem))
        .toUtf8();
}

// Builds a pallet reply whose QTD_ERROS agrees with its list of errors. With 0 the list is empty;
// with 2 it holds "erro 1" with R_ID 1 and "erro 2" with R_ID 2, since arg() fills both %1 marks
// of a row with the same id.
QByteArray paleteComErros(int quantidade) {
    QStringList erros;
    for (int id = 1; id <= quantidade; ++id)
        erros << QStringLiteral(R"({"fields":{"R_CODIGO":7,"R_DESC_ITEM":"X","R_QTDE":1,"R_OBS":"erro %1",)"
                                R"("ERR_PAL_CODIGO":5,"R_ID":%1}})")
                     .arg(id);
    // Each arg() fills the lowest mark still left, so the count must come first and the joined
    // rows second.
    return QStringLiteral(
               R"({"result":[{"fields":{"PAL_CODIGO":5,"PAL_ITEM_CODIGO":"1001","PAL_ITEM_DESCRICAO":"CAIXA",)"
               R"("PAL_PESO_LIQUIDO":10,"PAL_PESO_BRUTO":11,"PAL_PESO_TARA":1,"PAL_PESO_TOTAL":12,)"
               R"("PAL_VOLUMES":3,"TAMANHO_MAXIMO":10,"PAL_SSCC":"078912340000000017",)"
               R"("PAL_TRANSFERENCIA":"S","QTD_ERROS":%1,"FERROS":{"fields":{"FItems":[%2]}}}}]})")
        .arg(quantidade)
        .arg(erros.join(u','))
        .toUtf8();
}

} // namespace

// Lets the outcome travel as a column of the test table. The macro has to stand at global scope,
// hence its place after the unnamed namespace.
Q_DECLARE_METATYPE(Desfecho)

class TstCatalogoLeituras : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::TestHome> home;
    // Declared after home so that it is also destroyed before it, the same order cleanup()
    // follows.
    std::unique_ptr<DadosDoColetor> dados;

private slots:
    // Runs before every row of every test, so no row sees data left by another. The home comes
    // first because the data must be created with it already in place.
    void init() {
        home = std::make_unique<testsupport::TestHome>();
        dados = std::make_unique<DadosDoColetor>();
    }
    // Runs after a failed row too; the data goes while its home still exists.
    void cleanup() {
        dados.reset();
        home.reset();
    }

    // Every request a flow builds names a registered method, under the flow's caption in the menu.
    void cadaPedidoDeFluxoEstaRegistrado_data() {
        QTest::addColumn<QString>("leitura");
        QTest::addColumn<QString>("fluxo");
        const QString expedicao = QStringLiteral("Expedição");
        const QString paletizacao = QStringLiteral("Paletização");
        QTest::newRow("carregar") << "carregar" << expedicao;
        QTest::newRow("remover") << "remover" << expedicao;
        QTest::newRow("inserir no palete") << "inserir no palete" << paletizacao;
        QTest::newRow("retirar do palete") << "retirar do palete" << paletizacao;
        // This read and the tunnel one below share dados.devolucao yet expect different captions,
        // so the caption has to follow from the request.
        QTest::newRow("devolver") << "devolver" << QStringLiteral("Devoluções Nota");
        QTest::newRow("entrada no tunnel") << "entrada no tunnel" << QStringLiteral("Entrada Tunnel");
        QTest::newRow("transferência") << "transferência" << QStringLiteral("Transferência");
    }
    void cadaPedidoDeFluxoEstaRegistrado() {
        QFETCH(QString, leitura);
        QFETCH(QString, fluxo);
        // The read is built but not sent: its request alone is what gets looked up.
        const std::unique_ptr<LeituraEtiqueta> lida = leituras().value(leitura)(*dados);
        const CatalogoLeituras::Tipo* tipo = CatalogoLeituras::doPedido(lida->pedidoAoServidor());
        QVERIFY2(tipo, qPrintable(lida->pedidoAoServidor().metodo));
        QCOMPARE(tipo->fluxo, fluxo);
        QCOMPARE(CatalogoLeituras::fluxoDoPedido(lida->pedidoAoServidor()), fluxo);
        // No reply will come for this read, so it is ended here instead of through conclui().
        lida->descartada();
    }

    // A method no flow registered is never judged: the read sent again fails, naming it.
    void metodoSemRegistroFalhaEmVozAlta() {
        // Filled by hand, since none of the builders above makes a request with this method.
        RegistroLeitura registro;
        registro.etiqueta = QStringLiteral("CB1");
        registro.pedido = {QStringLiteral("TSMExpedicao/MetodoNovo"), {QStringLiteral("1")}};
        AcompanhamentoLeituras acompanhamento;
        LeituraRetomada retomada(acompanhamento, registro);
        // Must come before the call that logs. It covers one message only, and the test fails if
        // that message never appears, so the critical log is itself part of what is checked.
        QTest::ignoreMessage(QtCriticalMsg, "Nenhum fluxo registrou o método TSMExpedicao/MetodoNovo.");
        // The reply says OK on purpose: a read that judged it anyway would end as accepted, so
        // Falhou can only come from the missing method.
        retomada.conclui(resposta(status("OK", "entrou")));
        QCOMPARE(retomada.desfechoInformado(), Desfecho::Falhou);
        QVERIFY2(retomada.mensagemInformada().contains(QStringLiteral("TSMExpedicao/MetodoNovo")),
                 qPrintable(retomada.mensagemInformada()));
        // The first expectation was used up by conclui(); looking up the caption logs the message
        // once more.
        QTest::ignoreMessage(QtCriticalMsg, "Nenhum fluxo registrou o método TSMExpedicao/MetodoNovo.");
        // Without a registered flow the caption falls back to the part after the slash.
        QCOMPARE(CatalogoLeituras::fluxoDoPedido(registro.pedido), QStringLiteral("MetodoNovo"));
    }

    // The same reply, read by the flow's read on its screen and by the read sent again after a restart
    // (no screen, no tables of its own), comes to the same outcome.
    void vivaERetomadaConcordam_data() {
        using namespace respostas;
        QTest::addColumn<QString>("leitura");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<Desfecho>("desfecho");
        QTest::addColumn<QString>("mensagem"); // the resumed read's; empty: not checked

        const QString nenhum = QStringLiteral("o servidor não devolveu nenhum resultado.");
        QTest::newRow("carga aceita")
            << "carregar" << retornos({{.mensagem = "ok"}}) << Desfecho::Aceita << QStringLiteral("ok");
        QTest::newRow("carga recusada") << "carregar" << retornos({{.sucesso = "N"}}) << Desfecho::Recusada
                                        << QStringLiteral("Etiqueta recusada");
        // An empty list is neither a yes nor a no, so it counts as a failure and not as a refusal.
        QTest::newRow("carga sem resultado") << "carregar" << retornos({}) << Desfecho::Falhou << nenhum;
        QTest::newRow("remoção sem resultado") << "remover" << retornos({}) << Desfecho::Falhou << nenhum;
        // One refusal is enough to refuse the whole read, and the message is the refused entry's:
        // "b", neither the first "a" nor the last "c".
        QTest::newRow("carga com uma recusa entre várias")
            << "carregar"
            << retornos({{.mensagem = "a"}, {.sucesso = "N", .mensagem = "b"}, {.mensagem = "c"}})
            << Desfecho::Recusada << QStringLiteral("b");
        QTest::newRow("palete aceito")
            << "inserir no palete" << paleteComErros(0) << Desfecho::Aceita << QStringLiteral("aceita.");
        // With two errors in the reply, the message expected is that of the last one, "erro 2".
        QTest::newRow("palete recusado")
            << "retirar do palete" << paleteComErros(2) << Desfecho::Recusada << QStringLiteral("erro 2");
        QTest::newRow("devolução aceita")
            << "devolver" << status("OK", "devolvida") << Desfecho::Aceita << QStringLiteral("devolvida");
        QTest::newRow("devolução recusada") << "devolver" << status("ERRO", "fora da nota")
                                            << Desfecho::Recusada << QStringLiteral("fora da nota");
        QTest::newRow("tunnel recusado") << "entrada no tunnel" << status("ERRO", "já entrou")
                                         << Desfecho::Recusada << QStringLiteral("já entrou");
        QTest::newRow("transferência aceita") << "transferência" << status("OK", "validada.")
                                              << Desfecho::Aceita << QStringLiteral("validada.");
        // The server refuses without saying why, so the read has to supply a text of its own.
        QTest::newRow("transferência recusada")
            << "transferência" << status("ERRO", "") << Desfecho::Recusada << QStringLiteral("recusada.");
    }
    void vivaERetomadaConcordam() {
        QFETCH(QString, leitura);
        QFETCH(QByteArray, corpo);
        QFETCH(Desfecho, desfecho);
        QFETCH(QString, mensagem);

        // The reply is handed straight to the read, so the outcome depends only on the row's body
        // and the data made in init().
        const std::unique_ptr<LeituraEtiqueta> viva = leituras().value(leitura)(*dados);
        viva->conclui(resposta(corpo));
        QCOMPARE(viva->desfechoInformado(), desfecho);

        // Only the label and the request pass from one read to the other. The resumed read must
        // find out how to judge the reply from the request's method.
        RegistroLeitura registro;
        registro.etiqueta = viva->etiqueta();
        registro.pedido = viva->pedidoAoServidor();
        // Declared before the read that refers to it, so it is destroyed after it.
        AcompanhamentoLeituras acompanhamento;
        LeituraRetomada retomada(acompanhamento, registro);
        // The same bytes are parsed again, giving each read a reply of its own.
        retomada.conclui(resposta(corpo));
        QCOMPARE(retomada.desfechoInformado(), desfecho);
        // An exact match in every row, while the live read's wording is compared only for failures
        // and may differ for the other outcomes.
        QCOMPARE(retomada.mensagemInformada(), mensagem);
        // A failure is the same failure, told in the same words.
        if (desfecho == Desfecho::Falhou)
            QCOMPARE(viva->mensagemInformada(), mensagem);
    }
};

// The .moc is included below because the Q_OBJECT class is defined in this .cpp and not in a
// header.
QTEST_MAIN(TstCatalogoLeituras)
#include "tst_catalogoleituras.moc"
