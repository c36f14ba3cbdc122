#pragma once

#include "acompanhamentoleituras.h"
#include "diarioleituras.h"
#include "leituraetiqueta.h"
#include "rowtable.h"
#include "servidor.h"

#include <QObject>
#include <QSet>
#include <QTimer>

#include <deque>
#include <map>
#include <memory>

// Keeps every label read until the server has answered it, so that a wireless drop loses none.
//
// A read goes to the journal when it is made and is sent at once. When its request cannot reach the
// server, the read is kept, and so is every read made after it; the oldest one is tried again after a
// growing pause, and once the server answers, the kept reads go out one by one in reading order, each
// reply applied by its flow as if it had come at once. The operator hears the error sound once, when the
// drop starts. A certificate the handheld does not accept keeps the reads the same way, told as such,
// and is tried again once a minute. After a restart and a login, the operator's reads left in the
// journal are sent again with the request recorded when the label was read; their outcome is listed in
// leituras().
//
// A read whose request reached the server without a whole reply coming back (cut, stalled, unreadable)
// may have been applied there. It is tried again apart from the others, which never wait for it, at
// most MaximoDeTentativas times in all; then it ends as "sem resposta do servidor" and stays listed, so
// that the operator can send it again by hand. A refusal of a read sent again after such a loss is told
// as a resend's.
//
// A read counts as kept ("guardada") only once its line is on the disk; a journal that cannot be
// written is told at once, and the reads then wait in memory only, still sent when the server answers.
//
// A server that answers (a refusal, an error page) is not a drop: that read ends as it always did. With
// the "FilaDeLeituras" setting "N" the queue only sends: a read that cannot reach the server fails.
// GUI thread only.
class FilaLeituras : public QObject, public LeituraEtiqueta::Destino {
    Q_OBJECT
public:
    enum class Estado { Aguardando, Enviada, Aceita, Recusada, Reenviada, Falhou, SemResposta };
    using Guarda = AcompanhamentoLeituras::Guarda;

    // diario: the file of the journal; empty for none (the reads then live in memory only).
    explicit FilaLeituras(const QString& diario, QObject* parent = nullptr);
    ~FilaLeituras() override;

    // The queue the label reads go to (their destination); none installed: each read is sent once, as it
    // always was.
    static void instala(FilaLeituras* fila);
    static FilaLeituras* instalada();
    // The journal's place: beside the settings file.
    static QString diarioPadrao();

    // A read as the list of reads shows it, found by its number.
    struct Leitura {
        qint64 numero = 0;
        QString fluxo;
        QString etiqueta;
        Estado estado = Estado::Aguardando;
        QString mensagem; // the server's or the queue's, for the last outcome
    };
    enum Coluna { ColunaEtiqueta, ColunaEstado, ColunaMensagem, ColunaFluxo };

    // Every read waiting or recently finished, in reading order (numbers ascending), newest last.
    const platform::KeyedRowTable<Leitura, qint64>& leituras() const { return m_leituras; }
    // The same rows, as a grid shows them.
    QAbstractItemModel* vistaDasLeituras() { return &m_leituras; }
    // The outcomes of the reads sent again after a restart, whose screens are gone.
    AcompanhamentoLeituras acompanhamento;

    // Takes over a read that has just been made and sends it, or keeps it while the server is out of reach.
    void recebe(std::unique_ptr<LeituraEtiqueta> leitura) override;
    // After a login: who reads from now on. The reads this operator left waiting in an earlier run are
    // looked for in the journal (off the GUI thread) and sent again as they were recorded, whatever the
    // branch is now.
    void retoma(const QString& usuario);
    // Whether that read is waiting and not on its way, so that it may still be dropped.
    bool podeDescartar(qint64 numero) const;
    // Drops a read that is waiting and not on its way; false when there is no such read.
    bool descarta(qint64 numero);
    // Whether that read ended without a reply and may be sent again by hand.
    bool podeReenviar(qint64 numero) const;
    // Sends again a read that ended without a reply (with MaximoDeTentativas more tries); false when
    // there is no such read.
    bool reenvia(qint64 numero);

    // Whether reads are kept instead of sent, and why.
    bool guardando() const { return m_guardando; }
    Guarda motivoDaGuarda() const { return m_motivo; }
    bool semConexao() const { return m_guardando && m_motivo == Guarda::SemConexao; }
    // How long until the kept reads are tried again; -1 when no try is due.
    int proximaTentativaMs() const;
    int aguardando() const;
    // Of those, how many are not on the disk yet (or cannot be: the journal fails).
    int naoGravadas() const { return m_itensNaoGravados; }
    // "Não foi possível gravar as leituras pendentes: …" while the journal cannot be written; else empty.
    QString avisoDoDiario() const;

    // How many finished reads leituras() keeps.
    static constexpr int MaximoConcluidas = 200;
    // The pauses between tries of a read that cannot reach the server.
    static constexpr int PausaInicialMs = 250;
    static constexpr int PausaMaximaMs = 4000;
    // A refused certificate is not fixed by trying often.
    static constexpr int PausaCertificadoMs = 60000;
    // The tries of a read whose reply is lost, and the pause before each further one.
    static constexpr int MaximoDeTentativas = 3;
    static constexpr int PausaSemRespostaMs = 1000;

signals:
    void mudou();

private:
    struct Item {
        RegistroLeitura registro;
        std::unique_ptr<LeituraEtiqueta> leitura;
        Estado estado = Estado::Aguardando;
        bool guardada = false; // held here until the server answers again
        bool gravada = false;  // its line is on the disk
        qint64 bilhete = 0;    // the journal's ticket for that line
        int semResposta = 0;   // tries that reached the server and got no whole reply
        bool emOrdem = true;   // the try on its way keeps the reading order (see despacha)
    };
    using Itens = std::map<qint64, Item>; // by reading order

    bool ligada() const;
    void retem(Item& item);
    void libera(Item& item);
    void esquece(Itens::iterator it);
    void gravadas(qint64 ateBilhete);
    void diarioFalhou();
    void encontradas(const QString& usuario, bool lido, const QList<RegistroLeitura>& leituras);
    void guarda(Item& item);
    void envia(Item& item);
    void respondida(qint64 numero, RespostaServidor&& resposta);
    void conclui(Itens::iterator it, RespostaServidor&& resposta);
    void perdeuConexao(Item& item, bool sonda, const RespostaServidor& resposta);
    void perdeuResposta(Itens::iterator it, RespostaServidor&& resposta);
    void voltaAEnviar(qint64 numero);
    void servidorRespondeu();
    void tentaDeNovo();
    void despacha();
    void mostra(const Item& item, const QString& mensagem = {});
    void esqueceAntigas();

    platform::KeyedRowTable<Leitura, qint64> m_leituras;
    const std::unique_ptr<DiarioLeituras> m_diario;
    std::map<qint64, qint64>
        m_naoGravadas; // by the journal's ticket of a read not on the disk yet: its number
    int m_itensNaoGravados = 0;
    QSet<QString> m_retomados; // operators whose reads of an earlier run are taken up, or being looked for
    Itens m_itens;
    Itens m_semResposta;             // ended without a reply, listed, to be sent again by hand
    std::deque<qint64> m_concluidas; // finished reads still listed, oldest first
    qint64 m_proximo = 1;
    int m_enviadas = 0;    // on their way and keeping the reading order
    int m_foraDeOrdem = 0; // on their way again after a lost reply
    int m_guardadas = 0;
    qint64 m_sonda = 0; // the kept read being tried, 0 for none
    bool m_guardando = false;
    Guarda m_motivo = Guarda::SemConexao;
    int m_pausaMs = PausaInicialMs;
    QTimer m_novaTentativa;
    QString m_usuario;
};

QString textoDoEstado(FilaLeituras::Estado estado);
