#include "telaconfiguracoes.h"

#include "aparencia.h"
#include "config.h"
#include "dialogs.h"
#include "errorhandler.h"
#include "inifile.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormConfiguracoes::TFormConfiguracoes(QWidget* parent)
    : TFormPadrao(QStringLiteral("Configurações"), parent) {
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
    lbAviso = criarRotulo(corpo(), "lbAviso", QString());
    lbAviso->setWordWrap(true);
    pintarTexto(lbAviso, Cor::Vermelho);

    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(6, 8, 6, 6);
    layout->setSpacing(3);
    for (QWidget* w :
         {static_cast<QWidget*>(lbUrl), static_cast<QWidget*>(EdtUrlServidor), static_cast<QWidget*>(lbUrl1),
          static_cast<QWidget*>(EditFilial), static_cast<QWidget*>(lbUrl2),
          static_cast<QWidget*>(EditUsuario), static_cast<QWidget*>(lbAviso)})
        layout->addWidget(w);
    layout->addStretch();

    connect(BtnSalvar, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { BtnSalvarClick(); }); });
    FormCreate();
}

void TFormConfiguracoes::FormCreate() {
    try {
        EdtUrlServidor->setText(LerConfig(Config::URLServer));
        EditFilial->setText(LerConfig(Config::Filial));
        EditUsuario->setText(LerConfig(Config::Usuario));
    } catch (const platform::IniError& erro) {
        m_arquivoIlegivel = QString::fromUtf8(erro.what());
        lbAviso->setText(QStringLiteral("O arquivo de configurações não pôde ser lido.\n") +
                         m_arquivoIlegivel);
    }
    lbAviso->setVisible(!m_arquivoIlegivel.isEmpty());
    EdtUrlServidor->setFocus();
}

void TFormConfiguracoes::BtnSalvarClick() {
    const QList<QPair<QString, QString>> valores{{Config::URLServer, EdtUrlServidor->text()},
                                                 {Config::Filial, EditFilial->text()},
                                                 {Config::Usuario, EditUsuario->text()}};
    if (m_arquivoIlegivel.isEmpty()) {
        // One write: a failure cannot leave a new address beside an old branch.
        GravarConfig(valores);
    } else {
        if (!platform::askQuestion(QStringLiteral("Substituir Arquivo"),
                                   m_arquivoIlegivel +
                                       QStringLiteral(".\nSubstituir o arquivo por um novo, só com estas "
                                                      "configurações? As outras que ele tiver se perdem.")))
            return;
        SubstituirConfig(valores);
    }
    accept();
}
