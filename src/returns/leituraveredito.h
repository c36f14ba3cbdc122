#pragma once

#include "dadosdevolucao.h"
#include "leituraetiqueta.h"

// A label whose outcome is one line of the log, as returns and tunnel entry record them: the server's
// verdict ("CodBarra : Status Mensagem"), "ERRO NO PROCESSO" when no reply came, or "ERRO:" and the
// failure. A derived worker states its request, its call and its failure message.
class TProcessaVeredito : public TProcessaEtiqueta {
protected:
    TProcessaVeredito(TDadosDevolucao& dados, TDadosDevolucao::Fluxo fluxo, const QString& etiqueta);

    bool ProcessaSemResposta() const final { return true; }
    QString PrefixoDoErro() const final;
    void ProcessaRetorno() final;
    void MostraErro() final;

private:
    TDadosDevolucao& m_dados;
    const TDadosDevolucao::Fluxo m_fluxo;
};
