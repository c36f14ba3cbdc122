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
    case TFilaLeituras::Estado::Reenviada:
        return QStringLiteral("reenviada");
    case TFilaLeituras::Estado::Falhou:
        return QStringLiteral("falhou");
    case TFilaLeituras::Estado::SemResposta:
        return QStringLiteral("sem resposta");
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

int TFilaLeituras::ProximaTentativaMs() const
{
    return m_novaTentativa.isActive() ? m_novaTentativa.remainingTime() : -1;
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
    if (m_guardando || m_guardadas > 0)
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

bool TFilaLeituras::PodeReenviar(qint64 numero) const
{
    return m_semResposta.count(numero) > 0;
}

bool TFilaLeituras::Reenvia(qint64 numero)
{
    const auto encerrada = m_semResposta.find(numero);
    if (encerrada == m_semResposta.end())
        return false;
    Item item = std::move(encerrada->second);
    m_semResposta.erase(encerrada);
    // Listed as waiting again: no longer among the finished reads that make way for newer ones.
    m_concluidas.erase(std::remove(m_concluidas.begin(), m_concluidas.end(), numero), m_concluidas.end());
    item.semResposta = 0;
    item.leitura->Reabre();
    if (m_diario)
        m_diario->Acrescenta(item.registro);
    Item& deNovo = m_itens.emplace(numero, std::move(item)).first->second;
    if (m_guardando || m_guardadas > 0)
        guarda(deNovo);
    else
        envia(deNovo);
    emit mudou();
    return true;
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
    TAcompanhamentoLeituras& acompanhamento = item.leitura->Acompanhamento();
    acompanhamento.MudaMotivoDaGuarda(m_motivo);
    if (!item.guardada) {
        item.guardada = true;
        ++m_guardadas;
        acompanhamento.LeituraGuardada();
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
    // A read tried again after a lost reply has lost its place: the others do not wait for it.
    item.emOrdem = item.semResposta == 0;
    ++(item.emOrdem ? m_enviadas : m_foraDeOrdem);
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
    const auto it = m_itens.find(numero);
    if (it == m_itens.end()) {
        --m_enviadas; // only a read on its way is ever dropped from under its send, and that one is in order
        return;
    }
    Item& item = it->second;
    --(item.emOrdem ? m_enviadas : m_foraDeOrdem);
    const bool sonda = numero == m_sonda;
    if (sonda)
        m_sonda = 0;
    using Falha = RespostaServidor::Falha;
    const Falha falha = ligada() ? resposta.falha() : Falha::Nenhuma;
    if (falha == Falha::Conexao || falha == Falha::Certificado)
        perdeuConexao(item, sonda, resposta);
    else if (falha == Falha::SemResposta)
        perdeuResposta(it, std::move(resposta));
    else
        conclui(it, std::move(resposta));
    despacha();
    emit mudou();
}

void TFilaLeituras::perdeuConexao(Item& item, bool sonda, const RespostaServidor& resposta)
{
    const Guarda motivo =
        resposta.falha() == RespostaServidor::Falha::Certificado ? Guarda::Certificado : Guarda::SemConexao;
    const bool novoMotivo = !m_guardando || m_motivo != motivo;
    m_guardando = true;
    m_motivo = motivo;
    guarda(item);
    if (novoMotivo) {
        for (auto& [numero, guardado] : m_itens) {
            if (guardado.guardada)
                guardado.leitura->Acompanhamento().MudaMotivoDaGuarda(motivo);
        }
        Acompanhamento.MudaMotivoDaGuarda(motivo);
        m_novaTentativa.stop();
        m_pausaMs = motivo == Guarda::Certificado ? PausaCertificadoMs : PausaInicialMs;
        // One sound for the whole drop (or for a change of its cause), not one per read.
        const QString mensagem =
            motivo == Guarda::Certificado
                ? resposta.detalhe() +
                      QStringLiteral("\nAs leituras ficam guardadas e serão enviadas quando ele for aceito.")
                : QStringLiteral(
                      "Sem conexão com o servidor. As leituras ficam guardadas e serão enviadas quando ele "
                      "responder. Verifique Wireless.");
        item.leitura->Acompanhamento().Informa(TAcompanhamentoLeituras::Desfecho::Falhou, mensagem);
    } else if (sonda && motivo == Guarda::SemConexao) {
        m_pausaMs = std::min(m_pausaMs * 2, PausaMaximaMs);
    }
    if (!m_novaTentativa.isActive() && m_sonda == 0)
        m_novaTentativa.start(m_pausaMs);
}

void TFilaLeituras::perdeuResposta(Itens::iterator it, RespostaServidor&& resposta)
{
    // The request got through: whatever kept the reads is over.
    servidorRespondeu();
    Item& item = it->second;
    item.leitura->PerdeuResposta();
    if (item.guardada) {
        item.guardada = false;
        --m_guardadas;
        item.leitura->Acompanhamento().LeituraLiberada();
    }
    if (++item.semResposta >= MaximoDeTentativas) {
        conclui(it, std::move(resposta));
        return;
    }
    item.estado = Estado::Aguardando;
    mostra(item, resposta.detalhe());
    QTimer::singleShot(PausaSemRespostaMs, this, [this, numero = it->first] { voltaAEnviar(numero); });
}

void TFilaLeituras::voltaAEnviar(qint64 numero)
{
    const auto it = m_itens.find(numero);
    if (it == m_itens.end() || it->second.guardada || it->second.estado != Estado::Aguardando)
        return; // discarded meanwhile, or already kept
    // A drop that began meanwhile keeps it with the others, in reading order.
    if (m_guardando)
        guarda(it->second);
    else
        envia(it->second);
    emit mudou();
}

void TFilaLeituras::servidorRespondeu()
{
    if (!m_guardando)
        return;
    m_guardando = false;
    m_novaTentativa.stop();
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

void TFilaLeituras::conclui(Itens::iterator it, RespostaServidor&& resposta)
{
    servidorRespondeu();
    const bool semResposta = resposta.falha() == RespostaServidor::Falha::SemResposta;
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
        item.estado = Estado::Aceita;
        break;
    case TAcompanhamentoLeituras::Desfecho::Recusada:
        item.estado = Estado::Recusada;
        break;
    case TAcompanhamentoLeituras::Desfecho::Reenviada:
        item.estado = Estado::Reenviada;
        break;
    case TAcompanhamentoLeituras::Desfecho::Falhou:
        item.estado = semResposta ? Estado::SemResposta : Estado::Falhou;
        break;
    }
    mostra(item, item.leitura->MensagemInformada());
    if (m_diario)
        m_diario->Conclui(item.registro.Numero);
    m_concluidas.push_back(item.registro.Numero);
    // The operator may send it again by hand: the read stays at hand while it is listed.
    if (semResposta)
        m_semResposta.insert(m_itens.extract(it));
    else
        m_itens.erase(it);
    esqueceAntigas();
    compactaSePreciso();
}

void TFilaLeituras::despacha()
{
    // Kept reads go out one at a time, so that the server sees them in reading order.
    if (m_guardando || m_enviadas > 0 || m_guardadas == 0)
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
        m_semResposta.erase(m_concluidas.front());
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
