#pragma once

#include <QDialog>
#include <QString>

#include <memory>
#include <utility>

class QLineEdit;
class QWidget;

// Opens a fresh screen modally and destroys it when it closes, also when
// showing it ended with an error.
template <class Tela, class... Args>
void AbrirTela(Args&&... args)
{
    std::unique_ptr<Tela> tela(new Tela(std::forward<Args>(args)...));
    // A visible window cannot be shown modally: some screens show themselves while being built.
    tela->setVisible(false);
    tela->exec();
}

// Places a secondary screen on the handheld's display.
void AjustarTela(QWidget* tela);

// Whether a control can take the focus now: shown and enabled.
bool PodeReceberFoco(const QWidget* controle);

// The repeated-scan guard shared by every scanning screen: the same code read
// twice in a row is dropped (the box is emptied and refocused).
bool LeituraNova(QLineEdit* edit);

// The last read LeituraNova let through, one value for the whole program.
QString& UltimaLeitura();
