#pragma once

#include <QDialog>
#include <QKeySequence>

class QFrame;
class QKeyEvent;
class QHBoxLayout;
class QLineEdit;
class QPushButton;

// The frame every secondary screen derives from: a light blue screen whose actions stand in a bar at its
// foot, "Voltar" first, each a button tall enough for a gloved finger and pressed by its key as well.
// Derived screens place their controls on corpo().
class TelaPadrao : public QDialog {
    Q_OBJECT
public:
    explicit TelaPadrao(const QString& titulo, QWidget* parent = nullptr);

    // The least height of a button a gloved finger presses.
    static constexpr int AlturaDoBotao = 40;

    // Gives a button its key: pressed by the key while it is shown and enabled, the key shown before its
    // caption ("F2 Atualizar"); its accessible name stays the caption alone.
    static void darTecla(QPushButton* botao, const QString& texto, const QKeySequence& tecla);

protected:
    QWidget* corpo() const { return m_corpo; }
    // Adds an action to the bar at the screen's foot, after those added before.
    QPushButton* adicionarAcao(const QString& nome, const QString& texto, const QKeySequence& tecla);

    // The box a scan goes into now, if the screen takes scans: a read typed while a button or a list has
    // the focus goes there (none: the read is dropped), so it is not lost and its Enter presses nothing.
    virtual QLineEdit* caixaDeLeitura() const { return nullptr; }

    virtual void onBtnVoltarClicked();
    // The scanner ends every read with Enter: it must reach the edit boxes' handlers, never press a
    // default button of the dialog. Enter at a button presses that button; Escape is "Voltar".
    void keyPressEvent(QKeyEvent* event) override;

    QPushButton* btnVoltar;
    QFrame* pnlRodape;

private:
    void preparar();

    QHBoxLayout* m_barra;
    QWidget* m_corpo;
};
