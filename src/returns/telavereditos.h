#pragma once

#include "dadosdevolucao.h"
#include "telaleitura.h"

class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QVBoxLayout;

// A screen of goods coming back into the warehouse (returns, tunnel entry): each label read goes to the
// server on a worker, and the verdicts fill the "Log", each line in its verdict's colour. The banner under
// the label box tells the last read's outcome, large, with how many reads still wait or that the network
// is down. A screen states its own check of a read and the request it sends.
class TelaVereditos : public TelaLeitura {
    Q_OBJECT
protected:
    TelaVereditos(const QString& titulo, DadosDevolucao& dados, DadosDevolucao::Fluxo fluxo,
                  const QString& tituloEtiqueta, QWidget* parent);

    // Whether the read in the label box may go; a read that may not has been told.
    virtual bool aceitaLeitura() = 0;
    // Starts the worker that sends one label.
    virtual void enviar(const QString& etiqueta) = 0;
    // The read in the label box: the screen's check, the 20-character rule, the worker; then the box is
    // emptied for the next scan.
    void processaEtiqueta();

    QLineEdit* caixaDeLeitura() const override;

    // The column the screen's controls stand in, and the label box's row: a screen's own controls join them.
    QVBoxLayout* colunaDoCorpo() const { return m_coluna; }
    QHBoxLayout* linhaDaEtiqueta() const { return m_linhaDaEtiqueta; }

    DadosDevolucao& m_dados;
    QGroupBox* grpEtiqueta;
    QLineEdit* edtEtiqueta;

private:
    void criarControles(const QString& tituloEtiqueta, DadosDevolucao::Fluxo fluxo);
    void montarLayout();

    QGroupBox* grpLog;
    LinhaDeStatus* linhaStatus;
    QVBoxLayout* m_coluna;
    QHBoxLayout* m_linhaDaEtiqueta;
};
