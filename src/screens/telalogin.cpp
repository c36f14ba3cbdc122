/*
 * Builds the login dialog, asks the server to check the user and password typed, and fills the
 * permission record it was given by reference. Enter in the user box moves to the password box,
 * and Enter there clicks the button, so a login runs through onBtnEntrarClicked() however it was
 * started. The record is written only after an accepted reply, just before the dialog closes with
 * accept().
 */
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

// Bold is set before adjustSize(), because the size is taken from the font in use and bold text
// may be wider.
QLabel* rotuloNegrito(QWidget* pai, const char* nome, const QString& texto, const QPoint& lugar) {
    auto* l = criarRotulo(pai, nome, texto);
    negrito(l);
    l->adjustSize();
    l->move(lugar);
    return l;
}

// A permission the reply does not carry is not granted.
bool concedido(const platform::JsonNode& campos, const char* nome) {
    // Missing, null and anything but exactly "S" all count as refused, so a lowercase "s" grants
    // nothing.
    const platform::JsonNode valor = campos.find(QLatin1String(nome));
    return !valor.isMissing() && !valor.isNull() && valor.asText() == QLatin1String("S");
}

} // namespace

TelaLogin::TelaLogin(PermissoesColetor& permissoes, QWidget* parent)
    : TelaPadrao(QStringLiteral("Login"), parent)
    , m_permissoes(permissoes) {
    setObjectName(QStringLiteral("TelaLogin"));

    grpLogin = criar<QGroupBox>(corpo(), "grpLogin", {0, 0, 240, 150});
    grpLogin->setTitle(QStringLiteral("Login"));
    lblUsuario = rotuloNegrito(grpLogin, "lblUsuario", QStringLiteral("Usuario:"), {16, 37});
    edtUsuario = criar<QLineEdit>(grpLogin, "edtUsuario", {64, 32, 160, 23});
    lblSenha = rotuloNegrito(grpLogin, "lblSenha", QStringLiteral("Senha:"), {24, 67});
    edtSenha = criar<QLineEdit>(grpLogin, "edtSenha", {64, 64, 160, 23});
    edtSenha->setEchoMode(QLineEdit::Password);
    // The handheld shows "*" for each character, not the style's own dot.
    edtSenha->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    btnEntrar = criar<QPushButton>(grpLogin, "btnEntrar", {94, 96, 100, AlturaDoBotao});
    darTecla(btnEntrar, QStringLiteral("Entrar"), Qt::Key_F1);

    // A refusal read at arm's length, as a scanning screen tells one; as tall as its wrapped text needs.
    lblErro = criarFaixa(corpo(), "lblErro");
    lblErro->setText(QStringLiteral("Usuário ou Senha Invalida!"));
    pintarFaixa(lblErro, Cor::FaixaVermelha);
    constexpr int LarguraDoErro = 232;
    lblErro->setGeometry(4, 200, LarguraDoErro, lblErro->heightForWidth(LarguraDoErro));

    connect(edtUsuario, &QLineEdit::returnPressed, this, [this] { onEdtUsuarioReturnPressed(); });
    connect(edtSenha, &QLineEdit::returnPressed, this, [this] { onEdtSenhaReturnPressed(); });
    connect(btnEntrar, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { onBtnEntrarClicked(); }); });

    setTabOrder(edtUsuario, edtSenha);
    preparar();
}

// Runs after the base constructor has called its own private preparar(), which this one hides
// rather than overrides.
void TelaLogin::preparar() {
    lblErro->hide();
    edtUsuario->setText(lerConfig(Config::Usuario));
    edtUsuario->setFocus();
}

void TelaLogin::onEdtUsuarioReturnPressed() {
    edtSenha->setFocus();
}

void TelaLogin::onEdtSenhaReturnPressed() {
    // Goes through the button rather than the handler, so the call keeps the platform::guarded
    // wrapper of its connection.
    btnEntrar->click();
}

void TelaLogin::onBtnEntrarClicked() {
    const Servidor::Resposta resposta = Servidor::fsLogin(edtUsuario->text(), edtSenha->text());
    if (!resposta) {
        platform::showMessage(textoDaFalha(QStringLiteral("Não foi possivel buscar usuário."), resposta));
        return;
    }

    const platform::JsonNode campos = resposta->get(QStringLiteral("result[0].fields"));
    // A refused login keeps the user name and clears only the password; a failed call, above,
    // clears neither.
    if (campos.get(QStringLiteral("UsuarioValido")).asText() != QLatin1String("S")) {
        lblErro->show();
        edtSenha->clear();
        return;
    }

    lblErro->hide();
    // Filled aside and assigned whole, so no permission of an earlier operator survives into the
    // new record.
    PermissoesColetor novo;
    novo.usuario = edtUsuario->text();
    for (const ChaveDePermissao& chave : chavesDePermissao)
        novo.*chave.permissao = concedido(campos, chave.campo);
    m_permissoes = novo;
    accept();
}
