#include "filaleituras.h"

#include "config.h"
#include "dialogs.h"
#include "envioleitura.h"
#include "metodosservidor.h"
#include "processaetiqueta.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace {

TFilaLeituras* instalada = nullptr;

QList<platform::FieldDef> colunas() {
    using platform::FieldType;
    return {{QStringLiteral("Numero"), FieldType::Integer},
            {QStringLiteral("Fluxo"), FieldType::Text, 40},
            {QStringLiteral("Etiqueta"), FieldType::Text, 100},
            {QStringLiteral("Estado"), FieldType::Text, 20},
            {QStringLiteral("Mensagem"), FieldType::Text, 1000}};
}

// A read left in the journal by an earlier run: its screen is gone, so the server's verdict is only told.
class TLeituraRetomada : public TProcessaEtiqueta {
public:
    TLeituraRetomada(TAcompanhamentoLeituras& acompanhamento, const TRegistroLeitura& registro)
        : TProcessaEtiqueta(acompanhamento, registro.Etiqueta)
        , m_pedido(registro.Pedido) {}

    PedidoServidor PedidoAoServidor() const override { return m_pedido; }

protected:
    QString MensagemDeFalha() const override {
        return QStringLiteral("Não foi possivel enviar a leitura guardada.");
    }
    void ProcessaRetorno() override {
        const Servidor::Veredito veredito = Servidor::VereditoDaLeitura(m_pedido, *Resposta);
        const QString padrao = veredito.aceita ? QStringLiteral("aceita.") : QStringLiteral("recusada.");
        Informa(veredito.aceita ? Desfecho::Aceita : Desfecho::Recusada,
                veredito.mensagem.isEmpty() ? padrao : veredito.mensagem);
    }
    void MostraErro() override {}

private:
    const PedidoServidor m_pedido;
};

} // namespace

QString TextoDoEstado(TFilaLeituras::Estado estado) {
    switch (estado) {
    case TFilaLeituras::Estado::Aguardando:
        return QStringLiteral("aguardando");
    case TFilaLeituras::Estado::Enviada:
        return QStringLiteral("enviada");
    case TFilaLeituras::Estado::Aceita:
        return QStringLiteral("aceita");
    case TFilaLeituras::Estado::Recusada:
        return QStringLiteral("recusada");
    case TFilaLeituras::Estado::Falhou:
        return QStringLiteral("falhou");
    }
    return {};
}

TFilaLeituras::TFilaLeituras(const QString& diario, QObject* parent)
    : QObject(parent)
    , cdsLeituras(QStringLiteral("cdsLeituras"), colunas())
    , m_diario(diario.isEmpty() ? nullptr : std::make_unique<TDiarioLeituras>(diario)) {
    cdsLeituras.open();
    cdsLeituras.setIndexFieldNames(QStringLiteral("Numero"));
    m_novaTentativa.setSingleShot(true);
    connect(&m_novaTentativa, &QTimer::timeout, this, &TFilaLeituras::tentaDeNovo);
    if (m_diario) {
        connect(m_diario.get(), &TDiarioLeituras::gravadas, this, &TFilaLeituras::gravadas);
        connect(m_diario.get(), &TDiarioLeituras::falhou, this, &TFilaLeituras::diarioFalhou);
        connect(m_diario.get(), &TDiarioLeituras::encontradas, this, &TFilaLeituras::encontradas);
    }
}

TFilaLeituras::~TFilaLeituras() {
    if (instalada == this)
        instalada = nullptr;
}

void TFilaLeituras::Instala(TFilaLeituras* fila) {
    instalada = fila;
}

TFilaLeituras* TFilaLeituras::Instalada() {
    return instalada;
}

QString TFilaLeituras::DiarioPadrao() {
    return QFileInfo(CaminhoConfig()).dir().filePath(QStringLiteral("leituras.diario"));
}

int TFilaLeituras::Aguardando() const {
    return int(m_itens.size());
}

QString TFilaLeituras::AvisoDoDiario() const {
    if (!m_diario || m_diario->Falha().isEmpty())
        return {};
    return QStringLiteral("Não foi possível gravar as leituras pendentes: ") + m_diario->Falha();
}

bool TFilaLeituras::ligada() const {
    try {
        return LerConfig(Config::FilaDeLeituras).trimmed().compare(QLatin1String("N"), Qt::CaseInsensitive) !=
               0;
    } catch (const std::exception&) {
        return true; // unreadable settings are told elsewhere; keeping the read loses nothing
    }
}

void TFilaLeituras::Recebe(std::unique_ptr<TProcessaEtiqueta> leitura) {
    if (!ligada()) {
        TProcessaEtiqueta::EnviaUmaVez(std::move(leitura));
        return;
    }
    Item item;
    item.registro.Numero = m_proximo++;
    item.registro.Quando = QDateTime::currentDateTimeUtc();
    item.registro.Usuario = m_usuario;
    item.registro.Pedido = leitura->PedidoAoServidor();
    // The branch the request goes to, whatever the setting says by the time it is sent again.
    item.registro.Filial = Servidor::FilialDoPedido(item.registro.Pedido);
    item.registro.Etiqueta = leitura->Etiqueta();
    item.leitura = std::move(leitura);
    if (m_diario) {
        item.bilhete = m_diario->Acrescenta(item.registro);
        m_naoGravadas.emplace(item.bilhete, item.registro.Numero);
    }
    ++m_itensNaoGravados;
    Item& novo = m_itens.emplace(item.registro.Numero, std::move(item)).first->second;
    if (m_semConexao || m_guardadas > 0)
        guarda(novo);
    else
        envia(novo);
    emit mudou();
}

void TFilaLeituras::Retoma(const QString& usuario) {
    m_usuario = usuario;
    // Once per operator and run: the reads found are held here from then on.
    if (m_diario && !m_retomados.contains(usuario)) {
        m_retomados.insert(usuario);
        m_diario->Procura(usuario);
    }
}

void TFilaLeituras::encontradas(const QString& usuario, bool lido, const QList<TRegistroLeitura>& leituras) {
    if (!lido) {
        m_retomados.remove(usuario); // looked for again at the next login
        return;
    }
    for (const TRegistroLeitura& registro : leituras) {
        if (m_itens.count(registro.Numero) > 0)
            continue;
        Item item;
        item.registro = registro;
        item.gravada = true;
        item.leitura = std::make_unique<TLeituraRetomada>(Acompanhamento, registro);
        guarda(m_itens.emplace(registro.Numero, std::move(item)).first->second);
    }
    despacha();
    emit mudou();
}

void TFilaLeituras::gravadas(qint64 ateBilhete) {
    while (!m_naoGravadas.empty() && m_naoGravadas.begin()->first <= ateBilhete) {
        const auto it = m_itens.find(m_naoGravadas.begin()->second);
        m_naoGravadas.erase(m_naoGravadas.begin());
        if (it == m_itens.end())
            continue;
        Item& item = it->second;
        if (item.gravada)
            continue;
        item.gravada = true;
        --m_itensNaoGravados;
        if (item.guardada)
            item.leitura->Acompanhamento().GuardadaGravada();
    }
    emit mudou();
}

void TFilaLeituras::diarioFalhou() {
    emit mudou();
    platform::showWarning(AvisoDoDiario());
}

bool TFilaLeituras::PodeDescartar(qint64 numero) const {
    const auto it = m_itens.find(numero);
    return it != m_itens.end() && it->second.estado == Estado::Aguardando;
}

bool TFilaLeituras::Descarta(qint64 numero) {
    if (!PodeDescartar(numero))
        return false;
    const auto it = m_itens.find(numero);
    Item& item = it->second;
    libera(item);
    item.leitura->Descartada();
    if (m_diario)
        m_diario->Conclui(numero);
    {
        const platform::KeepCurrentRecord escolhida(cdsLeituras, QStringLiteral("Numero"));
        if (cdsLeituras.locate(QStringLiteral("Numero"), {numero}))
            cdsLeituras.remove();
    }
    esquece(it);
    despacha();
    emit mudou();
    return true;
}

void TFilaLeituras::retem(Item& item) {
    if (item.guardada)
        return;
    item.guardada = true;
    ++m_guardadas;
    item.leitura->Acompanhamento().LeituraGuardada(item.gravada);
}

void TFilaLeituras::libera(Item& item) {
    if (!item.guardada)
        return;
    item.guardada = false;
    --m_guardadas;
    item.leitura->Acompanhamento().LeituraLiberada(item.gravada);
}

void TFilaLeituras::esquece(Itens::iterator it) {
    if (!it->second.gravada)
        --m_itensNaoGravados;
    m_itens.erase(it);
}

void TFilaLeituras::guarda(Item& item) {
    item.estado = Estado::Aguardando;
    retem(item);
    mostra(item);
}

void TFilaLeituras::envia(Item& item) {
    // A read tried while the server is out of reach stays kept until the server answers it.
    if (item.registro.Numero != m_sonda)
        libera(item);
    item.estado = Estado::Enviada;
    ++m_enviadas;
    mostra(item);
    const QPointer<TFilaLeituras> fila(this);
    const qint64 numero = item.registro.Numero;
    auto aoResponder = [fila, numero](RespostaServidor&& resposta) {
        if (fila)
            fila->respondida(numero, std::move(resposta));
    };
    // A read goes out only once its line is on the disk (or the journal cannot be written), so that one the
    // server may have taken is never lost from the journal; the sender waits for that, not the GUI thread.
    TEnvioLeitura::AntesDeEnviar antes;
    if (m_diario && !item.gravada)
        antes = [espera = m_diario->EsperaPor(item.bilhete)] { espera(); };
    (new TEnvioLeitura(item.registro.Pedido, aoResponder, antes))->start();
}

void TFilaLeituras::respondida(qint64 numero, RespostaServidor&& resposta) {
    --m_enviadas;
    const auto it = m_itens.find(numero);
    if (it == m_itens.end())
        return;
    Item& item = it->second;
    const bool sonda = numero == m_sonda;
    if (sonda)
        m_sonda = 0;
    if (resposta.falha() == RespostaServidor::Falha::Conexao && ligada())
        perdeuConexao(item, sonda);
    else
        conclui(it, std::move(resposta));
    despacha();
    emit mudou();
}

void TFilaLeituras::perdeuConexao(Item& item, bool sonda) {
    guarda(item);
    if (!m_semConexao) {
        m_semConexao = true;
        m_pausaMs = PausaInicialMs;
        // One sound for the whole drop, not one per read.
        item.leitura->Acompanhamento().Informa(
            TAcompanhamentoLeituras::Desfecho::Falhou,
            AvisoDoDiario().isEmpty()
                ? QStringLiteral(
                      "Sem conexão com o servidor. As leituras ficam guardadas e serão enviadas quando ele "
                      "responder. Verifique Wireless.")
                : QStringLiteral(
                      "Sem conexão com o servidor. As leituras esperam na memória, sem gravar, e serão "
                      "enviadas quando ele responder. Verifique Wireless."));
    } else if (sonda) {
        m_pausaMs = std::min(m_pausaMs * 2, PausaMaximaMs);
    }
    if (!m_novaTentativa.isActive() && m_sonda == 0)
        m_novaTentativa.start(m_pausaMs);
}

void TFilaLeituras::tentaDeNovo() {
    const auto it =
        std::find_if(m_itens.begin(), m_itens.end(), [](const auto& par) { return par.second.guardada; });
    if (it == m_itens.end())
        return;
    m_sonda = it->first;
    envia(it->second);
    emit mudou();
}

void TFilaLeituras::conclui(std::map<qint64, Item>::iterator it, RespostaServidor&& resposta) {
    if (m_semConexao) {
        m_semConexao = false;
        m_novaTentativa.stop();
    }
    Item& item = it->second;
    libera(item);
    item.leitura->Conclui(std::move(resposta));
    switch (item.leitura->DesfechoInformado()) {
    case TAcompanhamentoLeituras::Desfecho::Aceita:
    case TAcompanhamentoLeituras::Desfecho::Nenhum:
        item.estado = Estado::Aceita;
        break;
    case TAcompanhamentoLeituras::Desfecho::Recusada:
        item.estado = Estado::Recusada;
        break;
    case TAcompanhamentoLeituras::Desfecho::Falhou:
        item.estado = Estado::Falhou;
        break;
    }
    mostra(item, item.leitura->MensagemInformada());
    if (m_diario)
        m_diario->Conclui(item.registro.Numero);
    m_concluidas.push_back(item.registro.Numero);
    esquece(it);
    esqueceAntigas();
}

void TFilaLeituras::despacha() {
    // Kept reads go out one at a time, so that the server sees them in reading order.
    if (m_semConexao || m_enviadas > 0 || m_guardadas == 0)
        return;
    const auto it =
        std::find_if(m_itens.begin(), m_itens.end(), [](const auto& par) { return par.second.guardada; });
    if (it != m_itens.end())
        envia(it->second);
}

void TFilaLeituras::mostra(const Item& item, const QString& mensagem) {
    const platform::KeepCurrentRecord escolhida(cdsLeituras, QStringLiteral("Numero"));
    if (!cdsLeituras.locate(QStringLiteral("Numero"), {item.registro.Numero})) {
        cdsLeituras.append();
        cdsLeituras.fieldByName(QStringLiteral("Numero")).setAsInteger(qint32(item.registro.Numero));
        cdsLeituras.fieldByName(QStringLiteral("Fluxo"))
            .setAsString(Servidor::FluxoDoPedido(item.registro.Pedido));
        cdsLeituras.fieldByName(QStringLiteral("Etiqueta")).setAsString(item.registro.Etiqueta);
    } else {
        cdsLeituras.edit();
    }
    cdsLeituras.fieldByName(QStringLiteral("Estado")).setAsString(TextoDoEstado(item.estado));
    cdsLeituras.fieldByName(QStringLiteral("Mensagem")).setAsString(mensagem);
    cdsLeituras.post();
}

void TFilaLeituras::esqueceAntigas() {
    const platform::KeepCurrentRecord escolhida(cdsLeituras, QStringLiteral("Numero"));
    while (m_concluidas.size() > std::size_t(MaximoConcluidas)) {
        if (cdsLeituras.locate(QStringLiteral("Numero"), {m_concluidas.front()}))
            cdsLeituras.remove();
        m_concluidas.pop_front();
    }
}
