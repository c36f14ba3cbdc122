#pragma once

#include "dadosdevolucao.h"
#include "leituradofluxo.h"

// A label whose outcome is one line of the log, as returns and tunnel entry record them: the server's
// verdict ("CodBarra : Status Mensagem"), "ERRO NO PROCESSO" when no reply came, or "ERRO:" and the
// failure. A derived read states its request, its server method and its failure message.
template <class Requisicao> class LeituraVeredito : public LeituraDoFluxo<Requisicao, DadosDevolucao> {
protected:
    using Base = LeituraDoFluxo<Requisicao, DadosDevolucao>;
    using Desfecho = LeituraEtiqueta::Desfecho;

    LeituraVeredito(const Requisicao& requisicao, DadosDevolucao& dados, DadosDevolucao::Fluxo fluxo)
        : Base(requisicao, dados, DadosDevolucao::assunto(fluxo))
        , m_fluxo(fluxo) {}

    bool processaSemResposta() const final { return true; }
    QString prefixoDoErro() const final { return QStringLiteral("ERRO:"); }

    void processaRetorno() final {
        if (!this->m_resposta) {
            this->m_msgErro = this->m_resposta.falha() == RespostaServidor::Falha::SemResposta
                                  ? LeituraEtiqueta::SemRespostaDoServidor
                                  : QStringLiteral("ERRO NO PROCESSO");
            mostraErro();
            return;
        }
        const RespostaStatus resposta =
            this->m_dados.registraVeredito(m_fluxo, *this->m_resposta, this->reenviada());
        this->informa(resposta.veredito().desfecho,
                      resposta.status() + QLatin1Char(' ') + resposta.mensagem());
    }

    void mostraErro() final { this->m_dados.registraErro(m_fluxo, this->etiqueta(), this->m_msgErro); }

private:
    const DadosDevolucao::Fluxo m_fluxo;
};
