#include "aplicacao.h"

#include "guithread.h"
#include "udmdados.h"
#include "ufrminicio.h"

#include <QApplication>
#include <QFont>

TAplicacao::TAplicacao()
{
    QApplication::setApplicationName(QStringLiteral("Coletor"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    // The handheld's screen is 240 pixels wide: its texts are small.
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPixelSize(11);
    QApplication::setFont(fonte);
    platform::installDialogs(&m_caixas);
    platform::installSounds(&m_sons);

    m_dados = std::make_unique<TDMDados>();
    m_menu = std::make_unique<TFormInicio>(*m_dados);
}

TAplicacao::~TAplicacao()
{
    // Workers still waiting on the network must not outlive the tables they write to.
    platform::shutdownBackgroundWork();
    m_menu.reset();
    m_dados.reset();
    platform::installSounds(nullptr);
    platform::installDialogs(nullptr);
}
