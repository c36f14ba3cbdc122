#include "filaleituras.h"

#include "catalogoleituras.h"
#include "config.h"
#include "conversions.h"
#include "dialogs.h"
#include "envioleitura.h"
#include "leituraretomada.h"
#include "metodosservidor.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>

namespace {

FilaLeituras* s_instalada = nullptr;

// The sizes the list always kept its texts in, cut at a whole character.
constexpr int BytesDoFluxo = 40;
constexpr int BytesDaEtiqueta = 100;
constexpr int BytesDaMensagem = 1000;

QList<platform::KeyedRowTable<FilaLeituras::Leitura, qint64>::Column> colunas() {
    using Leitura = FilaLeituras::Leitura;
    return {{QStringLiteral("Etiqueta"), [](const Leitura& l) { return l.etiqueta; }},
            {QStringLiteral("Estado"), [](const Leitura& l) { return textoDoEstado(l.estado); }},
            {QStringLiteral("Mensagem"), [](const Leitura& l) { return l.mensagem; }},
            {QStringLiteral("Fluxo"), [](const Leitura& l) { return l.fluxo; }}};
}

} // namespace

QString textoDoEstado(FilaLeituras::Estado estado) {
    switch (estado) {
    case FilaLeituras::Estado::Aguardando:
        return QStringLiteral("aguardando");
    case FilaLeituras::Estado::Enviada:
        return QStringLiteral("enviada");
    case FilaLeituras::Estado::Aceita:
        return QStringLiteral("aceita");
    case FilaLeituras::Estado::Recusada:
        return QStringLiteral("recusada");
    case FilaLeituras::Estado::Reenviada:
        return QStringLiteral("reenviada");
    case FilaLeituras::Estado::Falhou:
        return QStringLiteral("falhou");
    case FilaLeituras::Estado::SemResposta:
        return QStringLiteral("sem resposta");
    }
    return {};
}

FilaLeituras::FilaLeituras(const QString& diario, QObject* parent)
    : QObject(parent)
    , m_leituras(
          QStringLiteral("tabelaLeituras"), [](const Leitura& l) { return l.numero; }, colunas())
    , m_diario(diario.isEmpty() ? nullptr : std::make_unique<DiarioLeituras>(diario)) {
    m_novaTentativa.setSingleShot(true);
    connect(&m_novaTentativa, &QTimer::timeout, this, &FilaLeituras::tentaDeNovo);
    if (m_diario) {
        connect(m_diario.get(), &DiarioLeituras::gravadas, this, &FilaLeituras::gravadas);
        connect(m_diario.get(), &DiarioLeituras::falhou, this, &FilaLeituras::diarioFalhou);
        connect(m_diario.get(), &DiarioLeituras::encontradas, this, &FilaLeituras::encontradas);
    }
}

FilaLeituras::~FilaLeituras() {
    if (s_instalada == this)
        instala(nullptr);
}

void FilaLeituras::instala(FilaLeituras* fila) {
    s_instalada = fila;
    LeituraEtiqueta::defineDestino(fila);
}

FilaLeituras* FilaLeituras::instalada() {
    return s_instalada;
}

QString FilaLeituras::diarioPadrao() {
    return QFileInfo(caminhoConfig()).dir().filePath(QStringLiteral("leituras.diario"));
}

int FilaLeituras::aguardando() const {
    return int(m_itens.size());
}

QString FilaLeituras::avisoDoDiario() const {
    if (!m_diario || m_diario->falha().isEmpty())
        return {};
    return QStringLiteral("Não foi possível gravar as leituras pendentes: ") + m_diario->falha();
}

int FilaLeituras::proximaTentativaMs() const {
    return m_novaTentativa.isActive() ? m_novaTentativa.remainingTime() : -1;
}

bool FilaLeituras::ligada() const {
    try {
        return lerConfig(Config::FilaDeLeituras).trimmed().compare(QLatin1String("N"), Qt::CaseInsensitive) !=
               0;
    } catch (const std::exception&) {
        return true; // unreadable settings are told elsewhere; keeping the read loses nothing
    }
}

void FilaLeituras::recebe(std::unique_ptr<LeituraEtiqueta> leitura) {
    if (!ligada()) {
        LeituraEtiqueta::enviaUmaVez(std::move(leitura));
        return;
    }
    Item item;
    item.registro.numero = m_proximo++;
    item.registro.quando = QDateTime::currentDateTimeUtc();
    item.registro.usuario = m_usuario;
    item.registro.pedido = leitura->pedidoAoServidor();
    // The branch the request goes to, whatever the setting says by the time it is sent again.
    item.registro.filial = Servidor::filialDoPedido(item.registro.pedido);
    item.registro.etiqueta = leitura->etiqueta();
    item.leitura = std::move(leitura);
    if (m_diario) {
        item.bilhete = m_diario->acrescenta(item.registro);
        m_naoGravadas.emplace(item.bilhete, item.registro.numero);
    }
    ++m_itensNaoGravados;
    Item& novo = m_itens.emplace(item.registro.numero, std::move(item)).first->second;
    if (m_guardando || m_guardadas > 0)
        guarda(novo);
    else
        envia(novo);
    emit mudou();
}

void FilaLeituras::retoma(const QString& usuario) {
    m_usuario = usuario;
    // Once per operator and run: the reads found are held here from then on.
    if (m_diario && !m_retomados.contains(usuario)) {
        m_retomados.insert(usuario);
        m_diario->procura(usuario);
    }
}

void FilaLeituras::encontradas(const QString& usuario, bool lido, const QList<RegistroLeitura>& leituras) {
    if (!lido) {
        m_retomados.remove(usuario); // looked for again at the next login
        return;
    }
    for (const RegistroLeitura& registro : leituras) {
        if (m_itens.count(registro.numero) > 0)
            continue;
        Item item;
        item.registro = registro;
        item.gravada = true;
        item.leitura = std::make_unique<LeituraRetomada>(acompanhamento, registro);
        guarda(m_itens.emplace(registro.numero, std::move(item)).first->second);
    }
    despacha();
    emit mudou();
}

void FilaLeituras::gravadas(qint64 ateBilhete) {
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
            item.leitura->acompanhamento().guardadaGravada();
    }
    emit mudou();
}

void FilaLeituras::diarioFalhou() {
    emit mudou();
    platform::showWarning(avisoDoDiario());
}

bool FilaLeituras::podeDescartar(qint64 numero) const {
    const auto it = m_itens.find(numero);
    return it != m_itens.end() && it->second.estado == Estado::Aguardando;
}

bool FilaLeituras::podeReenviar(qint64 numero) const {
    return m_semResposta.count(numero) > 0;
}

bool FilaLeituras::reenvia(qint64 numero) {
    const auto encerrada = m_semResposta.find(numero);
    if (encerrada == m_semResposta.end())
        return false;
    Item item = std::move(encerrada->second);
    m_semResposta.erase(encerrada);
    // Listed as waiting again: no longer among the finished reads that make way for newer ones.
    m_concluidas.erase(std::remove(m_concluidas.begin(), m_concluidas.end(), numero), m_concluidas.end());
    item.semResposta = 0;
    item.leitura->reabre();
    // Its line was marked done: it is written again, and kept only once that is on the disk.
    item.gravada = false;
    if (m_diario) {
        item.bilhete = m_diario->acrescenta(item.registro);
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

bool FilaLeituras::descarta(qint64 numero) {
    if (!podeDescartar(numero))
        return false;
    const auto it = m_itens.find(numero);
    Item& item = it->second;
    libera(item);
    item.leitura->descartada();
    if (m_diario)
        m_diario->conclui(numero);
    if (const int linha = m_leituras.indexOf(numero); linha >= 0)
        m_leituras.removeAt(linha);
    esquece(it);
    despacha();
    emit mudou();
    return true;
}

void FilaLeituras::retem(Item& item) {
    if (item.guardada)
        return;
    item.guardada = true;
    ++m_guardadas;
    item.leitura->acompanhamento().leituraGuardada(item.gravada);
}

void FilaLeituras::libera(Item& item) {
    if (!item.guardada)
        return;
    item.guardada = false;
    --m_guardadas;
    item.leitura->acompanhamento().leituraLiberada(item.gravada);
}

void FilaLeituras::esquece(Itens::iterator it) {
    if (!it->second.gravada)
        --m_itensNaoGravados;
    m_itens.erase(it);
}

void FilaLeituras::guarda(Item& item) {
    item.estado = Estado::Aguardando;
    item.leitura->acompanhamento().mudaMotivoDaGuarda(m_motivo);
    retem(item);
    mostra(item);
}

void FilaLeituras::envia(Item& item) {
    // A read tried while the server is out of reach stays kept until the server answers it.
    if (item.registro.numero != m_sonda)
        libera(item);
    item.estado = Estado::Enviada;
    // A read tried again after a lost reply has lost its place: the others do not wait for it.
    item.emOrdem = item.semResposta == 0;
    ++(item.emOrdem ? m_enviadas : m_foraDeOrdem);
    mostra(item);
    const QPointer<FilaLeituras> fila(this);
    const qint64 numero = item.registro.numero;
    auto aoResponder = [fila, numero](RespostaServidor&& resposta) {
        if (fila)
            fila->respondida(numero, std::move(resposta));
    };
    // The request does not wait for the read's line to reach the disk: a crash before the sync loses the
    // read whether or not it went out, and one that went out may have been applied. Only "kept" waits.
    (new EnvioLeitura(item.registro.pedido, aoResponder))->start();
}

void FilaLeituras::respondida(qint64 numero, RespostaServidor&& resposta) {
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

void FilaLeituras::perdeuConexao(Item& item, bool sonda, const RespostaServidor& resposta) {
    const Guarda motivo =
        resposta.falha() == RespostaServidor::Falha::Certificado ? Guarda::Certificado : Guarda::SemConexao;
    const bool novoMotivo = !m_guardando || m_motivo != motivo;
    m_guardando = true;
    m_motivo = motivo;
    guarda(item);
    if (novoMotivo) {
        for (auto& [numero, guardado] : m_itens) {
            if (guardado.guardada)
                guardado.leitura->acompanhamento().mudaMotivoDaGuarda(motivo);
        }
        acompanhamento.mudaMotivoDaGuarda(motivo);
        m_novaTentativa.stop();
        m_pausaMs = motivo == Guarda::Certificado ? PausaCertificadoMs : PausaInicialMs;
        // One sound for the whole drop (or for a change of its cause), not one per read.
        const bool noDisco = avisoDoDiario().isEmpty();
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
        item.leitura->acompanhamento().informa(AcompanhamentoLeituras::Desfecho::Falhou, mensagem);
    } else if (sonda && motivo == Guarda::SemConexao) {
        m_pausaMs = std::min(m_pausaMs * 2, PausaMaximaMs);
    }
    if (!m_novaTentativa.isActive() && m_sonda == 0)
        m_novaTentativa.start(m_pausaMs);
}

void FilaLeituras::perdeuResposta(Itens::iterator it, RespostaServidor&& resposta) {
    // The request got through: whatever kept the reads is over.
    servidorRespondeu();
    Item& item = it->second;
    item.leitura->perdeuResposta();
    libera(item);
    if (++item.semResposta >= MaximoDeTentativas) {
        conclui(it, std::move(resposta));
        return;
    }
    item.estado = Estado::Aguardando;
    mostra(item, resposta.detalhe());
    QTimer::singleShot(PausaSemRespostaMs, this, [this, numero = it->first] { voltaAEnviar(numero); });
}

void FilaLeituras::voltaAEnviar(qint64 numero) {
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

void FilaLeituras::servidorRespondeu() {
    if (!m_guardando)
        return;
    m_guardando = false;
    m_novaTentativa.stop();
}

void FilaLeituras::tentaDeNovo() {
    const auto it =
        std::find_if(m_itens.begin(), m_itens.end(), [](const auto& par) { return par.second.guardada; });
    if (it == m_itens.end())
        return;
    m_sonda = it->first;
    envia(it->second);
    emit mudou();
}

void FilaLeituras::conclui(Itens::iterator it, RespostaServidor&& resposta) {
    servidorRespondeu();
    const bool semResposta = resposta.falha() == RespostaServidor::Falha::SemResposta;
    Item& item = it->second;
    libera(item);
    item.leitura->conclui(std::move(resposta));
    switch (item.leitura->desfechoInformado()) {
    case AcompanhamentoLeituras::Desfecho::Aceita:
    case AcompanhamentoLeituras::Desfecho::Nenhum:
    case AcompanhamentoLeituras::Desfecho::Repetida: // told on the screen; a read sent is never one
        item.estado = Estado::Aceita;
        break;
    case AcompanhamentoLeituras::Desfecho::Recusada:
        item.estado = Estado::Recusada;
        break;
    case AcompanhamentoLeituras::Desfecho::Reenviada:
        item.estado = Estado::Reenviada;
        break;
    case AcompanhamentoLeituras::Desfecho::Falhou:
        item.estado = semResposta ? Estado::SemResposta : Estado::Falhou;
        break;
    }
    mostra(item, item.leitura->mensagemInformada());
    if (m_diario)
        m_diario->conclui(item.registro.numero);
    m_concluidas.push_back(item.registro.numero);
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

void FilaLeituras::despacha() {
    // Kept reads go out one at a time, so that the server sees them in reading order.
    if (m_guardando || m_enviadas > 0 || m_guardadas == 0)
        return;
    const auto it =
        std::find_if(m_itens.begin(), m_itens.end(), [](const auto& par) { return par.second.guardada; });
    if (it != m_itens.end())
        envia(it->second);
}

void FilaLeituras::mostra(const Item& item, const QString& mensagem) {
    using platform::convert::cutUtf8;
    const qint64 numero = item.registro.numero;
    const QString texto = cutUtf8(mensagem, BytesDaMensagem);
    if (const int linha = m_leituras.indexOf(numero); linha >= 0) {
        m_leituras.change(linha, [&](Leitura& leitura) {
            leitura.estado = item.estado;
            leitura.mensagem = texto;
        });
        return;
    }
    Leitura nova;
    nova.numero = numero;
    nova.fluxo = cutUtf8(CatalogoLeituras::fluxoDoPedido(item.registro.pedido), BytesDoFluxo);
    nova.etiqueta = cutUtf8(item.registro.etiqueta, BytesDaEtiqueta);
    nova.estado = item.estado;
    nova.mensagem = texto;
    // In reading order: a read of this run comes last; one resumed from an earlier run, numbered below
    // this run's, goes before them.
    const auto& linhas = m_leituras.rows();
    const auto lugar = std::lower_bound(linhas.begin(), linhas.end(), numero,
                                        [](const Leitura& l, qint64 n) { return l.numero < n; });
    m_leituras.insert(int(lugar - linhas.begin()), std::move(nova));
}

void FilaLeituras::esqueceAntigas() {
    while (m_concluidas.size() > std::size_t(MaximoConcluidas)) {
        if (const int linha = m_leituras.indexOf(m_concluidas.front()); linha >= 0)
            m_leituras.removeAt(linha);
        m_semResposta.erase(m_concluidas.front());
        m_concluidas.pop_front();
    }
}
