#pragma once

#include "acompanhamento.h"
#include "dataset.h"
#include "permissoes.h"

#include <QString>

#include <optional>

namespace platform {
class JsonReply;
}

// An item as the server knows it, for a new pallet.
struct TRetItem {
    qint32 CodItem = 0; // 0 or less: no such item
    QString SubCodItem;
    QString NomeItem;
    qint32 CodPaleteAberto = 0; // an open pallet of the item; 0 or less: none
};

// The pallets found, created or opened during the run, the error lines of their labels, and the
// server operations on them. Every request runs on the GUI thread (the screen keeps painting); a failed
// one tells the operator in one box naming the action and changes no table.
class TDadosPaletes {
public:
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
    static std::optional<Busca> NormalizaBusca(const QString& codigo, const QString& tipo);
    // The tare as the server reads it: three decimals at most, "." as the separator.
    static QString TextoDaTara(double tara);

    explicit TDadosPaletes(const TPermissoesColetor& operador);

    platform::Dataset cdsPalet;
    platform::Dataset cdsErrosPalet;
    // The labels put on or taken off pallets: how many wait, and the last outcome.
    TAcompanhamentoLeituras Acompanhamento;

    // Finds a pallet and makes its row current, with its error lines. False when nothing was loaded.
    bool GetPaletBySSCC(const QString& codigo, const QString& tipo);
    bool CriaPalete();
    // The new pallet's code; 0 when none was created.
    qint32 CriaPaleteProduto(qint32 item, const QString& subItem);
    // A reopened pallet's row is "Ativo" afterwards; a refused or failed one keeps its status.
    Reabertura ReabrePalete(qint32 palete, const QString& sscc);
    bool FechaPalete(qint32 palete, const QString& sscc);
    bool SalvarTara(qint32 palete, double tara);
    bool ImprimirPalete(qint32 palete);
    // Fills item when the server answers; false (item unchanged) when the request failed.
    bool ConsultaItem(TRetItem& item, const QString& codigo);

    // The reply loaders, also used by the label worker. A reply lacking a value loads nothing of its
    // pallet row (or of its error lines) and throws.
    void PreenchePalet(const platform::JsonReply& resposta);
    bool PreencheErrosPalet(const platform::JsonReply& resposta);
    void LimpaErrosPalet();

    // Only open pallets stay (the assembly screen works on open pallets only).
    void RemoveFinalizados();

    // The current pallet row, as the screens and the label reads need it.
    qint32 CodPaletAtual() const;
    QString StatusAtual() const;
    QString SSCCAtual() const;
    double TaraAtual() const;
    // The current pallet holds as many boxes as it may (a limit of 0 or less is no limit).
    bool PaleteAtualCheio() const;
    bool LocalizaPalete(qint32 palete);
    const TPermissoesColetor& Operador() const { return m_operador; }

private:
    void cdsPaletAfterScroll();

    const TPermissoesColetor& m_operador;
};
