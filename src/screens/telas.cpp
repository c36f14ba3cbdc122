#include "telas.h"

#include "acompanhamentoleituras.h"
#include "texto.h"

#include <QLineEdit>

void AjustarTela(QWidget* tela)
{
    tela->setGeometry(0, 0, 240, 300);
}

bool PodeReceberFoco(const QWidget* controle)
{
    return controle->isVisible() && controle->isEnabled();
}

TGuardaLeitura::TGuardaLeitura(TAcompanhamentoLeituras& acompanhamento)
    : m_acompanhamento(acompanhamento)
{
}

bool TGuardaLeitura::LeituraNova(QLineEdit* edit)
{
    const QString texto = edit->text();
    if (Aparar(texto).isEmpty()) {
        m_ultima.clear();
        return true;
    }
    if (texto != m_ultima) {
        m_ultima = texto;
        return true;
    }
    edit->clear();
    edit->setFocus();
    m_acompanhamento.Informa(TAcompanhamentoLeituras::Desfecho::Repetida,
                             QStringLiteral("Leitura repetida: %1").arg(texto), texto);
    return false;
}

void TGuardaLeitura::Esquece()
{
    m_ultima.clear();
}
