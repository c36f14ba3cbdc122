#include "telalogin.h"

#include "aparencia.h"
#include "config.h"
#include "dialogs.h"
#include "errorhandler.h"
#include "metodosservidor.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QLabel* rotuloNegrito(QWidget* pai, const char* nome, const QString& texto, const QPoint& lugar)
{
    auto* l = criarRotulo(pai, nome, texto);
    negrito(l);
    l->adjustSize();
    l->move(lugar);
    return l;
}

// A permission the reply does not carry is not granted.
bool concedido(const platform::JsonNode& campos, const char* nome)
{
    const platform::JsonNode valor = campos.find(QLatin1String(nome));
    return !valor.isMissing() && !valor.isNull() && valor.asText() == QLatin1String("S");
}

} // namespace

TFrmLogin::TFrmLogin(TPermissoesColetor& permissoes, QWidget* parent)
    : TFormPadrao(QStringLiteral("Login"), parent)
    , m_permissoes(permissoes)
{
    setObjectName(QStringLiteral("FrmLogin"));
    BtnVoltar->setFocusPolicy(Qt::NoFocus);

    GroupBox1 = criar<QGroupBox>(corpo(), "GroupBox1", {0, 0, 240, 150});
    GroupBox1->setTitle(QStringLiteral("Login"));
    Label1 = rotuloNegrito(GroupBox1, "Label1", QStringLiteral("Usuario:"), {16, 37});
    EditUsuario = criar<QLineEdit>(GroupBox1, "EditUsuario", {64, 32, 160, 23});
    Label2 = rotuloNegrito(GroupBox1, "Label2", QStringLiteral("Senha:"), {24, 67});
    EditSenha = criar<QLineEdit>(GroupBox1, "EditSenha", {64, 64, 160, 23});
    EditSenha->setEchoMode(QLineEdit::Password);
    // The handheld shows "*" for each character, not the style's own dot.
    EditSenha->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    BtnEntrar = criar<QPushButton>(GroupBox1, "BtnEntrar", {102, 96, 81, 30});
    BtnEntrar->setText(QStringLiteral("Entrar"));
    BtnEntrar->setFocusPolicy(Qt::NoFocus);
    BtnEntrar->setAutoDefault(false);

    lbErrro = criarRotulo(corpo(), "lbErrro", QStringLiteral("Usuário ou Senha Invalida!"),
                          {8, 200 - AlturaBarra, 225, 21});
    lbErrro->setFont(arial(16, true));
    pintarTexto(lbErrro, Cor::VermelhoClaro);

    connect(EditUsuario, &QLineEdit::returnPressed, this, [this] { EditUsuarioKeyDown(); });
    connect(EditSenha, &QLineEdit::returnPressed, this, [this] { EditSenhaKeyDown(); });
    connect(BtnEntrar, &QPushButton::clicked, this, [this] { platform::guarded([this] { BtnEntrarClick(); }); });

    setTabOrder(EditUsuario, EditSenha);
    FormCreate();
}

void TFrmLogin::FormCreate()
{
    lbErrro->hide();
    EditUsuario->setText(LerConfig(Config::Usuario));
    EditUsuario->setFocus();
}

void TFrmLogin::EditUsuarioKeyDown()
{
    EditSenha->setFocus();
}

void TFrmLogin::EditSenhaKeyDown()
{
    BtnEntrar->click();
}

void TFrmLogin::BtnEntrarClick()
{
    const Servidor::Resposta resposta = Servidor::fsLogin(EditUsuario->text(), EditSenha->text());
    if (!resposta) {
        platform::showMessage(TextoDaFalha(QStringLiteral("Não foi possivel buscar usuário."), resposta));
        return;
    }

    const platform::JsonNode campos = resposta->get(QStringLiteral("result[0].fields"));
    if (campos.get(QStringLiteral("UsuarioValido")).asText() != QLatin1String("S")) {
        lbErrro->show();
        EditSenha->clear();
        return;
    }

    lbErrro->hide();
    TPermissoesColetor novo;
    novo.Usuario = EditUsuario->text();
    novo.RemoverEtiquetas = concedido(campos, "RemoverEtiquetas");
    novo.Expedicao = concedido(campos, "Expedicao");
    novo.Paletizacao = concedido(campos, "Paletizacao");
    novo.InserirPaleteEmPalete = concedido(campos, "InserirPaleteEmPalete");
    novo.ValidarTransferencia = concedido(campos, "ValidarTransferencia");
    m_permissoes = novo;
    accept();
}
