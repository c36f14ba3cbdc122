/*
 * Drops a label equal to the one just before it, remembering only the last text: of A, A, B, A,
 * only the second A is refused.
 */
#include "guardaleitura.h"

#include "acompanhamentoleituras.h"
#include "texto.h"

#include <QLineEdit>

GuardaLeitura::GuardaLeitura(AcompanhamentoLeituras& acompanhamento)
    : m_acompanhamento(acompanhamento) {}

bool GuardaLeitura::leituraNova(QLineEdit* edit) {
    const QString texto = edit->text();
    // A blank read passes and wipes the memory, so A, blank, A lets both through.
    if (aparar(texto).isEmpty()) {
        m_ultima.clear();
        return true;
    }
    if (texto != m_ultima) {
        m_ultima = texto;
        return true;
    }
    edit->clear();
    edit->setFocus();
    m_acompanhamento.informa(AcompanhamentoLeituras::Desfecho::Repetida,
                             QStringLiteral("Leitura repetida: %1").arg(texto), texto);
    return false;
}

void GuardaLeitura::esquece() {
    m_ultima.clear();
}
