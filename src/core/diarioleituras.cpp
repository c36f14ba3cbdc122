#include "diarioleituras.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace {

// How long lines that could not be written wait to be tried again when no new line comes.
constexpr std::chrono::milliseconds PausaAposFalha = std::chrono::seconds(2);
// How long done marks wait for a read's line to share their sync with.
constexpr std::chrono::milliseconds EsperaDasConclusoes{20};

// The whole of bytes, or the reason why not (a short write on a full disk is a failure too).
bool escreveTudo(int descritor, const QByteArray& bytes, QString& erro) {
    qint64 escritos = 0;
    while (escritos < bytes.size()) {
        const ssize_t n = ::write(descritor, bytes.constData() + escritos, size_t(bytes.size() - escritos));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            erro = n < 0 ? textoDoErrno() : QStringLiteral("nada foi escrito");
            return false;
        }
        escritos += n;
    }
    return true;
}

bool terminaEmQuebra(const QString& caminho) {
    QFile arquivo(caminho);
    char ultimo = '\n';
    if (arquivo.open(QIODevice::ReadOnly) && arquivo.size() > 0 && arquivo.seek(arquivo.size() - 1))
        arquivo.getChar(&ultimo);
    return ultimo == '\n';
}

} // namespace

// One request to the journal's thread.
struct DiarioLeituras::Pedido {
    enum class Tipo { Leitura, Conclusao, Procura };
    Tipo tipo = Tipo::Leitura;
    qint64 bilhete = 0;
    RegistroLeitura registro; // a read
    qint64 numero = 0;        // a done mark
    QString usuario;          // a search
};

// The GUI thread's requests, for the journal's thread. The lock is never held across a write or a sync.
struct DiarioLeituras::Estado {
    std::mutex pedidosMutex;
    std::condition_variable haPedido;
    std::deque<Pedido> pedidos;
    qint64 ultimoBilhete = 0;
    bool parar = false;
};

// The journal's thread: every write, sync and read of the file. Lives on that thread only.
class DiarioLeituras::Escritor {
public:
    explicit Escritor(DiarioLeituras& diario)
        : m_diario(&diario)
        , m_estado(*diario.m_estado)
        , m_arquivo(diario.m_caminho) {}

    void executa() {
        QString erro;
        if (!abre(erro))
            falha(erro);
        for (;;) {
            // Lines that could not be written are tried again after a pause, even when nothing new comes.
            bool parar =
                recebe(m_pendentes.empty() ? std::optional<std::chrono::milliseconds>() : PausaAposFalha);
            // Done marks alone wait a moment for the next read's line, so that both reach the disk in one
            // sync: that read is then on the disk after one sync, not two.
            if (!parar && soConclusoes())
                parar = recebe(EsperaDasConclusoes);
            grava();
            compactaSePreciso();
            if (parar)
                return;
        }
    }

private:
    // Takes what the GUI thread asked for, waiting for it at most `espera` (with none, until it comes);
    // whether the journal is to stop.
    bool recebe(std::optional<std::chrono::milliseconds> espera) {
        std::vector<Pedido> lote;
        bool parar = false;
        {
            std::unique_lock trava(m_estado.pedidosMutex);
            const auto haTrabalho = [this] { return m_estado.parar || !m_estado.pedidos.empty(); };
            if (espera)
                m_estado.haPedido.wait_for(trava, *espera, haTrabalho);
            else
                m_estado.haPedido.wait(trava, haTrabalho);
            lote.assign(std::make_move_iterator(m_estado.pedidos.begin()),
                        std::make_move_iterator(m_estado.pedidos.end()));
            m_estado.pedidos.clear();
            parar = m_estado.parar;
        }
        for (Pedido& pedido : lote) {
            if (pedido.tipo == Pedido::Tipo::Procura) {
                grava();
                procura(pedido.usuario);
            } else {
                m_pendentes.push_back(std::move(pedido));
            }
        }
        return parar;
    }

    bool soConclusoes() const {
        return !m_pendentes.empty() &&
               std::none_of(m_pendentes.begin(), m_pendentes.end(),
                            [](const Pedido& p) { return p.tipo == Pedido::Tipo::Leitura; });
    }

    // Once, before the first line is written or looked for: where this run's numbers start, and the
    // file rid of what an earlier run finished.
    bool conheceBase(QString& erro) {
        if (m_baseConhecida)
            return true;
        const std::optional<ArquivoDiario::Resumo> resumo = m_arquivo.resume(erro);
        if (!resumo)
            return false;
        if (resumo->danificadas > 0)
            qWarning("Label journal %s: %lld damaged line(s) skipped", qPrintable(m_arquivo.caminho()),
                     resumo->danificadas);
        m_leituras = resumo->leituras;
        m_concluidas = resumo->concluidas;
        if (resumo->concluidas > 0 || resumo->danificadas > 0 || !resumo->terminaEmQuebra)
            compacta();
        // One number left out, so that the reads of an earlier run come back numbered below 0.
        m_base = resumo->maiorNumero > 0 ? resumo->maiorNumero + 1 : 0;
        m_baseConhecida = true;
        return true;
    }

    bool abre(QString& erro) {
        if (m_saida)
            return true;
        if (!conheceBase(erro))
            return false;
        const QString caminho = m_arquivo.caminho();
        const QFileInfo info(caminho);
        if (info.exists() && !info.isFile()) {
            erro = QStringLiteral("%1 não é um arquivo").arg(caminho);
            return false;
        }
        if (!QDir().mkpath(info.absolutePath())) {
            erro = QStringLiteral("não foi possível criar a pasta %1").arg(info.absolutePath());
            return false;
        }
        auto saida = std::make_unique<QFile>(caminho);
        if (!saida->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
            erro = saida->errorString();
            return false;
        }
        // A line cut short by a failed write must not swallow the next one.
        m_precisaQuebra = !terminaEmQuebra(caminho);
        m_saida = std::move(saida);
        return true;
    }

    // Writes every pending line and waits for the disk; on a failure they stay pending, to be tried again.
    void grava() {
        if (m_pendentes.empty())
            return;
        QString erro;
        if (!abre(erro))
            return falha(erro);
        QByteArray linhas;
        if (m_precisaQuebra)
            linhas += '\n';
        qint64 leituras = 0;
        for (const Pedido& pedido : m_pendentes) {
            if (pedido.tipo == Pedido::Tipo::Leitura) {
                RegistroLeitura registro = pedido.registro;
                registro.numero += m_base;
                linhas += ArquivoDiario::linhaDaLeitura(registro);
                ++leituras;
            } else {
                linhas += ArquivoDiario::linhaDeConclusao(pedido.numero + m_base);
            }
        }
        if (!escreveTudo(m_saida->handle(), linhas, erro)) {
            m_saida.reset();
            return falha(erro);
        }
        if (::fdatasync(m_saida->handle()) != 0) {
            erro = textoDoErrno();
            m_saida.reset();
            return falha(erro);
        }
        m_precisaQuebra = false;
        m_leituras += leituras;
        m_concluidas += qint64(m_pendentes.size()) - leituras;
        const qint64 ate = m_pendentes.back().bilhete;
        m_pendentes.clear();
        gravado(ate);
    }

    void procura(const QString& usuario) {
        QString erro;
        std::optional<QList<RegistroLeitura>> achadas;
        if (conheceBase(erro))
            achadas = m_arquivo.aguardando(usuario, m_base, erro);
        if (!achadas)
            qWarning("Label journal %s cannot be read: %s", qPrintable(m_arquivo.caminho()),
                     qPrintable(erro));
        QList<RegistroLeitura> leituras = achadas.value_or(QList<RegistroLeitura>());
        for (RegistroLeitura& leitura : leituras)
            leitura.numero -= m_base;
        const bool lido = achadas.has_value();
        QMetaObject::invokeMethod(
            m_diario,
            [diario = m_diario, usuario, lido, leituras] {
                emit diario->encontradas(usuario, lido, leituras);
            },
            Qt::QueuedConnection);
    }

    // The file is rewritten once its done marks are many and at least half its reads, so that rewriting
    // a large file of waiting reads costs little per line.
    void compactaSePreciso() {
        if (!m_pendentes.empty() || m_concluidas < m_compactarCom || m_concluidas * 2 < m_leituras)
            return;
        m_saida.reset();
        compacta();
    }

    void compacta() {
        QString erro;
        if (const std::optional<ArquivoDiario::Resumo> compacto = m_arquivo.compacta(erro)) {
            m_leituras = compacto->leituras;
            m_concluidas = 0;
            m_compactarCom = CompactarAposConcluidas;
        } else {
            // The old file still holds every read: appending goes on, and the rewrite waits for more marks.
            qWarning("Label journal %s could not be rewritten: %s", qPrintable(m_arquivo.caminho()),
                     qPrintable(erro));
            m_compactarCom = std::max<qint64>(m_concluidas * 2, CompactarAposConcluidas);
        }
    }

    void gravado(qint64 ate) {
        m_falhando = false;
        QMetaObject::invokeMethod(
            m_diario,
            [diario = m_diario, ate] {
                diario->m_falha.clear();
                emit diario->gravadas(ate);
            },
            Qt::QueuedConnection);
    }

    void falha(const QString& motivo) {
        if (std::exchange(m_falhando, true))
            return;
        qWarning("Label journal %s cannot be written: %s", qPrintable(m_arquivo.caminho()),
                 qPrintable(motivo));
        QMetaObject::invokeMethod(
            m_diario,
            [diario = m_diario, motivo] {
                diario->m_falha = motivo;
                emit diario->falhou(motivo);
            },
            Qt::QueuedConnection);
    }

    DiarioLeituras* const m_diario; // outlives this thread: only posted to
    Estado& m_estado;               // outlives this thread
    const ArquivoDiario m_arquivo;
    std::unique_ptr<QFile> m_saida;  // open for appending while the file can be written
    std::vector<Pedido> m_pendentes; // lines not on the disk yet, in order
    bool m_baseConhecida = false;
    qint64 m_base = 0;
    bool m_precisaQuebra = false;
    bool m_falhando = false; // told once per failure, until a write succeeds again
    qint64 m_leituras = 0;   // read lines in the file
    qint64 m_concluidas = 0; // done marks in the file
    qint64 m_compactarCom = CompactarAposConcluidas;
};

DiarioLeituras::DiarioLeituras(const QString& caminho, QObject* parent)
    : QObject(parent)
    , m_caminho(caminho)
    , m_estado(std::make_unique<Estado>()) {
    m_thread = std::thread([this] { Escritor(*this).executa(); });
}

DiarioLeituras::~DiarioLeituras() {
    {
        std::lock_guard trava(m_estado->pedidosMutex);
        m_estado->parar = true;
    }
    m_estado->haPedido.notify_all();
    m_thread.join();
}

qint64 DiarioLeituras::acrescenta(const RegistroLeitura& registro) {
    Pedido pedido;
    pedido.tipo = Pedido::Tipo::Leitura;
    pedido.registro = registro;
    return pede(std::move(pedido));
}

qint64 DiarioLeituras::conclui(qint64 numero) {
    Pedido pedido;
    pedido.tipo = Pedido::Tipo::Conclusao;
    pedido.numero = numero;
    return pede(std::move(pedido));
}

void DiarioLeituras::procura(const QString& usuario) {
    Pedido pedido;
    pedido.tipo = Pedido::Tipo::Procura;
    pedido.usuario = usuario;
    pede(std::move(pedido));
}

qint64 DiarioLeituras::pede(Pedido pedido) {
    qint64 bilhete = 0;
    {
        std::lock_guard trava(m_estado->pedidosMutex);
        if (pedido.tipo != Pedido::Tipo::Procura)
            pedido.bilhete = ++m_estado->ultimoBilhete;
        bilhete = pedido.bilhete;
        m_estado->pedidos.push_back(std::move(pedido));
    }
    m_estado->haPedido.notify_one();
    return bilhete;
}
