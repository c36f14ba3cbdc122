#pragma once

#include <QString>

class QLineEdit;
class AcompanhamentoLeituras;

// The repeated-scan guard of one scanning screen: a scanner's double trigger sends one code twice in a
// row, and the second read is dropped, told on the screen ("Leitura repetida", its own colour and sound).
// The memory is the screen's own: empty when the screen opens, and forgotten when the order, pallet or
// document the screen reads for changes, so that a read repeated on purpose after such a change goes out.
class GuardaLeitura {
public:
    explicit GuardaLeitura(AcompanhamentoLeituras& acompanhamento);

    // Whether the read in the box is new. A repeat empties the box, gives it the focus and is told. A
    // blank read is no repeat; it ends the memory, so the read before it is taken again.
    bool leituraNova(QLineEdit* edit);
    void esquece();

private:
    AcompanhamentoLeituras& m_acompanhamento;
    QString m_ultima;
};
