#include "logleituras.h"

#include "conversions.h"
#include "rowfilter.h"

#include <utility>

namespace {

// The sizes the lines were always kept in, cut at a whole character.
constexpr int BytesDaMensagem = 500;
constexpr int BytesDaMensagemFormatada = 5000;
constexpr int BytesDoNomeDoItem = 255;

} // namespace

LogLeituras::LogLeituras()
    : m_linhas(QStringLiteral("tabelaErros"),
               {{QStringLiteral("Mensagem"), [](const Linha& l) { return l.mensagemFormatada; }}}) {}

QAbstractItemModel* LogLeituras::vistaDo(Fluxo fluxo, QObject* parent) const {
    auto* vista = new platform::RowFilter(parent);
    vista->setSourceModel(&m_linhas);
    vista->setAccepts([this, fluxo](int linha) { return m_linhas.at(linha).fluxo == fluxo; });
    return vista;
}

void LogLeituras::adiciona(Linha linha) {
    using platform::convert::cutUtf8;
    linha.mensagem = cutUtf8(linha.mensagem, BytesDaMensagem);
    linha.mensagemFormatada = cutUtf8(linha.mensagemFormatada, BytesDaMensagemFormatada);
    linha.nomeItem = cutUtf8(linha.nomeItem, BytesDoNomeDoItem);
    m_linhas.append(std::move(linha));
}

void LogLeituras::adiciona(Fluxo fluxo, const QString& mensagem, const QString& mensagemFormatada,
                           AcompanhamentoLeituras::Desfecho desfecho) {
    Linha linha;
    linha.fluxo = fluxo;
    linha.mensagem = mensagem;
    linha.mensagemFormatada = mensagemFormatada;
    linha.desfecho = desfecho;
    adiciona(std::move(linha));
}

void LogLeituras::limpa() {
    m_linhas.clear();
}
