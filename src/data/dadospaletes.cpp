#include "dadospaletes.h"

#include "tabelas.h"

TDadosPaletes::TDadosPaletes()
    : cdsPalet(QStringLiteral("cdsPalet"), Tabelas::palet())
    , cdsErrosPalet(QStringLiteral("cdsErrosPalet"), Tabelas::errosPalet())
{
    cdsErrosPalet.setIndexFieldNames(QStringLiteral("ID"));
    cdsPalet.open();
    cdsErrosPalet.open();

    const QString duasCasas = QStringLiteral("#,##0.00");
    cdsPalet.fieldByName(QStringLiteral("PesoLiquido")).setDisplayFormat(duasCasas);
    cdsPalet.fieldByName(QStringLiteral("PesoBruto")).setDisplayFormat(duasCasas);
    cdsPalet.fieldByName(QStringLiteral("Volumes")).setDisplayFormat(QStringLiteral("#,##0"));
    cdsPalet.fieldByName(QStringLiteral("PesoTara")).setDisplayFormat(duasCasas);

    QObject::connect(&cdsPalet, &platform::Dataset::afterScroll, &cdsPalet, [this] { cdsPaletAfterScroll(); });
}

// Keeps the pallet error lines narrowed to the current pallet. A row without a
// code yet (just appended) leaves the previous pallet's lines in view.
void TDadosPaletes::cdsPaletAfterScroll()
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
