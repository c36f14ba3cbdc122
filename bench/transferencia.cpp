// Opening a stock transfer of 100, 1,000 and 10,000 labels (or the sizes given): its reply parsed and
// loaded into the tables as the lookup does (JsonReply::parse + carregaTransferencia), beside a bare
// QJsonDocument::fromJson of the same body, in alternating rounds so both meet the same heap; then the
// validation screen opened on it and painted once. Medians.
// Usage: bench_transferencia [labels...]
#include "dadosdocoletor.h"
#include "fluxotransferencia.h"
#include "jsonreply.h"
#include "medidas.h"
#include "telatransferencia.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

using namespace bench;

namespace {

constexpr int Rodadas = 11;

void abrir(DadosDoColetor& dados, const QByteArray& corpo) {
    QString erro;
    const auto resposta = platform::JsonReply::parse(corpo, &erro);
    if (!resposta)
        throw std::runtime_error(erro.toStdString());
    dados.transferencia.carregaTransferencia(*resposta);
}

void medir(DadosDoColetor& dados, int etiquetas) {
    const QByteArray corpo = corpoDaTransferencia(100001, etiquetas);
    qsizetype sumidouro = 0;
    const auto guardada = platform::JsonReply::parse(corpo, nullptr);
    QList<double> simples, abertura, leitura, carga, tela;
    for (int rodada = 0; rodada < Rodadas; ++rodada) {
        auto inicio = Relogio::now();
        sumidouro += QJsonDocument::fromJson(corpo).object().size();
        simples << msDesde(inicio);

        inicio = Relogio::now();
        abrir(dados, corpo);
        abertura << msDesde(inicio);

        // Where the opening's time goes: the reader's parse, then the tables filled from a parsed reply.
        inicio = Relogio::now();
        sumidouro += platform::JsonReply::parse(corpo, nullptr) != nullptr;
        leitura << msDesde(inicio);
        inicio = Relogio::now();
        dados.transferencia.carregaTransferencia(*guardada);
        carga << msDesde(inicio);

        inicio = Relogio::now();
        {
            TelaTransferencia validacao(dados.transferencia);
            validacao.show();
            validacao.repaint();
        }
        tela << msDesde(inicio);
    }
    if (dados.transferencia.etiquetas().size() != etiquetas || sumidouro == 0)
        std::printf("  ! %d labels loaded of %d: the figures below do not count\n",
                    dados.transferencia.etiquetas().size(), etiquetas);

    std::printf("%d labels (reply %.2f MB), %d rounds\n", etiquetas, double(corpo.size()) / 1e6, Rodadas);
    relatar("opening a transfer (parse + load)", mediana(abertura), "bare fromJson", mediana(simples), "ms",
            "<= 3x");
    relatar("  of which JsonReply::parse", mediana(leitura), "ms", "");
    relatar("  of which carregaTransferencia", mediana(carga), "ms", "");
    relatar("its screen shown and painted", mediana(tela), "ms", "< 16 ms, whatever the size");
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QTemporaryDir casa;
    qputenv("HOME", casa.path().toUtf8());
    qunsetenv("XDG_DOCUMENTS_DIR");
    DadosDoColetor dados;
    dados.permissoes.usuario = QStringLiteral("op");
    QList<int> tamanhos;
    for (int i = 1; i < argc; ++i)
        tamanhos << std::max(1, std::atoi(argv[i]));
    if (tamanhos.isEmpty())
        tamanhos = {100, 1000, 10000};
    for (const int etiquetas : tamanhos)
        medir(dados, etiquetas);
    return 0;
}
