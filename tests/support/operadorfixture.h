#pragma once

#include "config.h"
#include "dadosdocoletor.h"
#include "dialogrecorder.h"
#include "fakeserver.h"
#include "telas.h"
#include "testhome.h"

#include <QString>

// A logged-in operator "op" on branch "01" against a fake server, with a dialog recorder and the data
// module, which applies the program's own regional settings and so comes before any widget. The home
// is built first, since everything after it reads or writes the configuration there.
struct OperadorFixture {
    testsupport::TestHome home;
    testsupport::FakeServer servidor;
    testsupport::DialogRecorder dialogos;
    DadosDoColetor dados;

    static inline const QString Raiz = QStringLiteral("/datasnap/rest/TSMExpedicao/");

    OperadorFixture() {
        dados.permissoes.usuario = QStringLiteral("op");
        gravarConfig(Config::URLServer, QString::fromLatin1(servidor.baseUrl()));
        gravarConfig(Config::Filial, QStringLiteral("01"));
    }
};
