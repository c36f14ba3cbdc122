#pragma once

#include <functional>

class QLineEdit;
class QString;
class AcompanhamentoLeituras;

namespace bench {

// How the label benchmarks and the soak act as the scanner and wait for the outcome.

// Enter in the scan box, as the scanner ends a label; the text is already typed.
void pressionarEnter(QLineEdit& caixa);
// Types a label into the scan box and ends it with Enter.
void digitarEtiqueta(QLineEdit& caixa, const QString& etiqueta);

// Runs the event loop until `pronto` holds (checked whenever the flow's tracking changes) or limiteMs
// passes; false on the limit.
bool esperar(AcompanhamentoLeituras& acompanhamento, const std::function<bool()>& pronto,
             int limiteMs = 60000);

} // namespace bench
