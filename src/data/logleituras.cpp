#include "logleituras.h"

#include "tabelas.h"

TLogLeituras::TLogLeituras()
    : cdsErros(QStringLiteral("cdsErros"), Tabelas::erros())
{
    cdsErros.open();
}

void TLogLeituras::Adiciona(const QString& mensagem, const QString& mensagemFormatada)
{
    cdsErros.append();
    cdsErros.fieldByName(QStringLiteral("Mensagem")).setAsString(mensagem);
    cdsErros.fieldByName(QStringLiteral("MensagemFormatada")).setAsString(mensagemFormatada);
    cdsErros.post();
}
