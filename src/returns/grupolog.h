#pragma once

class QGroupBox;
class QWidget;

namespace platform {
class DataSource;
}

// The "Log" box of the returns and tunnel screens: a read-only grid of the log's messages, newest
// line in view, each line wrapped to show all of its text. It is these screens' status.
QGroupBox* criarGrupoLog(QWidget* pai, platform::DataSource* dsErros);
