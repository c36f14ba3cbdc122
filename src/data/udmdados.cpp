#include "udmdados.h"

#include "tabelas.h"

TDMDados* DMDados = nullptr;

TDMDados::TDMDados(QObject* parent)
    : QObject(parent)
    , cdsCarga(QStringLiteral("cdsCarga"), Tabelas::carga())
    , cdsPedido(QStringLiteral("cdsPedido"), Tabelas::pedido())
    , cdsPedidoItem(QStringLiteral("cdsPedidoItem"), Tabelas::pedidoItem())
    , cdsErros(QStringLiteral("cdsErros"), Tabelas::erros())
    , cdsTransportadora(QStringLiteral("cdsTransportadora"), Tabelas::transportadora())
    , cdsPalet(QStringLiteral("cdsPalet"), Tabelas::palet())
    , cdsErrosPalet(QStringLiteral("cdsErrosPalet"), Tabelas::errosPalet())
    , cdsTransferencia(QStringLiteral("cdsTransferencia"), Tabelas::transferencia())
    , cdsTransferenciaItens(QStringLiteral("cdsTransferenciaItens"), Tabelas::transferenciaItens())
{
    setObjectName(QStringLiteral("DMDados"));
    DataModuleCreate();
}

void TDMDados::DataModuleCreate()
{
    cdsPedidoItem.setIndexFieldNames(QStringLiteral("CodPedido;CodItem"));
    cdsErrosPalet.setIndexFieldNames(QStringLiteral("ID"));
    cdsTransferenciaItens.setIndexFieldNames(QStringLiteral("Emb_Codigo"));
    for (platform::Dataset* tabela : {&cdsCarga, &cdsPedido, &cdsPedidoItem, &cdsErros, &cdsTransportadora,
                                      &cdsPalet, &cdsErrosPalet, &cdsTransferencia, &cdsTransferenciaItens})
        tabela->open();

    const QString duasCasas = QStringLiteral("#,##0.00");
    cdsPalet.fieldByName(QStringLiteral("PesoLiquido")).setDisplayFormat(duasCasas);
    cdsPalet.fieldByName(QStringLiteral("PesoBruto")).setDisplayFormat(duasCasas);
    cdsPalet.fieldByName(QStringLiteral("Volumes")).setDisplayFormat(QStringLiteral("#,##0"));
    cdsPalet.fieldByName(QStringLiteral("PesoTara")).setDisplayFormat(duasCasas);

    Permissoes = TPermissoesColetor{};
    connect(&cdsPalet, &platform::Dataset::afterScroll, this, &TDMDados::cdsPaletAfterScroll);
}

void TDMDados::AdicionaLog(const QString& mensagem, const QString& mensagemFormatada)
{
    cdsErros.append();
    cdsErros.fieldByName(QStringLiteral("Mensagem")).setAsString(mensagem);
    cdsErros.fieldByName(QStringLiteral("MensagemFormatada")).setAsString(mensagemFormatada);
    cdsErros.post();
}

// Keeps the pallet error lines narrowed to the current pallet. A row without a
// code yet (just appended) leaves the previous pallet's lines in view.
void TDMDados::cdsPaletAfterScroll()
{
    if (!cdsPalet.isOpen() || cdsPalet.isEmpty())
        return;
    const int codPalet = cdsPalet.fieldByName(QStringLiteral("CodPalet")).asInteger();
    if (codPalet <= 0)
        return;
    cdsErrosPalet.setFiltered(false);
    cdsErrosPalet.setFilter(QStringLiteral("CodPalet = ") + QString::number(codPalet));
    cdsErrosPalet.setFiltered(true);
}
