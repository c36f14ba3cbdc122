#include "aplicacao.h"

#include "dadosdocoletor.h"
#include "dialogs.h"
#include "filaleituras.h"
#include "framepacer.h"
#include "guithread.h"
#include "regiao.h"
#include "telamenu.h"

#include <QApplication>
#include <QFont>

Aplicacao::Aplicacao() {
    QApplication::setApplicationName(QStringLiteral("Coletor"));
    // Before the first box: its buttons read "OK", "Sim", "Não" whatever the machine's language.
    usarRegiaoDoProduto();
    QApplication::setStyle(QStringLiteral("Fusion"));
    // The handheld's screen is 240 pixels wide: its texts are small.
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPixelSize(11);
    QApplication::setFont(fonte);
    platform::installDialogs(&m_caixas);
    platform::installSounds(&m_sons);
    // A burst of reads paints once a frame, not once a read.
    platform::FramePacer::install();

    // Before the journal is opened: a second program must not touch it.
    if (m_instancia.obtem() == InstanciaUnica::Resultado::JaAberta) {
        platform::showMessage(QStringLiteral("O coletor já está aberto."));
        return;
    }
    m_dados = std::make_unique<DadosDoColetor>();
    // Created after the data and freed before it: the reads it keeps are applied to that data.
    m_fila = std::make_unique<FilaLeituras>(FilaLeituras::diarioPadrao());
    FilaLeituras::instala(m_fila.get());
    m_menu = std::make_unique<TelaMenu>(*m_dados);
}

Aplicacao::~Aplicacao() {
    // Workers still waiting on the network must not outlive the tables they write to.
    platform::shutdownBackgroundWork();
    m_menu.reset();
    FilaLeituras::instala(nullptr);
    m_fila.reset();
    m_dados.reset();
    platform::installSounds(nullptr);
    platform::installDialogs(nullptr);
}
