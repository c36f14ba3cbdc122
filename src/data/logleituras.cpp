#include "logleituras.h"

#include "tabelas.h"

namespace {

QString nome(LogLeituras::Fluxo fluxo) {
    switch (fluxo) {
    case LogLeituras::Fluxo::Carga:
        return QStringLiteral("carga");
    case LogLeituras::Fluxo::Devolucao:
        return QStringLiteral("devolucao");
    case LogLeituras::Fluxo::Tunnel:
        return QStringLiteral("tunnel");
    case LogLeituras::Fluxo::Transferencia:
        return QStringLiteral("transferencia");
    }
    return {};
}

} // namespace

LogLeituras::LogLeituras()
    : tabelaErros(QStringLiteral("tabelaErros"), Tabelas::erros()) {
    tabelaErros.open();
}

void LogLeituras::adiciona(Fluxo fluxo, const QString& mensagem, const QString& mensagemFormatada) {
    tabelaErros.append();
    marca(fluxo);
    tabelaErros.fieldByName(QStringLiteral("Mensagem")).setAsString(mensagem);
    tabelaErros.fieldByName(QStringLiteral("MensagemFormatada")).setAsString(mensagemFormatada);
    tabelaErros.post();
}

void LogLeituras::marca(Fluxo fluxo) {
    tabelaErros.fieldByName(QStringLiteral("Fluxo")).setAsString(nome(fluxo));
}

void LogLeituras::mostra(Fluxo fluxo) {
    const QString filtro = QStringLiteral("Fluxo = ") + nome(fluxo);
    if (tabelaErros.isFiltered() && tabelaErros.filter() == filtro)
        return;
    tabelaErros.setFiltered(false);
    tabelaErros.setFilter(filtro);
    tabelaErros.setFiltered(true);
}
