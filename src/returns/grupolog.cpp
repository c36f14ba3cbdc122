#include "grupolog.h"

#include "aparencia.h"
#include "dbgrid.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QVBoxLayout>

QGroupBox* criarGrupoLog(QWidget* pai, platform::DataSource* dsErros) {
    auto* grpLog = criar<QGroupBox>(pai, "grpLog");
    grpLog->setTitle(QStringLiteral("Log"));
    auto* grdErros = criar<platform::DBGrid>(grpLog, "grdErros");
    grdErros->setDataSource(dsErros);
    grdErros->addColumn(QStringLiteral("Mensagem"), QStringLiteral("MensagemFormatada"), 215);
    grdErros->setFocusPolicy(Qt::NoFocus);
    grdErros->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The message is the whole line: it takes the grid's width, and wraps rather than being cut.
    grdErros->horizontalHeader()->setStretchLastSection(true);
    grdErros->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdErros->setRowsFitText(true);

    auto* layout = new QVBoxLayout(grpLog);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(grdErros);
    return grpLog;
}
