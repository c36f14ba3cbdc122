#pragma once

#include <QString>

#include <memory>
#include <vector>

class AcompanhamentoLeituras;
class DadosDoColetor;

namespace soak {

// The labels the soak reads on each flow, i from 0, as the seed (semente.cpp) lays them out.
struct Rotulos {
    static constexpr int Item = 3001;
    static constexpr int Carga = 5001;
    static constexpr int ItensPorPedido = 10;
    static constexpr int Palete = 50;
    static constexpr int Transferencia = 8001;
    static inline const QString Documento = QStringLiteral("8800");
    static inline const QString Operador = QStringLiteral("soak");

    // Box of line i % 10 of order i / 10 of the load (the simulator names a large load's boxes so).
    static QString carga(int i) {
        return QStringLiteral("6%1%2")
                   .arg(i / ItensPorPedido + 1, 4, 10, QChar('0'))
                   .arg(i % ItensPorPedido + 1, 2, 10, QChar('0')) +
               QLatin1Char('1');
    }
    static int pedido(int i) { return Carga * 10000 + i / ItensPorPedido + 1; }
    static QString palete(int i) { return QStringLiteral("7%1").arg(i, 7, 10, QChar('0')); }
    static QString devolucao(int i) { return QStringLiteral("8%1").arg(i, 7, 10, QChar('0')); }
    static QString tunel(int i) { return QStringLiteral("9%1").arg(i, 7, 10, QChar('0')); }
    static QString transferencia(int i) { return QString::number(600001 + i); }
    static int movimento(int i) { return 900001 + i; }
};

// One flow as the soak drives it: its data fetched from the server the way its screens fetch it, then
// label after label read the way the operator reads them.
class FluxoDoSoak {
public:
    virtual ~FluxoDoSoak() = default;

    virtual const char* nome() const = 0;
    // Fetches the flow's data from the configured server and opens its scanning screen where it has one;
    // throws std::runtime_error when the server does not give it.
    virtual void preparar() = 0;
    virtual QString etiqueta(int i) const = 0;
    // The operator reads label i: typed into the screen's scan box, or handed to the flow's read as the
    // screen does.
    virtual void ler(int i) = 0;
    virtual AcompanhamentoLeituras& acompanhamento() = 0;
};

// Every flow: load, pallet, transfer, return and tunnel.
std::vector<std::unique_ptr<FluxoDoSoak>> criarFluxosDoSoak(DadosDoColetor& dados);

} // namespace soak
