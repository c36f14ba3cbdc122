#pragma once

#include "telapadrao.h"

#include <QString>

#include <functional>

class QColor;
class QLabel;
class QLineEdit;
class QProgressBar;
class RespostaServidor;

namespace platform {
class JsonReply;
}

// What one flow makes of the screen that finds a document by its number: the texts it shows, the names
// its controls go by, how it asks the server, how it takes the reply in and what opens next.
struct BuscaDocumento {
    QString titulo;        // the window's caption
    QString rotulo;        // what the operator is asked for, above the box
    QString botao;         // the button that searches, as Enter in the box does
    QString naoEncontrado; // the red line when the server knows no such document
    QString falhaNaBusca;  // the box's first line when the server cannot be asked
    QString naoCarregado;  // the red line when the reply cannot be taken in; %1 is the document's code
    QString erroNaCarga;   // the box then: %1 the code, %2 the reason
    QString campoCodigo;   // where the reply holds the document's code; "0" there: not found

    // The names that tests and tools find the screen and its controls by.
    const char* nomeTela = "";
    const char* nomeRotulo = "";
    const char* nomeBotao = "";
    const char* nomeResultado = "";

    // Asks the server for the number as typed, blanks and all: the server reads it its own way.
    std::function<RespostaServidor(const QString& numero)> buscar;
    // Takes the whole reply into the flow's data, or throws and leaves none of it; returns the green line.
    std::function<QString(const platform::JsonReply& resposta, const QString& codigo)> carregar;
    // Opens the screens that work on the document now in memory.
    std::function<void()> abrirDocumento;
};

// Finds a document by its number, takes it into the flow's data and opens what works on it. The number
// is read or typed into the box and sent with Enter or the button; the line under it tells the outcome.
// While the document is fetched and taken in, a moving bar shows that the handheld is at work.
class TelaBuscaDocumento : public TelaPadrao {
    Q_OBJECT
public:
    explicit TelaBuscaDocumento(BuscaDocumento busca, QWidget* parent = nullptr);

private:
    QLineEdit* caixaDeLeitura() const override;
    void criarControles();
    void montarLayout();
    void conectar();
    void preparar();
    void onEdtCodBarraReturnPressed();
    void onBtnBuscarClicked();
    // Whether the document is now in the flow's data, to be opened.
    bool buscar(const QString& numero);
    void mostrarOcupado(bool ocupado);
    bool carregar(const platform::JsonReply& resposta, const QString& codigo);
    void mostrarResultado(const QString& texto, const QColor& cor);

    const BuscaDocumento m_busca;

    QLabel* lblNumero;
    QLineEdit* edtCodBarra;
    QPushButton* btnBuscar;
    QLabel* lblProcessando;
    QProgressBar* barProcessando;
    QLabel* lblResultado;
};
