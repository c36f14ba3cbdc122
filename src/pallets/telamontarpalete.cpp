#include "telamontarpalete.h"

#include "aparencia.h"
#include "config.h"
#include "dadospaletes.h"
#include "dialogs.h"
#include "errorhandler.h"
#include "grid.h"
#include "leiturapalete.h"
#include "telas.h"
#include "telatara.h"
#include "texto.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

const QString Ativo = QStringLiteral("Ativo");
const QString NaoAtivo = QStringLiteral("Esse Palet não esta ativo!");
const QString Cheio = QStringLiteral("Palete cheio");

QLabel* valor(QWidget* pai, const char* nome) {
    QLabel* texto = criarTextoNegrito(pai, nome);
    texto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return texto;
}

} // namespace

void TelaMontarPalete::abrirPalete(DadosPaletes& dados, qint32 codigo) {
    if (codigo == 0) {
        if (!dados.criaPalete())
            return;
    } else if (!dados.escolhePalete(codigo)) {
        if (!dados.getPaleteBySSCC(QString::number(codigo), QStringLiteral("P")))
            return;
    }
    abrirTela<TelaMontarPalete>(dados);
}

TelaMontarPalete::TelaMontarPalete(DadosPaletes& dados, QWidget* parent)
    : TelaLeitura(QStringLiteral("Montar Palete"), dados.acompanhamento, parent)
    , m_dados(dados)
    , m_guarda(dados.acompanhamento) {
    setObjectName(QStringLiteral("TelaMontarPalete"));
    criarControles();
    montarLayout();
    conectar();
    preparar();
}

void TelaMontarPalete::criarControles() {
    // The pallet's actions in the bar; taking a label off, less often done, beside the box it replaces.
    btnFinalizarPalete =
        adicionarAcao(QStringLiteral("btnFinalizarPalete"), QStringLiteral("Finalizar"), Qt::Key_F2);
    btnTara = adicionarAcao(QStringLiteral("btnTara"), QStringLiteral("Tara"), Qt::Key_F3);
    btnImprimir = adicionarAcao(QStringLiteral("btnImprimir"), QStringLiteral("Imprimir"), Qt::Key_F4);

    grpCodBarras = criar<QGroupBox>(corpo(), "grpCodBarras");
    grpCodBarras->setTitle(QStringLiteral("Código de Barras"));
    edtCodBarras = criar<QLineEdit>(grpCodBarras, "edtCodBarras");
    btnRemover = criar<QPushButton>(grpCodBarras, "btnRemover");
    darTecla(btnRemover, QStringLiteral("Remover Etiqueta"), Qt::Key_F1);

    pnlRemoverEtiqueta = criar<QFrame>(corpo(), "pnlRemoverEtiqueta");
    pnlRemoverEtiqueta->setFrameShape(QFrame::StyledPanel);
    pintarFundo(pnlRemoverEtiqueta, Cor::AmareloClaro);
    lblRemoverEtiqueta =
        criarRotulo(pnlRemoverEtiqueta, "lblRemoverEtiqueta", QStringLiteral("Remover Etiqueta do Palete"));
    negrito(lblRemoverEtiqueta);
    edtRemoverEtiqueta = criar<QLineEdit>(pnlRemoverEtiqueta, "edtRemoverEtiqueta");
    btnFechar = criar<QPushButton>(pnlRemoverEtiqueta, "btnFechar");
    darTecla(btnFechar, QStringLiteral("Fechar"), Qt::Key_F5);

    linhaStatus = criarLinhaDeStatus(corpo());

    pnlPalete = criar<QWidget>(corpo(), "pnlPalete");
    tabPaletes = criar<QTabBar>(pnlPalete, "tabPaletes");
    tabPaletes->setFocusPolicy(Qt::TabFocus); // a tap changes the pallet and leaves the focus in the box
    tabPaletes->setExpanding(false);
    tabPaletes->setUsesScrollButtons(true);
    lblProduto = criarRotulo(pnlPalete, "lblProduto", QStringLiteral("Produto:"));
    txtProduto = criarTextoNegrito(pnlPalete, "txtProduto");
    // A long description takes two lines at most, and never widens the screen.
    txtProduto->setWordWrap(true);
    txtProduto->setMaximumHeight(2 * txtProduto->fontMetrics().lineSpacing());
    txtProduto->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblPesoBruto = criarRotulo(pnlPalete, "lblPesoBruto", QStringLiteral("P. Bruto:"));
    txtPesoBruto = valor(pnlPalete, "txtPesoBruto");
    lblPesoLiquido = criarRotulo(pnlPalete, "lblPesoLiquido", QStringLiteral("P. Liquido:"));
    txtPesoLiquido = valor(pnlPalete, "txtPesoLiquido");
    lblVolumes = criarRotulo(pnlPalete, "lblVolumes", QStringLiteral("Volumes:"));
    txtVolumes = valor(pnlPalete, "txtVolumes");
    txtVolumes->setFont(arial(16, true));
    lblTara = criarRotulo(pnlPalete, "lblTara", QStringLiteral("Tara:"));
    txtTara = valor(pnlPalete, "txtTara");

    pnlErros = criar<QWidget>(corpo(), "pnlErros");
    grdErros = criar<platform::Grid>(pnlErros, "grdErros");
    grdErros->setModel(m_dados.errosEmVista());
    grdErros->showColumns({{DadosPaletes::ColunaMensagem, 215}});
    // Under a refusal whose reason takes several lines of the banner, the grid keeps its header and a row,
    // and scrolls.
    grdErros->setMinimumRows(1);
}

void TelaMontarPalete::montarLayout() {
    auto* barras = new QHBoxLayout(grpCodBarras);
    barras->setContentsMargins(4, 1, 4, 2); // the box's group gives way to the bar's height
    barras->setSpacing(4);
    barras->addWidget(edtCodBarras, 1);
    barras->addWidget(btnRemover);

    auto* remover = new QGridLayout(pnlRemoverEtiqueta);
    remover->setContentsMargins(4, 3, 4, 4);
    remover->setHorizontalSpacing(4);
    remover->setVerticalSpacing(2);
    remover->addWidget(lblRemoverEtiqueta, 0, 0, 1, 2);
    remover->addWidget(edtRemoverEtiqueta, 1, 0);
    remover->addWidget(btnFechar, 1, 1);

    // Weights side by side in two columns, so the error lines keep most of the screen.
    auto* valores = new QGridLayout(pnlPalete);
    valores->setContentsMargins(2, 0, 2, 0);
    valores->setHorizontalSpacing(4);
    valores->setVerticalSpacing(1);
    valores->addWidget(tabPaletes, 0, 0, 1, 4);
    valores->addWidget(lblProduto, 1, 0, Qt::AlignTop);
    valores->addWidget(txtProduto, 1, 1, 1, 3);
    valores->addWidget(lblPesoBruto, 2, 0);
    valores->addWidget(txtPesoBruto, 2, 1);
    valores->addWidget(lblPesoLiquido, 2, 2);
    valores->addWidget(txtPesoLiquido, 2, 3);
    valores->addWidget(lblVolumes, 3, 0);
    valores->addWidget(txtVolumes, 3, 1);
    valores->addWidget(lblTara, 3, 2);
    valores->addWidget(txtTara, 3, 3);
    valores->setColumnStretch(1, 1);
    valores->setColumnStretch(3, 1);

    auto* erros = new QVBoxLayout(pnlErros);
    erros->setContentsMargins(0, 0, 0, 0);
    erros->addWidget(grdErros);

    // In remove mode the remove panel takes the scan box's place at the top.
    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(pnlRemoverEtiqueta);
    layout->addWidget(grpCodBarras);
    layout->addWidget(linhaStatus);
    layout->addWidget(pnlPalete);
    layout->addWidget(pnlErros, 1);
}

void TelaMontarPalete::conectar() {
    connect(&m_dados, &DadosPaletes::paleteAtualMudou, this, &TelaMontarPalete::mostraPalete);
    // Lines come in ID order (a line of a read that came to no reply goes first): the grid shows the
    // newest, whichever place it took, and the newest of another pallet's lines when those come into view.
    connect(m_dados.errosEmVista(), &QAbstractItemModel::rowsInserted, this,
            &TelaMontarPalete::mostraErroMaisNovo);
    connect(tabPaletes, &QTabBar::currentChanged, this, [this](int indice) {
        platform::guarded([this, indice] { onTabPaletesCurrentChanged(indice); });
    });
    connect(edtCodBarras, &QLineEdit::returnPressed, this, [this] { onEdtCodBarrasReturnPressed(); });
    connect(edtRemoverEtiqueta, &QLineEdit::returnPressed, this,
            [this] { onEdtRemoverEtiquetaReturnPressed(); });
    connect(btnRemover, &QPushButton::clicked, this, [this] { onBtnRemoverClicked(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { onBtnFecharClicked(); });
    connect(btnFinalizarPalete, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { onBtnFinalizarPaleteClicked(); }); });
    connect(btnImprimir, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { onBtnImprimirClicked(); }); });
    connect(btnTara, &QPushButton::clicked, this, [this] { onBtnTaraClicked(); });
}

void TelaMontarPalete::preparar() {
    m_filial = filialInteira();
    pnlRemoverEtiqueta->hide();

    if (!m_dados.paletes().isEmpty()) {
        const qint32 codigo = m_dados.codPaleteAtual();
        int aba = -1;
        for (int i = 0; i < tabPaletes->count() && aba < 0; ++i)
            if (tabPaletes->tabData(i).toInt() == codigo)
                aba = i;
        if (aba < 0) {
            aba = tabPaletes->addTab(QString::number(codigo));
            tabPaletes->setTabData(aba, codigo);
        }
        tabPaletes->setCurrentIndex(aba);
    }
    mostraPalete();
    mostraErroMaisNovo();

    edtCodBarras->setFocus();
}

void TelaMontarPalete::mostraPalete() {
    using P = DadosPaletes;
    txtProduto->setText(m_dados.textoDoPaleteAtual(P::ColunaDescItem));
    txtPesoBruto->setText(m_dados.textoDoPaleteAtual(P::ColunaPesoBruto));
    txtPesoLiquido->setText(m_dados.textoDoPaleteAtual(P::ColunaPesoLiquido));
    txtVolumes->setText(m_dados.textoDoPaleteAtual(P::ColunaVolumes));
    txtTara->setText(m_dados.textoDoPaleteAtual(P::ColunaPesoTara));
}

void TelaMontarPalete::mostraErroMaisNovo() {
    const QAbstractItemModel* linhas = grdErros->model();
    grdErros->selectSourceRow(grdErros->sourceRowOf(linhas->index(linhas->rowCount() - 1, 0)));
}

bool TelaMontarPalete::event(QEvent* event) {
    // Activation happens when the screen opens and each time a screen opened from here closes.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
        platform::guarded([this] { aoAtivar(); });
    return TelaPadrao::event(event);
}

void TelaMontarPalete::aoAtivar() {
    btnRemover->setVisible(m_dados.operador().removerEtiquetas);
}

void TelaMontarPalete::onTabPaletesCurrentChanged(int indice) {
    m_guarda.esquece();
    if (indice >= 0)
        m_dados.escolhePalete(tabPaletes->tabData(indice).toInt());
}

// A full pallet's box says so, and still takes reads: each is refused with its reason, none lost.
void TelaMontarPalete::aoTiqueDoFoco() {
    edtCodBarras->setPlaceholderText(m_dados.paleteAtualCheio() ? QStringLiteral("Tamanho Max. Atingido!")
                                                                : QString());
}

// In remove mode the remove box takes the place of the scan box.
QLineEdit* TelaMontarPalete::caixaDeLeitura() const {
    return pnlRemoverEtiqueta->isHidden() ? edtCodBarras : edtRemoverEtiqueta;
}

void TelaMontarPalete::onEdtCodBarrasReturnPressed() {
    if (!m_guarda.leituraNova(edtCodBarras))
        return;
    const QString lido = edtCodBarras->text();
    platform::guarded([&] { inserir(lido); });
    edtCodBarras->clear();
    focar(edtCodBarras);
}

// The same label may be taken off twice in a row (a box put back and taken off again): no repeat guard.
void TelaMontarPalete::onEdtRemoverEtiquetaReturnPressed() {
    const QString lido = edtRemoverEtiqueta->text();
    platform::guarded([&] { retirar(lido); });
    edtRemoverEtiqueta->clear();
    focar(edtRemoverEtiqueta);
}

// The label a read names, or nothing: a bare Enter is no read, and a label of the wrong size is refused
// here with its reason.
QString TelaMontarPalete::codigoLido(const QString& lido) {
    const QString codigo = regraVinteCaracteres(lido);
    if (aparar(codigo).isEmpty())
        return {};
    if (!tamanhoDeEtiqueta(codigo.size())) {
        recusar(motivoTamanhoInvalido(codigo.size()));
        return {};
    }
    return codigo;
}

// Any read is sent, or refused here with its reason.
void TelaMontarPalete::inserir(const QString& lido) {
    const QString codigo = codigoLido(lido);
    if (codigo.isEmpty())
        return;
    // 18 characters starting with "0" are a pallet's SSCC: putting a pallet on another needs its permission.
    if (!m_dados.operador().inserirPaleteEmPalete && codigo.size() == 18 &&
        codigo.startsWith(QLatin1Char('0'))) {
        recusar(QStringLiteral("Usuario não tem permissao para inserir um palete em outro."));
        return;
    }
    if (!paleteAtivo()) {
        recusar(NaoAtivo);
        return;
    }
    if (m_dados.paleteAtualCheio()) {
        recusar(Cheio);
        return;
    }
    insereEtiquetaPalete(m_dados, m_filial, codigo);
}

void TelaMontarPalete::retirar(const QString& lido) {
    const QString codigo = codigoLido(lido);
    if (codigo.isEmpty())
        return;
    if (!paleteAtivo()) {
        recusar(NaoAtivo);
        return;
    }
    retiraEtiquetaPalete(m_dados, m_filial, codigo);
}

bool TelaMontarPalete::paleteAtivo() {
    return m_dados.statusAtual() == Ativo;
}

// One box leaves before the other comes: both at once would make the screen taller than the display.
void TelaMontarPalete::onBtnRemoverClicked() {
    grpCodBarras->hide();
    pnlRemoverEtiqueta->show();
    edtRemoverEtiqueta->setFocus();
}

void TelaMontarPalete::onBtnFecharClicked() {
    pnlRemoverEtiqueta->hide();
    grpCodBarras->show();
    edtCodBarras->setFocus();
}

void TelaMontarPalete::onBtnFinalizarPaleteClicked() {
    if (!platform::askQuestion(QStringLiteral("Finalizar Palete"),
                               QStringLiteral("Deseja Finalizar o Palete Selecionado?")))
        return;
    const QString sscc = m_dados.ssccAtual();
    const qint32 codigo = m_dados.codPaleteAtual();
    // A refused request has been told: the pallet stays open here, for another try.
    if (!m_dados.fechaPalete(codigo, sscc))
        return;
    tabPaletes->removeTab(tabPaletes->currentIndex());
    onBtnVoltarClicked();
}

void TelaMontarPalete::onBtnImprimirClicked() {
    if (m_dados.imprimirPalete(m_dados.codPaleteAtual()))
        platform::showMessage(QStringLiteral("Impressao Solicitada."));
}

void TelaMontarPalete::onBtnTaraClicked() {
    btnTara->setEnabled(false);
    platform::guarded([this] { TelaTara::exibir(m_dados); });
    btnTara->setEnabled(true);
}
