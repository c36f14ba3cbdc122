/*
 * Adds up, per label, the outcomes that the connected trackings announce; acompanhar must be
 * called before a tracking's first announcement, since earlier ones are not counted.
 */
#include "desfechos.h"

namespace soak {

void ContagemDeDesfechos::acompanhar(AcompanhamentoLeituras& acompanhamento) {
    // insert() reports false for a tracking already in the set; a second connection would count
    // each of its outcomes twice.
    if (!m_acompanhamentos.insert(&acompanhamento).second)
        return;
    connect(&acompanhamento, &AcompanhamentoLeituras::informado, this,
            [this](const QString& etiqueta, Desfecho desfecho) {
                if (etiqueta.isEmpty()) {
                    ++m_semEtiqueta;
                    return;
                }
                ++m_porEtiqueta[etiqueta][static_cast<size_t>(desfecho)];
                ++m_total;
            });
}

void ContagemDeDesfechos::reservar(const QStringList& etiquetas) {
    m_porEtiqueta.reserve(etiquetas.size());
    for (const QString& etiqueta : etiquetas)
        m_porEtiqueta.insert(etiqueta, PorDesfecho{});
}

int ContagemDeDesfechos::pendentes() const {
    int soma = 0;
    for (const AcompanhamentoLeituras* acompanhamento : m_acompanhamentos)
        soma += acompanhamento->pendentes();
    return soma;
}

} // namespace soak
