#pragma once

#include "guardaleitura.h"
#include "telavereditos.h"

// "Entrada no Tunnel": each box scanned as it enters the tunnel goes to the server on a worker; the
// verdicts fill the log. The same label read twice in a row is dropped, and told.
class TelaEntradaTunnel : public TelaVereditos {
    Q_OBJECT
public:
    explicit TelaEntradaTunnel(DadosDevolucao& dados, QWidget* parent = nullptr);

private:
    bool aceitaLeitura() override;
    void enviar(const QString& etiqueta) override;

    GuardaLeitura m_guarda;
};
