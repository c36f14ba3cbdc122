/*
 * Drives the five flows behind one interface: preparar loads a flow's data or opens its screen,
 * ler sends or types one label, and acompanhamento gives the tracking where its outcome is told.
 * Load and pallet reads go straight to the data calls, while transfer, returns and tunnel type
 * into a real screen through a shared template. preparar has to succeed before ler is called. The
 * flows hold references into the collector's data, which must outlive them.
 */
#include "fluxosoak.h"

#include "dadosdocoletor.h"
#include "digitacao.h"
#include "leituracarga.h"
#include "leiturapalete.h"
#include "metodosservidor.h"
#include "teladevolucoes.h"
#include "telaentradatunnel.h"
#include "telatransferencia.h"

#include <QLineEdit>

#include <stdexcept>

namespace soak {

namespace {

constexpr qint32 Filial = 1;

// The reference returned is taken from the reply, so callers keep the reply in a named local until
// its data is loaded. A reply that tests false becomes an exception naming the call and the
// detail.
const platform::JsonReply& respostaOuErro(const RespostaServidor& resposta, const char* oQue) {
    if (!resposta)
        throw std::runtime_error(std::string(oQue) + ": " + resposta.detalhe().toStdString());
    return *resposta;
}

QLineEdit& caixaDe(QWidget& tela, const char* nome) {
    // findChild searches the whole widget tree by object name and gives null when no QLineEdit has
    // it, for example after a rename in the screen.
    auto* caixa = tela.findChild<QLineEdit*>(QLatin1String(nome));
    if (!caixa)
        throw std::runtime_error(std::string("no scan box ") + nome);
    return *caixa;
}

// The items screen's order is chosen by the order screen: the soak chooses it through the same data
// calls, and sends each box as the items screen does.
class FluxoCarga : public FluxoDoSoak {
public:
    explicit FluxoCarga(DadosCarga& dados)
        : m_dados(dados) {}
    const char* nome() const override { return "load"; }
    void preparar() override {
        const auto resposta =
            Servidor::buscarCarga(QStringLiteral("01"), QString::number(Rotulos::Carga), Rotulos::Operador);
        m_dados.carregaCarga(respostaOuErro(resposta, "BuscarCarga"));
    }
    QString etiqueta(int i) const override { return Rotulos::carga(i); }
    void ler(int i) override {
        // Opens an order only when the label belongs to another one: labels 0 to 9 give 50010001,
        // label 10 gives 50010002. m_pedido starts at 0, which no label yields, so the first read
        // opens its order.
        if (m_pedido != Rotulos::pedido(i)) {
            m_pedido = Rotulos::pedido(i);
            if (!m_dados.abrePedido(m_pedido))
                throw std::runtime_error("order " + std::to_string(m_pedido) + " not in the load");
        }
        enviaEtiquetaCarga(m_dados, RequisicaoCarga::Carregar, Filial, etiqueta(i));
    }
    AcompanhamentoLeituras& acompanhamento() override { return m_dados.acompanhamento; }

private:
    DadosCarga& m_dados;
    qint32 m_pedido = 0;
};

// Boxes onto one open pallet, as the pallet screen sends them.
class FluxoPalete : public FluxoDoSoak {
public:
    explicit FluxoPalete(DadosPaletes& dados)
        : m_dados(dados) {}
    const char* nome() const override { return "pallet"; }
    void preparar() override {
        if (!m_dados.getPaleteBySSCC(QString::number(Rotulos::Palete), QStringLiteral("P")))
            throw std::runtime_error("pallet not found");
    }
    QString etiqueta(int i) const override { return Rotulos::palete(i); }
    void ler(int i) override { insereEtiquetaPalete(m_dados, Filial, etiqueta(i)); }
    AcompanhamentoLeituras& acompanhamento() override { return m_dados.acompanhamento; }

private:
    DadosPaletes& m_dados;
};

// A flow read through its real screen's scan box.
template <typename Tela, typename Dados> class FluxoNaTela : public FluxoDoSoak {
public:
    FluxoNaTela(Dados& dados, const char* nomeDaCaixa)
        : m_dados(dados)
        , m_nomeDaCaixa(nomeDaCaixa) {}
    void preparar() override {
        m_tela = std::make_unique<Tela>(m_dados);
        m_tela->show();
        // Points at a child of m_tela, so it is valid only while that screen lives; ler
        // dereferences it without a check.
        m_caixa = &caixaDe(*m_tela, m_nomeDaCaixa);
    }
    void ler(int i) override { bench::digitarEtiqueta(*m_caixa, etiqueta(i)); }
    AcompanhamentoLeituras& acompanhamento() override { return m_dados.acompanhamento; }

protected:
    Dados& m_dados;
    std::unique_ptr<Tela> m_tela;

private:
    const char* m_nomeDaCaixa;
    QLineEdit* m_caixa = nullptr;
};

class FluxoTransferencia : public FluxoNaTela<TelaTransferencia, DadosTransferencia> {
public:
    explicit FluxoTransferencia(DadosTransferencia& dados)
        : FluxoNaTela(dados, "edtEtiqueta") {}
    const char* nome() const override { return "transfer"; }
    void preparar() override {
        const auto resposta = Servidor::buscarTransferencia(
            QStringLiteral("01"), QString::number(Rotulos::Transferencia), Rotulos::Operador);
        m_dados.carregaTransferencia(respostaOuErro(resposta, "BuscarTransferencia"));
        // Comes last so that the screen is built over a transfer already loaded.
        FluxoNaTela::preparar();
    }
    QString etiqueta(int i) const override { return Rotulos::transferencia(i); }
};

class FluxoDevolucao : public FluxoNaTela<TelaDevolucoes, DadosDevolucao> {
public:
    explicit FluxoDevolucao(DadosDevolucao& dados)
        : FluxoNaTela(dados, "edtEtiqueta") {}
    const char* nome() const override { return "returns"; }
    void preparar() override {
        // Comes first here: m_tela is null until the base creates the screen that holds
        // edtDocumento.
        FluxoNaTela::preparar();
        caixaDe(*m_tela, "edtDocumento").setText(Rotulos::Documento);
    }
    QString etiqueta(int i) const override { return Rotulos::devolucao(i); }
};

class FluxoTunel : public FluxoNaTela<TelaEntradaTunnel, DadosDevolucao> {
public:
    explicit FluxoTunel(DadosDevolucao& dados)
        : FluxoNaTela(dados, "edtEtiqueta") {}
    const char* nome() const override { return "tunnel"; }
    QString etiqueta(int i) const override { return Rotulos::tunel(i); }
};

} // namespace

std::vector<std::unique_ptr<FluxoDoSoak>> criarFluxosDoSoak(DadosDoColetor& dados) {
    std::vector<std::unique_ptr<FluxoDoSoak>> fluxos;
    // Order and number matter: the soak picks flow n % 5 for read n.
    fluxos.push_back(std::make_unique<FluxoCarga>(dados.carga));
    fluxos.push_back(std::make_unique<FluxoPalete>(dados.paletes));
    fluxos.push_back(std::make_unique<FluxoTransferencia>(dados.transferencia));
    fluxos.push_back(std::make_unique<FluxoDevolucao>(dados.devolucao));
    // Shares the returns flow's data and therefore its tracking, which the outcome count must
    // listen to only once.
    fluxos.push_back(std::make_unique<FluxoTunel>(dados.devolucao));
    return fluxos;
}

} // namespace soak
