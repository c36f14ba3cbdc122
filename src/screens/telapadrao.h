#pragma once

#include <QDialog>

class QFrame;
class QKeyEvent;
class QHBoxLayout;
class QPushButton;

// The frame every secondary screen derives from: a light blue screen with a
// top bar holding "Voltar" on the left and the screen's own buttons on the right.
// Derived screens place their controls on corpo().
class TelaPadrao : public QDialog {
    Q_OBJECT
public:
    explicit TelaPadrao(const QString& titulo, QWidget* parent = nullptr);

    static constexpr int AlturaBarra = 26;

protected:
    QWidget* corpo() const { return m_corpo; }
    // Adds a button at the right end of the top bar.
    QPushButton* adicionarBotaoTopo(const QString& nome, const QString& texto, int largura);

    virtual void onBtnVoltarClicked();
    // The scanner ends every read with Enter: it must reach the edit boxes'
    // handlers, never press a default button of the dialog.
    void keyPressEvent(QKeyEvent* event) override;

    QFrame* pnlTopo;
    QPushButton* btnVoltar;
    QFrame* pnlRodape;

private:
    void preparar();

    QHBoxLayout* m_barra;
    QWidget* m_corpo;
};
