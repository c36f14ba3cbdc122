#pragma once

#include <QDialog>
#include <QString>

#include <memory>
#include <utility>

class QLineEdit;
class QWidget;
class AcompanhamentoLeituras;

// Opens a fresh screen modally and destroys it when it closes, also when
// showing it ended with an error.
template <class Tela, class... Args> void abrirTela(Args&&... args) {
    std::unique_ptr<Tela> tela(new Tela(std::forward<Args>(args)...));
    // A visible window cannot be shown modally: some screens show themselves while being built.
    tela->setVisible(false);
    tela->exec();
}

// Places a secondary screen on the handheld's display.
void ajustarTela(QWidget* tela);

// Whether a control can take the focus now: shown and enabled.
bool podeReceberFoco(const QWidget* controle);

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
