#pragma once

#include "acompanhamentoleituras.h"
#include "rowtable.h"

#include <QString>

class QAbstractItemModel;
class QObject;

// The log of label operations (loads, returns, tunnel entry, transfer validation): the lines the
// error grids show by their formatted message. Each line keeps the flow that wrote it, and a screen's
// grid shows its own flow's lines: a reply that comes after the operator has moved to another flow's
// screen never lands in that screen's grid.
class LogLeituras {
public:
    enum class Fluxo { Carga, Devolucao, Tunnel, Transferencia };

    struct Linha {
        Fluxo fluxo = Fluxo::Carga;
        QString mensagem;
        QString mensagemFormatada; // what the grids show
        // The refused item of a load's label, when the server named one.
        qint32 codPedido = 0;
        qint32 codItem = 0;
        QString nomeItem;
        double quantidade = 0;
        // The outcome the line tells, which a grid shows by its colour.
        AcompanhamentoLeituras::Desfecho desfecho = AcompanhamentoLeituras::Desfecho::Nenhum;
    };

    // Its one column, "Mensagem", shows mensagemFormatada.
    enum Coluna { ColunaMensagem };

    LogLeituras();

    const platform::RowTable<Linha>& linhas() const { return m_linhas; }
    // The lines of one flow, oldest first, as a grid shows them; owned by parent.
    QAbstractItemModel* vistaDo(Fluxo fluxo, QObject* parent) const;

    void adiciona(Linha linha);
    void adiciona(Fluxo fluxo, const QString& mensagem, const QString& mensagemFormatada,
                  AcompanhamentoLeituras::Desfecho desfecho);
    // Drops every line, of every flow.
    void limpa();

private:
    // Views are models over the lines; the lines themselves change only through this class.
    mutable platform::RowTable<Linha> m_linhas;
};
