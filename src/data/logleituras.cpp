#include "logleituras.h"

#include "tabelas.h"

namespace {

QString nome(TLogLeituras::Fluxo fluxo) {
    switch (fluxo) {
    case TLogLeituras::Fluxo::Carga:
        return QStringLiteral("carga");
    case TLogLeituras::Fluxo::Devolucao:
        return QStringLiteral("devolucao");
    case TLogLeituras::Fluxo::Tunnel:
        return QStringLiteral("tunnel");
    case TLogLeituras::Fluxo::Transferencia:
        return QStringLiteral("transferencia");
    }
    return {};
}

} // namespace

TLogLeituras::TLogLeituras()
    : cdsErros(QStringLiteral("cdsErros"), Tabelas::erros()) {
    cdsErros.open();
}

void TLogLeituras::Adiciona(Fluxo fluxo, const QString& mensagem, const QString& mensagemFormatada) {
    cdsErros.append();
    Marca(fluxo);
    cdsErros.fieldByName(QStringLiteral("Mensagem")).setAsString(mensagem);
    cdsErros.fieldByName(QStringLiteral("MensagemFormatada")).setAsString(mensagemFormatada);
    cdsErros.post();
}

void TLogLeituras::Marca(Fluxo fluxo) {
    cdsErros.fieldByName(QStringLiteral("Fluxo")).setAsString(nome(fluxo));
}

void TLogLeituras::Mostra(Fluxo fluxo) {
    const QString filtro = QStringLiteral("Fluxo = ") + nome(fluxo);
    if (cdsErros.isFiltered() && cdsErros.filter() == filtro)
        return;
    cdsErros.setFiltered(false);
    cdsErros.setFilter(filtro);
    cdsErros.setFiltered(true);
}
