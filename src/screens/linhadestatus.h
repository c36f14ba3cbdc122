#pragma once

#include <QFont>
#include <QWidget>

#include <memory>

class QBoxLayout;
class QLabel;
class QTimer;
class AcompanhamentoLeituras;

// The banner under a scan box that tells the outcome of the last label in large white text on green
// (accepted), red (refused or failed) or amber (dropped as a repeat, refused after a resend), and under
// it how many labels still wait for a reply, or are kept because the server is out of reach. Follows the
// flow's tracking, which outlives the screen.
//
// Every read changes its texts, so a new text costs the screen no new layout: the line places its own
// texts, and asks the screen to lay it out again only when it needs another height or minimum (a message
// that wraps onto another line, the waiting count shown or gone). The waiting count shows only once reads
// have waited a moment (or are kept for want of the server): a reply that comes at once moves nothing.
class LinhaDeStatus : public QWidget {
    Q_OBJECT
public:
    enum class Ordem {
        EtiquetaPrimeiro, // as told: "Etiqueta 123: the reason"
        // A label that did not go through shows the reason first, and the label after it unless the reason
        // names it: where the reason is what the operator must act on.
        MotivoPrimeiro,
    };
    // The lines of the screen the banner takes at most. Its screen keeps room for them; an outcome that
    // needs more is cut at the end of the last ("…"), and is whole in the banner's tip and to screen readers.
    static constexpr int LinhasDaFaixa = 3;
    // How long reads wait for their replies before the line says how many wait.
    static constexpr int EsperaDaContagemMs = 500;

    LinhaDeStatus(AcompanhamentoLeituras& acompanhamento, QWidget* parent = nullptr,
                  int linhas = LinhasDaFaixa, Ordem ordem = Ordem::EtiquetaPrimeiro);
    ~LinhaDeStatus() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int largura) const override;

protected:
    bool event(QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // What places the line in a screen's column: its minimum, and its height at the width it has there.
    // Its preferred size (its texts wrapped to a pleasant width) only serves a window that sizes itself to
    // its content, which no screen does, so a change of it alone lays nothing out again.
    struct Medidas {
        QSize minima;
        int alturaNaLargura = -1;
        bool operator==(const Medidas&) const = default;
    };

    void mostrar();
    QString textoDoDesfecho() const;
    void cortar();
    Medidas medir() const;
    void acomodar();

    AcompanhamentoLeituras& m_acompanhamento;
    const int m_linhas;
    const Ordem m_ordem;
    QLabel* lblStatus;
    QLabel* lblPendentes;
    // Places the two texts; not installed on the line, so that a child's new text reaches the line
    // (acomodar) and goes no further unless the line's own hints change.
    std::unique_ptr<QBoxLayout> m_arranjo;
    Medidas m_medidas;
    QTimer* m_esperaDaContagem = nullptr; // runs from the moment reads wait, with none waiting before
    bool m_esperando = false;
    // What the banner's text was last cut from.
    struct Corte {
        QString texto;
        int largura = -1;
        QFont fonte;
    } m_cortado;
};
