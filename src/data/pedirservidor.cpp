#include "pedirservidor.h"

#include "dialogs.h"

bool pedirAoServidor(const QString& acao, const RespostaServidor& resposta,
                     const std::function<void(const platform::JsonReply&)>& aplicar) {
    if (!resposta) {
        platform::showMessage(textoDaFalha(acao, resposta));
        return false;
    }
    try {
        if (aplicar)
            aplicar(*resposta);
    } catch (const std::exception& erro) {
        platform::showMessage(acao + QStringLiteral("\nA resposta do servidor não pôde ser lida: ") +
                              QString::fromUtf8(erro.what()));
        return false;
    }
    return true;
}
