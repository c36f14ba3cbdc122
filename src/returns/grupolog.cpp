#include "grupolog.h"

#include "aparencia.h"
#include "dbgrid.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QVBoxLayout>

QGroupBox* criarGrupoLog(QWidget* pai, platform::DataSource* dsErros)
{
    auto* GroupErros = criar<QGroupBox>(pai, "GroupErros");
    GroupErros->setTitle(QStringLiteral("Log"));
    auto* GridErros = criar<platform::DBGrid>(GroupErros, "GridErros");
    GridErros->setDataSource(dsErros);
    GridErros->addColumn(QStringLiteral("Mensagem"), QStringLiteral("MensagemFormatada"), 215);
    GridErros->setFocusPolicy(Qt::NoFocus);
    GridErros->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The message is the whole line: it takes the grid's width, and wraps rather than being cut.
    GridErros->horizontalHeader()->setStretchLastSection(true);
    GridErros->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GridErros->setRowsFitText(true);

    auto* layout = new QVBoxLayout(GroupErros);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(GridErros);
    return GroupErros;
}
