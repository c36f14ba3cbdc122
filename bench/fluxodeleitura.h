#pragma once

#include "servidorleituras.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QLineEdit;
class QWidget;
class AcompanhamentoLeituras;
class DadosDoColetor;

namespace bench {

// One scanning screen as the label benchmarks drive it: what its server call answers, how its data
// is made ready for a number of fresh labels, and where the benchmark types and reads. Adding a flow
// to the benchmarks is one class like this and one line in criarFluxosDeLeitura().
class FluxoDeLeitura {
public:
    virtual ~FluxoDeLeitura() = default;

    virtual const char* nome() const = 0;

    // Server side: the reply to a call of this flow (method and decoded path segments), and which
    // label it was for.
    virtual ServidorDeLeituras::Resposta responder(const QString& metodo,
                                                   const QStringList& segmentos) const = 0;
    // The URL of the call the flow's worker makes for label i: what the bare GET of the baseline asks.
    virtual QByteArray urlDaLeitura(const QByteArray& baseUrl, int i) const = 0;

    // Client side: loads the flow's data with `quantidade` labels none of which has been read, and
    // shows its scanning screen (opened the first time).
    virtual void preparar(int quantidade) = 0;
    virtual QWidget& tela() = 0;
    virtual QLineEdit& caixa() = 0;            // where the scanner types
    virtual QString etiqueta(int i) const = 0; // what it types for label i
    virtual int aplicadas() const = 0;         // labels the tables show as applied
    virtual AcompanhamentoLeituras& acompanhamento() = 0;
};

// Every flow the label benchmarks measure, over the given data module. `etiquetas`: how many labels a
// flow's data holds at least, however few are read (today the transfer's size), to see how a read's
// cost grows with it.
std::vector<std::unique_ptr<FluxoDeLeitura>> criarFluxosDeLeitura(DadosDoColetor& dados, int etiquetas = 0);

} // namespace bench
