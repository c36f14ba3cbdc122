#pragma once

#include "acompanhamentoleituras.h"
#include "permissoescoletor.h"
#include "rowfilter.h"
#include "rowtable.h"
#include "vereditoleitura.h"

#include <QObject>
#include <QString>

#include <optional>

namespace platform {
class JsonReply;
}

// An item as the server knows it, for a new pallet.
struct RetornoItem {
    qint32 codItem = 0; // 0 or less: no such item
    QString subCodItem;
    QString nomeItem;
    qint32 codPaleteAberto = 0; // an open pallet of the item; 0 or less: none
};

// The pallets found, created or opened during the run, the error lines of their labels, and the
// server operations on them. Every request runs on the GUI thread (the screen keeps painting); a failed
// one tells the operator in one box naming the action and changes no table.
//
// The pallet the screens work on (the one searched, created or being assembled) is held here by its
// code: the screens' actions and the label reads name it, whatever a reply does to the tables. A reply
// is applied to the pallet it names; the error lines in view stay those of the pallet the screens work on.
class DadosPaletes : public QObject {
    Q_OBJECT
public:
    struct Palete {
        qint32 codPalet = 0;
        QString codItem;
        QString descItem;
        double pesoLiquido = 0;
        double pesoBruto = 0;
        qint32 volumes = 0;
        QString codSSCC;
        double pesoTara = 0;
        double pesoTotal = 0;
        qint32 tamanhoMax = 0; // 0 or less: no limit
        QString status;        // "Ativo" (open), "Finalizado" (closed), or empty until a reply says
    };
    // What the screens show of a pallet, formatted.
    enum ColunaPalete {
        ColunaCodPalet,
        ColunaDescItem,
        ColunaPesoLiquido,
        ColunaPesoBruto,
        ColunaVolumes,
        ColunaPesoTara,
        ColunaStatus
    };
    using TabelaPaletes = platform::KeyedRowTable<Palete, qint32>;

    // An error line of a pallet's labels: the server's, or a label's read that came to no reply.
    struct ErroPalete {
        qint32 codItem = 0;
        QString nomeItem;
        double quantidade = 0;
        QString mensagem;
        QString mensagemFormatada; // what the grid shows
        qint32 codPalet = 0;
        std::optional<qint32> id; // the server's; none on the lines written here, which come first
    };
    // Its one column, "Mensagem", shows mensagemFormatada.
    enum ColunaErro { ColunaMensagem };
    using TabelaErros = platform::RowTable<ErroPalete>;

    // What a reopening came to.
    struct Reabertura {
        enum class Desfecho { Reaberto, Recusado, Falhou } desfecho;
        QString motivo; // the server's reason for a refusal
    };

    // A code as the scanner gives it, ready for GetPaletBySSCC; none when it is too long to be a code.
    struct Busca {
        QString codigo;
        QString tipo; // "P": the pallet's SSCC or code; "I": the label of a box on it
    };
    static std::optional<Busca> normalizaBusca(const QString& codigo, const QString& tipo);
    // The tare as the server reads it: three decimals at most, "." as the separator.
    static QString textoDaTara(double tara);
    // What the outcomes of a pallet's label reads are about.
    static QString assunto(qint32 palete);

    explicit DadosPaletes(const PermissoesColetor& operador);

    // One row per pallet, found by its code.
    const TabelaPaletes& paletes() const { return m_paletes; }
    // The error lines of every pallet, ordered by the server's ID.
    const TabelaErros& erros() const { return m_erros; }
    // The error lines of the pallet the screens work on, as the assembly screen's grid shows them: they
    // follow each choice of a pallet with a code above 0 (a code of 0 or less leaves the last one's).
    QAbstractItemModel* errosEmVista() { return &m_errosEmVista; }

    // The labels put on or taken off pallets: how many wait, and the last outcome.
    AcompanhamentoLeituras acompanhamento;

    // Finds a pallet, with its error lines, and makes it the one the screens work on. False when
    // nothing was loaded.
    bool getPaleteBySSCC(const QString& codigo, const QString& tipo);
    // A new pallet, which the screens then work on.
    bool criaPalete();
    // The new pallet's code; 0 when none was created.
    qint32 criaPaleteProduto(qint32 item, const QString& subItem);
    // A reopened pallet's row is "Ativo" afterwards; a refused or failed one keeps its status.
    Reabertura reabrePalete(qint32 palete, const QString& sscc);
    bool fechaPalete(qint32 palete, const QString& sscc);
    bool salvarTara(qint32 palete, double tara);
    bool imprimirPalete(qint32 palete);
    // Fills item when the server answers; false (item unchanged) when the request failed.
    bool consultaItem(RetornoItem& item, const QString& codigo);

    // The reply loaders, also used by the label worker: each writes the pallet the reply names. A reply
    // lacking a value loads nothing of its pallet row (or of its error lines) and throws.
    // The code of the pallet loaded.
    qint32 preenchePalete(const platform::JsonReply& resposta);
    // The texts of the lines added, the newest (highest ID) last; none when the reply has none.
    QStringList preencheErrosPalete(const platform::JsonReply& resposta);
    // The server's verdict on a label from the error lines its reply gave (as preencheErrosPalete
    // returns them): refused with the newest one's text when there is any, else accepted.
    static VereditoLeitura vereditoDosErros(const QStringList& erros);
    // The reader of a pallet label method's reply as the catalogue of reads calls it: the verdict of its
    // error lines, without writing them.
    static VereditoLeitura vereditoDe(const platform::JsonReply& resposta);
    // A label of that pallet that came to no reply: "etiqueta : msgErro".
    void registraFalha(qint32 palete, const QString& etiqueta, const QString& msgErro);
    // Removes the error lines of that pallet.
    void limpaErrosPalete(qint32 palete);

    // Only open pallets stay (the assembly screen works on open pallets only).
    void removeFinalizados();

    // Makes that pallet the one the screens work on; false, and nothing changes, when it has no row.
    bool escolhePalete(qint32 palete);
    // The pallet the screens work on (0 when none, or when its row is gone), its row and its values.
    qint32 codPaleteAtual() const;
    const Palete* paleteAtual() const { return m_paletes.find(m_paleteAtual); }
    // What a column shows of it; empty when it has no row.
    QString textoDoPaleteAtual(ColunaPalete coluna) const;
    QString statusAtual() const;
    QString ssccAtual() const;
    double taraAtual() const;
    // It holds as many boxes as it may (a limit of 0 or less is no limit).
    bool paleteAtualCheio() const;
    const PermissoesColetor& operador() const { return m_operador; }

signals:
    // The screens work on another pallet, or its row has new values: whatever shows it reads it again.
    void paleteAtualMudou();

private:
    // Writes that pallet's row, or adds it; tells the screens when it is the one they work on.
    void gravaPalete(Palete lido, const QString& transferencia);
    void acrescentaErro(ErroPalete erro);
    void escolhe(qint32 palete);

    const PermissoesColetor& m_operador;
    TabelaPaletes m_paletes;
    TabelaErros m_erros;
    platform::RowFilter m_errosEmVista;
    qint32 m_paleteAtual = 0;
    qint32 m_paleteDosErros = 0; // the pallet whose lines are in view; 0 before the first
};
