#pragma once

#include "dadosdevolucao.h"
#include "leituraetiqueta.h"

// A label whose outcome is one line of the log, as returns and tunnel entry record them: the server's
// verdict ("CodBarra : Status Mensagem"), "ERRO NO PROCESSO" when no reply came, or "ERRO:" and the
// failure. A derived worker states its request, its call and its failure message.
class LeituraVeredito : public LeituraEtiqueta {
protected:
    LeituraVeredito(DadosDevolucao& dados, DadosDevolucao::Fluxo fluxo, const QString& etiqueta);

    bool processaSemResposta() const final { return true; }
    QString prefixoDoErro() const final;
    void processaRetorno() final;
    void mostraErro() final;

private:
    DadosDevolucao& m_dados;
    const DadosDevolucao::Fluxo m_fluxo;
};
