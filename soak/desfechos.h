#pragma once

#include "acompanhamentoleituras.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <set>

namespace soak {

// Every outcome the operator is told, counted by label, over the trackings of all the flows (a tracking
// shared by two flows is listened to once).
class ContagemDeDesfechos : public QObject {
public:
    using Desfecho = AcompanhamentoLeituras::Desfecho;
    // By Desfecho, Nenhum to the last kind.
    using PorDesfecho = std::array<int, static_cast<size_t>(Desfecho::Repetida) + 1>;

    void acompanhar(AcompanhamentoLeituras& acompanhamento);
    // Makes room for the labels to be read before reading starts, so that the count's own memory does
    // not grow during the run.
    void reservar(const QStringList& etiquetas);

    const QHash<QString, PorDesfecho>& porEtiqueta() const { return m_porEtiqueta; }
    int semEtiqueta() const { return m_semEtiqueta; } // outcomes told of no label
    int total() const { return m_total; }             // outcomes told of a label
    int pendentes() const;                            // reads still waiting, over every flow

private:
    std::set<AcompanhamentoLeituras*> m_acompanhamentos;
    QHash<QString, PorDesfecho> m_porEtiqueta;
    int m_semEtiqueta = 0;
    int m_total = 0;
};

} // namespace soak
