#include "filaleituras.h"

#include "config.h"
#include "envioleitura.h"
#include "metodosservidor.h"
#include "processaetiqueta.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace {

TFilaLeituras* instalada = nullptr;

QList<platform::FieldDef> colunas()
{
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
        , m_pedido(registro.Pedido)
    {
    }

    PedidoServidor PedidoAoServidor() const override { return m_pedido; }

protected:
    QString MensagemDeFalha() const override { return QStringLiteral("Não foi possivel enviar a leitura guardada."); }
    void ProcessaRetorno() override
    {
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

QString TextoDoEstado(TFilaLeituras::Estado estado)
{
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
    , m_diario(diario.isEmpty() ? nullptr : std::make_shared<TDiarioLeituras>(diario))
{
    cdsLeituras.open();
    cdsLeituras.setIndexFieldNames(QStringLiteral("Numero"));
    m_novaTentativa.setSingleShot(true);
    connect(&m_novaTentativa, &QTimer::timeout, this, &TFilaLeituras::tentaDeNovo);
}

TFilaLeituras::~TFilaLeituras()
{
    if (instalada == this)
        instalada = nullptr;
}

void TFilaLeituras::Instala(TFilaLeituras* fila)
{
    instalada = fila;
}

TFilaLeituras* TFilaLeituras::Instalada()
{
    return instalada;
}

QString TFilaLeituras::DiarioPadrao()
{
    return QFileInfo(CaminhoConfig()).dir().filePath(QStringLiteral("leituras.diario"));
}

int TFilaLeituras::Aguardando() const
{
    return int(m_itens.size());
}

bool TFilaLeituras::ligada() const
{
    try {
        return LerConfig(Config::FilaDeLeituras).trimmed().compare(QLatin1String("N"), Qt::CaseInsensitive) != 0;
    } catch (const std::exception&) {
        return true; // unreadable settings are told elsewhere; keeping the read loses nothing
    }
}

void TFilaLeituras::abreDiario()
{
    if (!m_diario || m_diarioAberto)
        return;
    m_diarioAberto = true;
    m_doDiario = m_diario->Abre();
    m_proximo = std::max(m_proximo, m_diario->ProximoNumero());
}

void TFilaLeituras::Recebe(std::unique_ptr<TProcessaEtiqueta> leitura)
{
    if (!ligada()) {
        TProcessaEtiqueta::EnviaUmaVez(std::move(leitura));
        return;
    }
    abreDiario();
    Item item;
    item.registro.Numero = m_proximo++;
    item.registro.Quando = QDateTime::currentDateTimeUtc();
    item.registro.Usuario = m_usuario;
    item.registro.Filial = m_filial;
    item.registro.Etiqueta = leitura->Etiqueta();
    item.registro.Pedido = leitura->PedidoAoServidor();
    item.leitura = std::move(leitura);
    if (m_diario)
        m_diario->Acrescenta(item.registro);
    Item& novo = m_itens.emplace(item.registro.Numero, std::move(item)).first->second;
    if (m_semConexao || m_guardadas > 0)
        guarda(novo);
    else
        envia(novo);
    emit mudou();
}

void TFilaLeituras::Retoma(const QString& usuario, const QString& filial)
{
    m_usuario = usuario;
    m_filial = filial;
    abreDiario();
    for (auto it = m_doDiario.begin(); it != m_doDiario.end();) {
        if (it->Usuario != usuario || it->Filial != filial) {
            ++it;
            continue;
        }
        Item item;
        item.registro = *it;
        item.leitura = std::make_unique<TLeituraRetomada>(Acompanhamento, *it);
        Item& retomado = m_itens.emplace(it->Numero, std::move(item)).first->second;
        guarda(retomado);
        it = m_doDiario.erase(it);
    }
    despacha();
    emit mudou();
}

bool TFilaLeituras::PodeDescartar(qint64 numero) const
{
    const auto it = m_itens.find(numero);
    return it != m_itens.end() && it->second.estado == Estado::Aguardando;
}

bool TFilaLeituras::Descarta(qint64 numero)
{
    if (!PodeDescartar(numero))
        return false;
    const auto it = m_itens.find(numero);
    Item& item = it->second;
    TAcompanhamentoLeituras& acompanhamento = item.leitura->Acompanhamento();
    if (item.guardada) {
        item.guardada = false;
        --m_guardadas;
        acompanhamento.LeituraLiberada();
    }
    item.leitura->Descartada();
    if (m_diario)
        m_diario->Conclui(numero);
    {
        const platform::KeepCurrentRecord escolhida(cdsLeituras, QStringLiteral("Numero"));
        if (cdsLeituras.locate(QStringLiteral("Numero"), {numero}))
            cdsLeituras.remove();
    }
    m_itens.erase(it);
    despacha();
    emit mudou();
    return true;
}

void TFilaLeituras::guarda(Item& item)
{
    item.estado = Estado::Aguardando;
    if (!item.guardada) {
        item.guardada = true;
        ++m_guardadas;
        item.leitura->Acompanhamento().LeituraGuardada();
    }
    mostra(item);
}

void TFilaLeituras::envia(Item& item)
{
    // A read tried while the server is out of reach stays kept until the server answers it.
    if (item.guardada && item.registro.Numero != m_sonda) {
        item.guardada = false;
        --m_guardadas;
        item.leitura->Acompanhamento().LeituraLiberada();
    }
    item.estado = Estado::Enviada;
    ++m_enviadas;
    mostra(item);
    const QPointer<TFilaLeituras> fila(this);
    const qint64 numero = item.registro.Numero;
    auto aoResponder = [fila, numero](RespostaServidor&& resposta) {
        if (fila)
            fila->respondida(numero, std::move(resposta));
    };
    TEnvioLeitura::AntesDeEnviar antes;
    if (const std::shared_ptr<TDiarioLeituras> diario = m_diario)
        antes = [diario] { diario->Sincroniza(); };
    (new TEnvioLeitura(item.registro.Pedido, aoResponder, antes))->start();
}

void TFilaLeituras::respondida(qint64 numero, RespostaServidor&& resposta)
{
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

void TFilaLeituras::perdeuConexao(Item& item, bool sonda)
{
    guarda(item);
    if (!m_semConexao) {
        m_semConexao = true;
        m_pausaMs = PausaInicialMs;
        // One sound for the whole drop, not one per read.
        item.leitura->Acompanhamento().Informa(
            TAcompanhamentoLeituras::Desfecho::Falhou,
            QStringLiteral("Sem conexão com o servidor. As leituras ficam guardadas e serão enviadas quando ele "
                           "responder. Verifique Wireless."));
    } else if (sonda) {
        m_pausaMs = std::min(m_pausaMs * 2, PausaMaximaMs);
    }
    if (!m_novaTentativa.isActive() && m_sonda == 0)
        m_novaTentativa.start(m_pausaMs);
}

void TFilaLeituras::tentaDeNovo()
{
    const auto it = std::find_if(m_itens.begin(), m_itens.end(), [](const auto& par) { return par.second.guardada; });
    if (it == m_itens.end())
        return;
    m_sonda = it->first;
    envia(it->second);
    emit mudou();
}

void TFilaLeituras::conclui(std::map<qint64, Item>::iterator it, RespostaServidor&& resposta)
{
    if (m_semConexao) {
        m_semConexao = false;
        m_novaTentativa.stop();
    }
    Item& item = it->second;
    if (item.guardada) {
        item.guardada = false;
        --m_guardadas;
        item.leitura->Acompanhamento().LeituraLiberada();
    }
    item.leitura->Conclui(std::move(resposta));
    switch (item.leitura->DesfechoInformado()) {
    case TAcompanhamentoLeituras::Desfecho::Aceita:
    case TAcompanhamentoLeituras::Desfecho::Nenhum:
    case TAcompanhamentoLeituras::Desfecho::Repetida: // told on the screen; a read sent is never one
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
    m_itens.erase(it);
    esqueceAntigas();
    compactaSePreciso();
}

void TFilaLeituras::despacha()
{
    // Kept reads go out one at a time, so that the server sees them in reading order.
    if (m_semConexao || m_enviadas > 0 || m_guardadas == 0)
        return;
    const auto it = std::find_if(m_itens.begin(), m_itens.end(), [](const auto& par) { return par.second.guardada; });
    if (it != m_itens.end())
        envia(it->second);
}

void TFilaLeituras::mostra(const Item& item, const QString& mensagem)
{
    const platform::KeepCurrentRecord escolhida(cdsLeituras, QStringLiteral("Numero"));
    if (!cdsLeituras.locate(QStringLiteral("Numero"), {item.registro.Numero})) {
        cdsLeituras.append();
        cdsLeituras.fieldByName(QStringLiteral("Numero")).setAsInteger(qint32(item.registro.Numero));
        cdsLeituras.fieldByName(QStringLiteral("Fluxo")).setAsString(Servidor::FluxoDoPedido(item.registro.Pedido));
        cdsLeituras.fieldByName(QStringLiteral("Etiqueta")).setAsString(item.registro.Etiqueta);
    } else {
        cdsLeituras.edit();
    }
    cdsLeituras.fieldByName(QStringLiteral("Estado")).setAsString(TextoDoEstado(item.estado));
    cdsLeituras.fieldByName(QStringLiteral("Mensagem")).setAsString(mensagem);
    cdsLeituras.post();
}

void TFilaLeituras::esqueceAntigas()
{
    const platform::KeepCurrentRecord escolhida(cdsLeituras, QStringLiteral("Numero"));
    while (m_concluidas.size() > std::size_t(MaximoConcluidas)) {
        if (cdsLeituras.locate(QStringLiteral("Numero"), {m_concluidas.front()}))
            cdsLeituras.remove();
        m_concluidas.pop_front();
    }
}

void TFilaLeituras::compactaSePreciso()
{
    if (!m_diario || m_diario->Concluidas() < CompactarAposConcluidas)
        return;
    QList<TRegistroLeitura> aguardando = m_doDiario;
    for (const auto& [numero, item] : m_itens)
        aguardando.append(item.registro);
    std::sort(aguardando.begin(), aguardando.end(),
              [](const TRegistroLeitura& a, const TRegistroLeitura& b) { return a.Numero < b.Numero; });
    m_diario->Compacta(aguardando);
}
