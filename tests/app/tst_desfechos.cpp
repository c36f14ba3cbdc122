// Every read gets exactly one outcome that the operator sees and hears: each scanning screen, in each
// situation a read meets (accepted, refused by the server, refused on the handheld, a repeat, a box open,
// a late reply, the screen closed), against the fake server.
#include "cargafixture.h"
#include "devolucaofixture.h"
#include "messageboxdialogs.h"
#include "modalhelper.h"
#include "paletefixture.h"
#include "soundrecorder.h"
#include "stampedkeys.h"
#include "telaitenspedido.h"
#include "telamontarpalete.h"
#include "telatransferencia.h"
#include "transferfixture.h"
#include "worker.h"

#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>

using namespace respostas;
using Desfecho = AcompanhamentoLeituras::Desfecho;
using platform::Sound;

namespace {

enum class TelaDeLeitura { Itens, Palete, Devolucao, Tunnel, Transferencia };
enum class Situacao {
    Aceita,
    RecusadaPeloServidor,
    RecusadaNoColetor,
    Repetida,
    CaixaAberta,
    RespostaAtrasada,
    TelaFechada
};

// One scanning screen as the operator meets it: its fixture, its screen, what the server answers to a
// label, and what the screen then shows.
class Cena {
public:
    virtual ~Cena() = default;

    virtual OperadorFixture& f() = 0;
    virtual AcompanhamentoLeituras& acompanhamento() = 0;
    // Opens and shows the screen, the scanner's box in focus.
    virtual void abrir() = 0;
    virtual QLineEdit* caixa() = 0;
    void fechar() { m_tela.reset(); }
    QWidget& tela() { return *m_tela; }

    // Two labels the screen sends; the request a read of one makes; the server's answers.
    virtual QString a() const { return QStringLiteral("40000001"); }
    virtual QString b() const { return QStringLiteral("40000002"); }
    virtual QString pedido(const QString& etiqueta) const = 0;
    virtual QByteArray aceita(const QString& etiqueta) const = 0;
    virtual QByteArray recusa(const QString& etiqueta) const = 0;
    // What the screen shows for them (see visto()).
    virtual QStringList vistoAceita(const QString& etiqueta) const = 0;
    virtual QStringList vistoRecusa(const QString& etiqueta) const = 0;
    // A read the handheld itself refuses (the screen made ready for it), and what is shown; none when
    // the screen refuses no read.
    virtual QString recusavelNoColetor() { return {}; }
    virtual QStringList vistoNoColetor() const { return {}; }
    // Whether the screen drops a read that repeats the one before.
    virtual bool guarda() const { return true; }

    // What the screen shows of the outcomes: its banner when shown (as told: screen readers hear it so),
    // then its log's newest line on a screen whose log also tells each verdict.
    QStringList visto() {
        QStringList linhas;
        for (const QLabel* status : m_tela->findChildren<QLabel*>(QStringLiteral("lblStatus")))
            if (status->isVisible())
                linhas << (status->accessibleName().isEmpty() ? status->text() : status->accessibleName());
        if (const LogLeituras* log = logDaTela(); log != nullptr && !log->linhas().isEmpty())
            linhas << log->linhas().rows().back().mensagemFormatada;
        return linhas;
    }

protected:
    virtual const LogLeituras* logDaTela() { return nullptr; }
    void mostrarTela(std::unique_ptr<QWidget> tela, QLineEdit* foco) {
        m_tela = std::move(tela);
        mostrar(*m_tela);
        foco->setFocus();
    }

    std::unique_ptr<QWidget> m_tela;
};

class CenaItens : public Cena {
    CargaFixture fx;

public:
    CenaItens() {
        fx.carregar();
        fx.escolher(5);
    }
    OperadorFixture& f() override { return fx; }
    AcompanhamentoLeituras& acompanhamento() override { return fx.carga.acompanhamento; }
    void abrir() override {
        auto tela = std::make_unique<TelaItensPedido>(fx.carga, fx.dados.paletes);
        QLineEdit* caixa = filho<QLineEdit>(*tela, "edtCodBarras");
        mostrarTela(std::move(tela), caixa);
    }
    QLineEdit* caixa() override { return filho<QLineEdit>(tela(), "edtCodBarras"); }
    QString pedido(const QString& etiqueta) const override { return CargaFixture::carregamento(etiqueta); }
    QByteArray aceita(const QString& etiqueta) const override {
        return retornos({{.peso = 1, .codBarra = etiqueta}});
    }
    QByteArray recusa(const QString& etiqueta) const override {
        return retornos({{.item = 0,
                          .sucesso = "N",
                          .codBarra = etiqueta,
                          .mensagem = QStringLiteral("Não é do pedido 5.")}});
    }
    QStringList vistoAceita(const QString& etiqueta) const override {
        return {QStringLiteral("Etiqueta %1: carregada.").arg(etiqueta)};
    }
    QStringList vistoRecusa(const QString& etiqueta) const override {
        return {QStringLiteral("Etiqueta %1: Não é do pedido 5.").arg(etiqueta)};
    }
};

class CenaPalete : public Cena {
    PaleteFixture fx;

public:
    CenaPalete() { fx.carregar({}); }
    OperadorFixture& f() override { return fx; }
    AcompanhamentoLeituras& acompanhamento() override { return fx.paletes.acompanhamento; }
    void abrir() override {
        auto tela = std::make_unique<TelaMontarPalete>(fx.paletes);
        QLineEdit* caixa = filho<QLineEdit>(*tela, "edtCodBarras");
        mostrarTela(std::move(tela), caixa);
    }
    QLineEdit* caixa() override { return filho<QLineEdit>(tela(), "edtCodBarras"); }
    QString pedido(const QString& etiqueta) const override {
        return PaleteFixture::caminho(QStringLiteral("InsereNoPalete"),
                                      QStringLiteral("1/5/%1/op").arg(etiqueta));
    }
    QByteArray aceita(const QString&) const override { return PaleteFixture::palete({.volumes = 4}); }
    QByteArray recusa(const QString&) const override {
        return PaleteFixture::palete(
            {.erros = PaleteFixture::erro(5, 1, QStringLiteral("Caixa de outro item")),
             .quantidadeErros = 1});
    }
    QStringList vistoAceita(const QString& etiqueta) const override {
        return {QStringLiteral("Etiqueta %1: no palete 5.").arg(etiqueta)};
    }
    QStringList vistoRecusa(const QString& etiqueta) const override {
        return {QStringLiteral("Etiqueta %1: Caixa de outro item").arg(etiqueta)};
    }
    // Another pallet's SSCC, for an operator who may not put a pallet on a pallet.
    QString recusavelNoColetor() override { return QStringLiteral("078912340000000099"); }
    QStringList vistoNoColetor() const override {
        return {QStringLiteral("Usuario não tem permissao para inserir um palete em outro.")};
    }
};

// Returns and tunnel entry: the banner tells each outcome, and the log keeps each verdict.
class CenaVeredito : public Cena {
    DevolucaoFixture fx;
    const Fluxo m_fluxo;

public:
    explicit CenaVeredito(Fluxo fluxo)
        : m_fluxo(fluxo) {}
    OperadorFixture& f() override { return fx; }
    AcompanhamentoLeituras& acompanhamento() override { return fx.dados.devolucao.acompanhamento; }
    void abrir() override {
        std::unique_ptr<TelaPadrao> tela = fx.abrir(m_fluxo);
        QLineEdit* caixa = filho<QLineEdit>(*tela, "edtEtiqueta");
        mostrarTela(std::move(tela), caixa);
    }
    QLineEdit* caixa() override { return filho<QLineEdit>(tela(), "edtEtiqueta"); }
    QString pedido(const QString& etiqueta) const override {
        return DevolucaoFixture::pedido(m_fluxo, etiqueta);
    }
    QByteArray aceita(const QString& etiqueta) const override {
        return DevolucaoFixture::veredito(QStringLiteral("OK"), QStringLiteral("Registrada"), etiqueta);
    }
    QByteArray recusa(const QString& etiqueta) const override {
        return DevolucaoFixture::veredito(QStringLiteral("ERRO"), QStringLiteral("Nota não confere"),
                                          etiqueta);
    }
    QStringList vistoAceita(const QString& etiqueta) const override {
        return {QStringLiteral("Etiqueta %1: OK Registrada").arg(etiqueta),
                etiqueta + QStringLiteral(" : OK Registrada")};
    }
    QStringList vistoRecusa(const QString& etiqueta) const override {
        return {QStringLiteral("Etiqueta %1: ERRO Nota não confere").arg(etiqueta),
                etiqueta + QStringLiteral(" : ERRO Nota não confere")};
    }
    // Returns: a label read before the document is given.
    QString recusavelNoColetor() override {
        if (m_fluxo != Fluxo::Devolucao)
            return {};
        filho<QLineEdit>(tela(), "edtDocumento")->clear();
        return a();
    }
    QStringList vistoNoColetor() const override {
        return {QStringLiteral("Documento Devolução Obrigatório!"),
                QStringLiteral("Documento Devolução Obrigatório!")};
    }
    bool guarda() const override { return m_fluxo == Fluxo::Tunnel; }

protected:
    const LogLeituras* logDaTela() override { return &fx.dados.log; }
};

class CenaTransferencia : public Cena {
    TransferFixture fx;

public:
    CenaTransferencia() {
        fx.carregar(
            {{123, QStringLiteral("Não")}, {124, QStringLiteral("Não")}, {125, QStringLiteral("Não")}});
    }
    OperadorFixture& f() override { return fx; }
    AcompanhamentoLeituras& acompanhamento() override { return fx.dados.transferencia.acompanhamento; }
    void abrir() override {
        auto tela = std::make_unique<TelaTransferencia>(fx.dados.transferencia);
        QLineEdit* caixa = filho<QLineEdit>(*tela, "edtEtiqueta");
        mostrarTela(std::move(tela), caixa);
    }
    QLineEdit* caixa() override { return filho<QLineEdit>(tela(), "edtEtiqueta"); }
    QString a() const override { return QStringLiteral("123"); }
    QString b() const override { return QStringLiteral("124"); }
    QString pedido(const QString& etiqueta) const override {
        return TransferFixture::pedido(etiqueta, etiqueta.toInt());
    }
    QByteArray aceita(const QString& etiqueta) const override {
        return TransferFixture::veredito(QStringLiteral("OK"), etiqueta);
    }
    QByteArray recusa(const QString& etiqueta) const override {
        return TransferFixture::veredito(QStringLiteral("ERRO"), etiqueta);
    }
    QStringList vistoAceita(const QString& etiqueta) const override {
        return {QStringLiteral("Etiqueta %1: m").arg(etiqueta)}; // the server's own words
    }
    QStringList vistoRecusa(const QString& etiqueta) const override {
        return {QStringLiteral("Etiqueta %1: m").arg(etiqueta)};
    }
    QString recusavelNoColetor() override { return QStringLiteral("999"); }
    QStringList vistoNoColetor() const override {
        return {QStringLiteral("Etiqueta: 999 não pertence a essa transferência!")};
    }
    bool guarda() const override { return false; }
};

std::unique_ptr<Cena> criarCena(TelaDeLeitura tela) {
    switch (tela) {
    case TelaDeLeitura::Itens:
        return std::make_unique<CenaItens>();
    case TelaDeLeitura::Palete:
        return std::make_unique<CenaPalete>();
    case TelaDeLeitura::Devolucao:
        return std::make_unique<CenaVeredito>(Fluxo::Devolucao);
    case TelaDeLeitura::Tunnel:
        return std::make_unique<CenaVeredito>(Fluxo::Tunnel);
    case TelaDeLeitura::Transferencia:
        return std::make_unique<CenaTransferencia>();
    }
    return nullptr;
}

using Dito = QPair<QString, Desfecho>; // a label, and the outcome it was told

} // namespace

Q_DECLARE_METATYPE(TelaDeLeitura)
Q_DECLARE_METATYPE(Situacao)

class TstDesfechos : public QObject {
    Q_OBJECT

    std::unique_ptr<Cena> cena;

    // Every outcome told so far, in order.
    static QList<Dito> ditos(const QSignalSpy& informados) {
        QList<Dito> lista;
        for (const QList<QVariant>& informado : informados)
            lista << Dito(informado.at(0).toString(), informado.at(1).value<Desfecho>());
        return lista;
    }

private slots:
    void initTestCase() { usarAparenciaDoPrograma(); }
    void cleanup() {
        if (cena)
            cena->fechar();
        QTRY_COMPARE(platform::liveWorkerCount(), 0);
        cena.reset();
    }

    void umDesfechoPorLeitura_data() {
        QTest::addColumn<TelaDeLeitura>("tela");
        QTest::addColumn<Situacao>("situacao");
        const std::pair<TelaDeLeitura, const char*> telas[] = {
            {TelaDeLeitura::Itens, "itens do pedido"},       {TelaDeLeitura::Palete, "montar palete"},
            {TelaDeLeitura::Devolucao, "devolução"},         {TelaDeLeitura::Tunnel, "entrada no tunnel"},
            {TelaDeLeitura::Transferencia, "transferência"},
        };
        const std::pair<Situacao, const char*> situacoes[] = {
            {Situacao::Aceita, "aceita"},
            {Situacao::RecusadaPeloServidor, "recusada pelo servidor"},
            {Situacao::RecusadaNoColetor, "recusada no coletor"},
            {Situacao::Repetida, "repetida"},
            {Situacao::CaixaAberta, "lida com uma caixa aberta"},
            {Situacao::RespostaAtrasada, "resposta atrasada"},
            {Situacao::TelaFechada, "tela fechada antes da resposta"},
        };
        for (const auto& [tela, nomeTela] : telas)
            for (const auto& [situacao, nomeSituacao] : situacoes)
                QTest::addRow("%s: %s", nomeTela, nomeSituacao) << tela << situacao;
    }

    void umDesfechoPorLeitura() {
        QFETCH(TelaDeLeitura, tela);
        QFETCH(Situacao, situacao);
        cena = criarCena(tela);
        testsupport::FakeServer& servidor = cena->f().servidor;
        testsupport::SoundRecorder sons;
        QSignalSpy informados(&cena->acompanhamento(), &AcompanhamentoLeituras::informado);
        cena->abrir();
        const QString a = cena->a();
        const QString b = cena->b();

        QList<Dito> esperados;
        QList<Sound> ouvidos;
        QStringList vistos;
        int pedidos = 1;
        switch (situacao) {
        case Situacao::Aceita:
            servidor.reply(cena->pedido(a), 200, cena->aceita(a));
            ler(cena->caixa(), a);
            esperados = {{a, Desfecho::Aceita}};
            ouvidos = {Sound::Accepted};
            vistos = cena->vistoAceita(a);
            break;
        case Situacao::RecusadaPeloServidor:
            servidor.reply(cena->pedido(a), 200, cena->recusa(a));
            ler(cena->caixa(), a);
            esperados = {{a, Desfecho::Recusada}};
            ouvidos = {Sound::Refused};
            vistos = cena->vistoRecusa(a);
            break;
        case Situacao::RecusadaNoColetor: {
            const QString leitura = cena->recusavelNoColetor();
            if (leitura.isEmpty())
                QSKIP("this screen refuses no read itself: every read goes to the server");
            ler(cena->caixa(), leitura);
            esperados = {{QString(), Desfecho::Recusada}};
            ouvidos = {Sound::Refused};
            vistos = cena->vistoNoColetor();
            pedidos = 0;
            break;
        }
        case Situacao::Repetida: {
            // The first read's reply waits until the second read has been dealt with.
            testsupport::ReplyGate primeira = servidor.holdReply(cena->pedido(a), 200, cena->aceita(a));
            servidor.reply(cena->pedido(a), 200, cena->aceita(a));
            ler(cena->caixa(), a);
            QTRY_VERIFY(primeira.arrived());
            ler(cena->caixa(), a);
            if (cena->guarda()) {
                QCOMPARE(ditos(informados), (QList<Dito>{{a, Desfecho::Repetida}}));
                QCOMPARE(sons.played(), QList<Sound>{Sound::Repeated});
                QCOMPARE(cena->visto(), QStringList{QStringLiteral("Leitura repetida: ") + a});
                esperados = {{a, Desfecho::Repetida}, {a, Desfecho::Aceita}};
                ouvidos = {Sound::Repeated, Sound::Accepted};
            } else {
                QTRY_COMPARE(ditos(informados), (QList<Dito>{{a, Desfecho::Aceita}}));
                esperados = {{a, Desfecho::Aceita}, {a, Desfecho::Aceita}};
                ouvidos = {Sound::Accepted, Sound::Accepted};
                pedidos = 2;
            }
            primeira.release();
            vistos = cena->vistoAceita(a);
            break;
        }
        case Situacao::CaixaAberta: {
            // A box of the program's own, such as a lookup's failure, is open when the scanner reads: the
            // read waits for the box, and the operator's Enter answers the box only.
            servidor.reply(cena->pedido(a), 200, cena->aceita(a));
            platform::MessageBoxDialogs caixas;
            platform::installDialogs(&caixas);
            testsupport::StampedKeys teclado;
            int pedidosComACaixa = -1;
            const auto caixa = testsupport::whenModal<QMessageBox>([&](QMessageBox* aberta) {
                const int fim = teclado.scan(aberta, a, 0);
                pedidosComACaixa = servidor.requestCount();
                QVERIFY(aberta->isVisible());
                teclado.personsEnter(aberta, fim + 1500);
            });
            platform::showMessage(QStringLiteral("Não foi possivel buscar palete. Verifique Wireless."));
            platform::installDialogs(&cena->f().dialogos);
            QVERIFY(caixa->acted());
            QCOMPARE(pedidosComACaixa, 0);
            esperados = {{a, Desfecho::Aceita}};
            ouvidos = {Sound::Accepted};
            vistos = cena->vistoAceita(a);
            break;
        }
        case Situacao::RespostaAtrasada: {
            testsupport::ReplyGate atrasada = servidor.holdReply(cena->pedido(a), 200, cena->aceita(a));
            servidor.reply(cena->pedido(b), 200, cena->aceita(b));
            ler(cena->caixa(), a);
            QTRY_VERIFY(atrasada.arrived());
            ler(cena->caixa(), b);
            QTRY_COMPARE(ditos(informados), (QList<Dito>{{b, Desfecho::Aceita}}));
            QCOMPARE(cena->visto(), cena->vistoAceita(b));
            atrasada.release();
            esperados = {{b, Desfecho::Aceita}, {a, Desfecho::Aceita}};
            ouvidos = {Sound::Accepted, Sound::Accepted};
            vistos = cena->vistoAceita(a);
            pedidos = 2;
            break;
        }
        case Situacao::TelaFechada: {
            // Heard, though nothing is left to show it.
            testsupport::ReplyGate resposta = servidor.holdReply(cena->pedido(a), 200, cena->aceita(a));
            ler(cena->caixa(), a);
            QTRY_VERIFY(resposta.arrived());
            cena->fechar();
            resposta.release();
            esperados = {{a, Desfecho::Aceita}};
            ouvidos = {Sound::Accepted};
            break;
        }
        }

        QTRY_COMPARE(ditos(informados), esperados);
        QTRY_COMPARE(cena->acompanhamento().pendentes(), 0);
        QCOMPARE(sons.played(), ouvidos);
        if (situacao != Situacao::TelaFechada)
            QCOMPARE(cena->visto(), vistos);
        QCOMPARE(servidor.requestCount(), pedidos);
        QCOMPARE(cena->f().dialogos.count(), 0);
    }
};

QTEST_MAIN(TstDesfechos)
#include "tst_desfechos.moc"
