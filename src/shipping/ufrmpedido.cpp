/*
 * Lists the orders of a load and lets the operator pick one. The lines, the two totals and the
 * lookup all rest on one dataset, m_carga.cdsPedido: the list is filled from it once, the totals
 * read it through dsPedidos, and a clicked line is turned back into an order code for
 * LocalizaPedido. The button passes no order code to the items screen, just the load and the
 * pallets this form was given.
 */
#include "ufrmpedido.h"

#include "aparencia.h"
#include "dadoscarga.h"
#include "datasource.h"
#include "dbtext.h"
#include "dialogs.h"
#include "errorhandler.h"
#include "telas.h"
#include "ufrmitens.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFormPedido::TFormPedido(TDadosCarga& carga, TDadosPaletes& paletes, QWidget* parent)
    : TFormPadrao(QStringLiteral("Selecione o Pedido"), parent)
    , m_carga(carga)
    , m_paletes(paletes)
{
    setObjectName(QStringLiteral("FormPedido"));
    criarControles();
    montarLayout();
    conectar();
    // Must come last: it binds dsPedidos and fills ListPedidos, which criarControles creates.
    FormCreate();
}

void TFormPedido::criarControles()
{
    dsPedidos = new platform::DataSource(this);
    dsPedidos->setObjectName(QStringLiteral("dsPedidos"));

    BtnSelecionar = adicionarBotaoTopo(QStringLiteral("BtnSelecionar"), QStringLiteral("Selecionar Pedido"), 110);
    ListPedidos = criar<QListWidget>(corpo(), "ListPedidos");
    ListPedidos->setUniformItemSizes(true); // a load of a thousand orders fills the list at once

    Panel1 = criar<QWidget>(corpo(), "Panel1");
    Panel1->setFixedHeight(40);
    Label1 = criarRotulo(Panel1, "Label1", QStringLiteral("Qtd Pedido:"));
    DBQtdPedido = criarTextoNegrito(Panel1, "DBQtdPedido", dsPedidos, "QtdPedido");
    Label2 = criarRotulo(Panel1, "Label2", QStringLiteral("Qtd Carregado:"));
    DBQtdCarregada = criarTextoNegrito(Panel1, "DBQtdCarregada", dsPedidos, "QtdCarregada");
    // The casts give the braced list a single element type. Comparing the pointers makes the two
    // values bold and leaves their captions plain.
    for (QLabel* texto : {Label1, Label2, static_cast<QLabel*>(DBQtdPedido), static_cast<QLabel*>(DBQtdCarregada)})
        texto->setFont(arial(15, texto == DBQtdPedido || texto == DBQtdCarregada));
}

void TFormPedido::montarLayout()
{
    auto* totais = new QGridLayout(Panel1);
    totais->setContentsMargins(6, 1, 6, 1);
    totais->setVerticalSpacing(0);
    totais->addWidget(Label1, 0, 0);
    totais->addWidget(DBQtdPedido, 0, 1);
    totais->addWidget(Label2, 1, 0);
    totais->addWidget(DBQtdCarregada, 1, 1);
    totais->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(2, 2, 2, 0);
    layout->setSpacing(2);
    // The stretch of 1 gives the list the spare height; the totals keep their fixed 40 pixels.
    layout->addWidget(ListPedidos, 1);
    layout->addWidget(Panel1);
}

void TFormPedido::conectar()
{
    connect(ListPedidos, &QListWidget::itemClicked, this, [this](QListWidgetItem* linha) { ListPedidosClick(linha); });
    connect(BtnSelecionar, &QPushButton::clicked, this, [this] { platform::guarded([this] { BtnSelecionarClick(); }); });
}

void TFormPedido::FormCreate()
{
    platform::Dataset& pedidos = m_carga.cdsPedido;
    dsPedidos->setDataSet(&pedidos);
    // A record still being edited is posted before first() moves away from it.
    if (pedidos.state() != platform::Dataset::State::Browse)
        pedidos.post();
    QStringList linhas;
    // The walk moves the dataset's own cursor, the one dsPedidos is bound to, and leaves it at the
    // end of the orders.
    for (pedidos.first(); !pedidos.eof(); pedidos.next())
        linhas << QString::number(pedidos.fieldByName(QStringLiteral("CodPedido")).asInteger()) + QStringLiteral("-")
                + pedidos.fieldByName(QStringLiteral("NomeCliente")).asString();
    ListPedidos->addItems(linhas);
}

// Only the text before the first "-" is the order's code: a client's name may hold "-" too.
void TFormPedido::ListPedidosClick(QListWidgetItem* linha)
{
    if (linha == nullptr)
        return;
    // For example, "1234-Casa-Sul" gives "1234"; the second "-" plays no part.
    const QString codigo = linha->text().section(QLatin1Char('-'), 0, 0);
    bool numero = false;
    const int codPedido = codigo.toInt(&numero);
    // An empty or non-numeric code ends the click here, so LocalizaPedido gets a real number.
    if (!numero)
        return;
    platform::guarded([&] {
        if (!m_carga.LocalizaPedido(codPedido))
            platform::showMessage(QStringLiteral("Pedido Não Encontrado ") + codigo);
    });
}

void TFormPedido::BtnSelecionarClick()
{
    AbrirTela<TFormPedidoItens>(m_carga, m_paletes);
}
