#include "linhastatus.h"

#include "acompanhamento.h"
#include "aparencia.h"

#include <QLabel>
#include <QVBoxLayout>

TLinhaStatus::TLinhaStatus(TAcompanhamentoLeituras& acompanhamento, QWidget* parent, Conteudo conteudo)
    : QWidget(parent)
    , m_acompanhamento(acompanhamento)
    , m_conteudo(conteudo)
{
    setObjectName(QStringLiteral("LinhaStatus"));
    lbStatus = criar<QLabel>(this, "lbStatus");
    lbStatus->setWordWrap(true);
    negrito(lbStatus);
    lbPendentes = criar<QLabel>(this, "lbPendentes");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(lbStatus);
    layout->addWidget(lbPendentes);

    connect(&m_acompanhamento, &TAcompanhamentoLeituras::mudou, this, &TLinhaStatus::mostrar);
    mostrar();
}

void TLinhaStatus::mostrar()
{
    using Desfecho = TAcompanhamentoLeituras::Desfecho;
    const Desfecho desfecho = m_acompanhamento.UltimoDesfecho();
    lbStatus->setText(m_acompanhamento.UltimaMensagem());
    lbStatus->setVisible(m_conteudo == Tudo && desfecho != Desfecho::Nenhum);
    pintarTexto(lbStatus, desfecho == Desfecho::Aceita ? Cor::VerdeEscuro : Cor::Vermelho);

    const int pendentes = m_acompanhamento.Pendentes();
    if (m_acompanhamento.Guardadas() > 0)
        lbPendentes->setText(pendentes == 1 ? QStringLiteral("Sem conexão — 1 leitura guardada")
                                            : QStringLiteral("Sem conexão — %1 leituras guardadas").arg(pendentes));
    else
        lbPendentes->setText(pendentes == 1 ? QStringLiteral("1 leitura aguardando resposta")
                                            : QStringLiteral("%1 leituras aguardando resposta").arg(pendentes));
    pintarTexto(lbPendentes, m_acompanhamento.Guardadas() > 0 ? Cor::Vermelho : QColor(Qt::black));
    lbPendentes->setVisible(pendentes > 0);
}
