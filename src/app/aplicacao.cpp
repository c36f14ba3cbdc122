#include "aplicacao.h"

#include "dialogs.h"
#include "filaleituras.h"
#include "guithread.h"
#include "dadosdocoletor.h"
#include "telamenu.h"

#include <QApplication>
#include <QFont>

TAplicacao::TAplicacao() {
    QApplication::setApplicationName(QStringLiteral("Coletor"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    // The handheld's screen is 240 pixels wide: its texts are small.
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPixelSize(11);
    QApplication::setFont(fonte);
    platform::installDialogs(&m_caixas);
    platform::installSounds(&m_sons);

    // Before the journal is opened: a second program must not touch it.
    if (m_instancia.Obtem() == TInstanciaUnica::Resultado::JaAberta) {
        platform::showMessage(QStringLiteral("O coletor já está aberto."));
        return;
    }
    m_dados = std::make_unique<TDMDados>();
    // Created after the data and freed before it: the reads it keeps are applied to that data.
    m_fila = std::make_unique<TFilaLeituras>(TFilaLeituras::DiarioPadrao());
    TFilaLeituras::Instala(m_fila.get());
    m_menu = std::make_unique<TFormInicio>(*m_dados);
}

TAplicacao::~TAplicacao() {
    // Workers still waiting on the network must not outlive the tables they write to.
    platform::shutdownBackgroundWork();
    m_menu.reset();
    TFilaLeituras::Instala(nullptr);
    m_fila.reset();
    m_dados.reset();
    platform::installSounds(nullptr);
    platform::installDialogs(nullptr);
}
