#include "filaleituras.h"

#include "config.h"
#include "dialogs.h"
#include "envioleitura.h"
#include "metodosservidor.h"
#include "leituraetiqueta.h"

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

int TFilaLeituras::ProximaTentativaMs() const {
    return m_novaTentativa.isActive() ? m_novaTentativa.remainingTime() : -1;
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
    if (m_guardando || m_guardadas > 0)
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

bool TFilaLeituras::PodeReenviar(qint64 numero) const {
    return m_semResposta.count(numero) > 0;
}

bool TFilaLeituras::Reenvia(qint64 numero) {
    const auto encerrada = m_semResposta.find(numero);
    if (encerrada == m_semResposta.end())
        return false;
    Item item = std::move(encerrada->second);
    m_semResposta.erase(encerrada);
    // Listed as waiting again: no longer among the finished reads that make way for newer ones.
    m_concluidas.erase(std::remove(m_concluidas.begin(), m_concluidas.end(), numero), m_concluidas.end());
    item.semResposta = 0;
    item.leitura->Reabre();
    // Its line was marked done: it is written again, and kept only once that is on the disk.
    item.gravada = false;
    if (m_diario) {
        item.bilhete = m_diario->Acrescenta(item.registro);
        m_naoGravadas.emplace(item.bilhete, numero);
    }
    ++m_itensNaoGravados;
    Item& deNovo = m_itens.emplace(numero, std::move(item)).first->second;
    if (m_guardando || m_guardadas > 0)
        guarda(deNovo);
    else
        envia(deNovo);
    emit mudou();
    return true;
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
    item.leitura->Acompanhamento().MudaMotivoDaGuarda(m_motivo);
    retem(item);
    mostra(item);
}

void TFilaLeituras::envia(Item& item) {
    // A read tried while the server is out of reach stays kept until the server answers it.
    if (item.registro.Numero != m_sonda)
        libera(item);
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
    // A read goes out only once its line is on the disk (or the journal cannot be written), so that one the
    // server may have taken is never lost from the journal; the sender waits for that, not the GUI thread.
    TEnvioLeitura::AntesDeEnviar antes;
    if (m_diario && !item.gravada)
        antes = [espera = m_diario->EsperaPor(item.bilhete)] { espera(); };
    (new TEnvioLeitura(item.registro.Pedido, aoResponder, antes))->start();
}

void TFilaLeituras::respondida(qint64 numero, RespostaServidor&& resposta) {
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

void TFilaLeituras::perdeuConexao(Item& item, bool sonda, const RespostaServidor& resposta) {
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
        const bool noDisco = AvisoDoDiario().isEmpty();
        QString mensagem;
        if (motivo == Guarda::Certificado)
            mensagem =
                resposta.detalhe() +
                (noDisco
                     ? QStringLiteral("\nAs leituras ficam guardadas e serão enviadas quando ele for aceito.")
                     : QStringLiteral("\nAs leituras esperam na memória, sem gravar, e serão enviadas "
                                      "quando ele for aceito."));
        else
            mensagem = noDisco
                           ? QStringLiteral(
                                 "Sem conexão com o servidor. As leituras ficam guardadas e serão enviadas "
                                 "quando ele responder. Verifique Wireless.")
                           : QStringLiteral(
                                 "Sem conexão com o servidor. As leituras esperam na memória, sem gravar, e "
                                 "serão enviadas quando ele responder. Verifique Wireless.");
        item.leitura->Acompanhamento().Informa(TAcompanhamentoLeituras::Desfecho::Falhou, mensagem);
    } else if (sonda && motivo == Guarda::SemConexao) {
        m_pausaMs = std::min(m_pausaMs * 2, PausaMaximaMs);
    }
    if (!m_novaTentativa.isActive() && m_sonda == 0)
        m_novaTentativa.start(m_pausaMs);
}

void TFilaLeituras::perdeuResposta(Itens::iterator it, RespostaServidor&& resposta) {
    // The request got through: whatever kept the reads is over.
    servidorRespondeu();
    Item& item = it->second;
    item.leitura->PerdeuResposta();
    libera(item);
    if (++item.semResposta >= MaximoDeTentativas) {
        conclui(it, std::move(resposta));
        return;
    }
    item.estado = Estado::Aguardando;
    mostra(item, resposta.detalhe());
    QTimer::singleShot(PausaSemRespostaMs, this, [this, numero = it->first] { voltaAEnviar(numero); });
}

void TFilaLeituras::voltaAEnviar(qint64 numero) {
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

void TFilaLeituras::servidorRespondeu() {
    if (!m_guardando)
        return;
    m_guardando = false;
    m_novaTentativa.stop();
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

void TFilaLeituras::conclui(Itens::iterator it, RespostaServidor&& resposta) {
    servidorRespondeu();
    const bool semResposta = resposta.falha() == RespostaServidor::Falha::SemResposta;
    Item& item = it->second;
    libera(item);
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
    if (semResposta) {
        if (!it->second.gravada)
            --m_itensNaoGravados;
        m_semResposta.insert(m_itens.extract(it));
    } else {
        esquece(it);
    }
    esqueceAntigas();
}

void TFilaLeituras::despacha() {
    // Kept reads go out one at a time, so that the server sees them in reading order.
    if (m_guardando || m_enviadas > 0 || m_guardadas == 0)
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
        m_semResposta.erase(m_concluidas.front());
        m_concluidas.pop_front();
    }
}
