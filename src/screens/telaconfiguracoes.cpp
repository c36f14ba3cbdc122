/*
 * Fills three boxes from the stored settings and writes them back together when the save button is
 * clicked. How the loading ended is remembered in m_arquivoIlegivel, and that string later decides
 * how saving is done: empty means an ordinary write, anything else means replacing the file once
 * the operator agrees. Saving closes the screen only after the write has returned.
 */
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

TelaConfiguracoes::TelaConfiguracoes(QWidget* parent)
    : TelaPadrao(QStringLiteral("Configurações"), parent) {
    setObjectName(QStringLiteral("TelaConfiguracoes"));
    btnSalvar = adicionarAcao(QStringLiteral("btnSalvar"), QStringLiteral("Salvar Config"), Qt::Key_F1);

    lblUrl = criarRotulo(corpo(), "lblUrl", QStringLiteral("Url Servidor"));
    edtUrlServidor = criar<QLineEdit>(corpo(), "edtUrlServidor");
    lblFilial = criarRotulo(corpo(), "lblFilial", QStringLiteral("Filial:"));
    edtFilial = criar<QLineEdit>(corpo(), "edtFilial");
    edtFilial->setFixedWidth(80);
    lblUsuario = criarRotulo(corpo(), "lblUsuario", QStringLiteral("Usuario"));
    edtUsuario = criar<QLineEdit>(corpo(), "edtUsuario");
    edtUsuario->setFixedWidth(120);
    lblAviso = criarRotulo(corpo(), "lblAviso", QString());
    lblAviso->setWordWrap(true);
    pintarTexto(lblAviso, Cor::TextoVermelho);

    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(6, 8, 6, 6);
    layout->setSpacing(3);
    // The casts give the braced list one element type; labels and line edits mixed in it would not
    // compile.
    for (QWidget* w : {static_cast<QWidget*>(lblUrl), static_cast<QWidget*>(edtUrlServidor),
                       static_cast<QWidget*>(lblFilial), static_cast<QWidget*>(edtFilial),
                       static_cast<QWidget*>(lblUsuario), static_cast<QWidget*>(edtUsuario),
                       static_cast<QWidget*>(lblAviso)})
        layout->addWidget(w);
    layout->addStretch();

    connect(btnSalvar, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { onBtnSalvarClicked(); }); });
    // Last, as it writes into the boxes and the notice made above.
    preparar();
}

// One try covers the three reads: the first that throws ends the loading, and the boxes after it
// keep their empty text. Only IniError is handled here.
void TelaConfiguracoes::preparar() {
    try {
        edtUrlServidor->setText(lerConfig(Config::URLServer));
        edtFilial->setText(lerConfig(Config::Filial));
        edtUsuario->setText(lerConfig(Config::Usuario));
    } catch (const platform::IniError& erro) {
        m_arquivoIlegivel = QString::fromUtf8(erro.what());
        lblAviso->setText(QStringLiteral("O arquivo de configurações não pôde ser lido.\n") +
                          m_arquivoIlegivel);
    }
    // Hidden, the notice takes no room in the layout.
    lblAviso->setVisible(!m_arquivoIlegivel.isEmpty());
    edtUrlServidor->setFocus();
}

void TelaConfiguracoes::onBtnSalvarClicked() {
    const QList<QPair<QString, QString>> valores{{Config::URLServer, edtUrlServidor->text()},
                                                 {Config::Filial, edtFilial->text()},
                                                 {Config::Usuario, edtUsuario->text()}};
    if (m_arquivoIlegivel.isEmpty()) {
        // One write: a failure cannot leave a new address beside an old branch.
        gravarConfig(valores);
    } else {
        // A "no" returns before anything is written and before accept(), so the screen stays with
        // what was typed.
        if (!platform::askQuestion(QStringLiteral("Substituir Arquivo"),
                                   m_arquivoIlegivel +
                                       QStringLiteral(".\nSubstituir o arquivo por um novo, só com estas "
                                                      "configurações? As outras que ele tiver se perdem.")))
            return;
        substituirConfig(valores);
    }
    // Reached after either write; one that throws skips it, and the screen is not closed.
    accept();
}
