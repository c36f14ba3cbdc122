#include "respostacarga.h"

#include "jsonreply.h"
#include "listas.h"

RespostaCarga::RespostaCarga(const platform::JsonReply& resposta) {
    const platform::JsonNode lista = resposta.get(QStringLiteral("result[0].fields"));
    const int total = tamanhoDaLista(lista);
    const platform::JsonNode fitems = lista.get(QStringLiteral("FItems"));
    m_retornos.reserve(total);
    for (int i = 0; i < total; ++i)
        m_retornos << leRetorno(fitems.at(i).get(QStringLiteral("fields")));
}

RetornoEtiqueta RespostaCarga::leRetorno(const platform::JsonNode& campos) {
    RetornoEtiqueta ret;
    ret.tipo = campos.get(QStringLiteral("Tipo")).asText();
    ret.codBarra = campos.get(QStringLiteral("CodBarra")).asText();
    ret.codItem = campos.get(QStringLiteral("CodItem")).asInteger();
    ret.nomeItem = campos.get(QStringLiteral("NomeItem")).asText();
    ret.codPedido = campos.get(QStringLiteral("CodPedido")).asInteger();
    ret.codCarga = campos.get(QStringLiteral("CodCarga")).asInteger();
    ret.pesoLiquido = campos.get(QStringLiteral("PesoLiquido")).asNumber();
    ret.pesoEmbalagem = campos.get(QStringLiteral("PesoEmbalagem")).asNumber();
    ret.sucesso = campos.get(QStringLiteral("Sucesso")).asText();
    ret.mensagem = campos.get(QStringLiteral("Mensagem")).asText();
    return ret;
}

RespostaCarga::Apuracao RespostaCarga::apuracao() const {
    Apuracao apuracao;
    apuracao.processadas = int(m_retornos.size());
    for (const RetornoEtiqueta& ret : m_retornos) {
        if (ret.sucesso == QLatin1String("S")) {
            ++apuracao.aceitas;
        } else {
            ++apuracao.recusadas;
            apuracao.ultimaRecusa = ret.mensagem;
        }
    }
    return apuracao;
}

VereditoLeitura RespostaCarga::veredito() const {
    using Desfecho = AcompanhamentoLeituras::Desfecho;
    const Apuracao apurada = apuracao();
    if (apurada.processadas == 0)
        return {Desfecho::Falhou, QStringLiteral("o servidor não devolveu nenhum resultado.")};
    if (apurada.recusadas > 0)
        return {Desfecho::Recusada, apurada.ultimaRecusa};
    return {Desfecho::Aceita, m_retornos.first().mensagem};
}

VereditoLeitura RespostaCarga::vereditoDe(const platform::JsonReply& resposta) {
    return RespostaCarga(resposta).veredito();
}
