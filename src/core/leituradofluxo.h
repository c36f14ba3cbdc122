#pragma once

#include "leituraetiqueta.h"

// The shape every flow's label read has: the request copied on the GUI thread when the label is read
// (a Requisicao holds at least its etiqueta), and the flow's data its reply goes to, whose
// acompanhamento tells the outcomes. A flow's read states its server method, its failure message and
// what its reply does to its data.
template <class Requisicao, class Dados> class LeituraDoFluxo : public LeituraEtiqueta {
public:
    const Requisicao requisicao;

protected:
    // assunto: what the flow's screen was on when the label was read (see LeituraEtiqueta).
    LeituraDoFluxo(const Requisicao& requisicao, Dados& dados, const QString& assunto)
        : LeituraEtiqueta(dados.acompanhamento, requisicao.etiqueta, assunto)
        , requisicao(requisicao)
        , m_dados(dados) {}

    Dados& m_dados;
};
