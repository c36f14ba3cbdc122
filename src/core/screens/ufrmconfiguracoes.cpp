#include "ufrmconfiguracoes.h"

#include "aparencia.h"
#include "config.h"
#include "errorhandler.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormConfiguracoes::TFormConfiguracoes(QWidget* parent)
    : TFormPadrao(QStringLiteral("Configurações"), parent)
{
    setObjectName(QStringLiteral("FormConfiguracoes"));
    BtnSalvar = adicionarBotaoTopo(QStringLiteral("BtnSalvar"), QStringLiteral("Salvar Config"), 90);

    lbUrl = criarRotulo(corpo(), "lbUrl", QStringLiteral("Url Servidor"));
    EdtUrlServidor = criar<QLineEdit>(corpo(), "EdtUrlServidor");
    lbUrl1 = criarRotulo(corpo(), "lbUrl1", QStringLiteral("Filial:"));
    EditFilial = criar<QLineEdit>(corpo(), "EditFilial");
    EditFilial->setFixedWidth(80);
    lbUrl2 = criarRotulo(corpo(), "lbUrl2", QStringLiteral("Usuario"));
    EditUsuario = criar<QLineEdit>(corpo(), "EditUsuario");
    EditUsuario->setFixedWidth(120);

    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(6, 8, 6, 6);
    layout->setSpacing(3);
    for (QWidget* w : {static_cast<QWidget*>(lbUrl), static_cast<QWidget*>(EdtUrlServidor),
                       static_cast<QWidget*>(lbUrl1), static_cast<QWidget*>(EditFilial),
                       static_cast<QWidget*>(lbUrl2), static_cast<QWidget*>(EditUsuario)})
        layout->addWidget(w);
    layout->addStretch();

    connect(BtnSalvar, &QPushButton::clicked, this, [this] { platform::guarded([this] { BtnSalvarClick(); }); });
    FormCreate();
}

void TFormConfiguracoes::FormCreate()
{
    EdtUrlServidor->setText(LerConfig(Config::URLServer));
    EditFilial->setText(LerConfig(Config::Filial));
    EditUsuario->setText(LerConfig(Config::Usuario));
    EdtUrlServidor->setFocus();
}

void TFormConfiguracoes::BtnSalvarClick()
{
    // One write: a failure cannot leave a new address beside an old branch.
    GravarConfig({{Config::URLServer, EdtUrlServidor->text()},
                  {Config::Filial, EditFilial->text()},
                  {Config::Usuario, EditUsuario->text()}});
    accept();
}
