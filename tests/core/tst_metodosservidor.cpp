// Every server method through the real channel against the simulator: the path each one sends, every
// parameter in its place, and a reply the simulator only gives when it read those parameters right.
#include "config.h"
#include "dialogrecorder.h"
#include "metodosservidor.h"
#include "seedloader.h"
#include "simulatorserver.h"
#include "testhome.h"

#include <QTest>

#include <httplib.h>

#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

// One load with an order, two pallets (1 open, 2 closed), loose boxes, a return document and a
// transfer. The numbers differ from each other and from the branch (11), so a parameter sent in
// another's place is refused or finds something else.
const char* const Armazem = R"({
  "operators": [
    {"login": "ana maria", "password": "3333",
     "permissions": ["RemoverEtiquetas", "Expedicao", "Paletizacao", "InserirPaleteEmPalete", "ValidarTransferencia"]}
  ],
  "items": [
    {"code": 21, "subCode": "01", "name": "CAIXA A", "netWeight": 10, "packWeight": 0.5, "boxesPerPallet": 6},
    {"code": 22, "subCode": "07", "name": "CAIXA B", "netWeight": 5, "packWeight": 0.25, "boxesPerPallet": 8}
  ],
  "trucks": [{"entry": 31, "carrierCode": 32, "carrier": "TRANSP", "plate": "AAA1B22", "driver": "ZE"}],
  "loads": [
    {"code": 41, "romaneio": 410, "plate": "",
     "orders": [{"code": 51, "customer": "CLIENTE", "lines": [{"item": 21, "quantity": 40}]}]}
  ],
  "boxes": [
    {"label": "A1", "item": 21, "order": 51},
    {"label": "A2", "item": 21, "order": 51, "loaded": true},
    {"label": "L1", "item": 21},
    {"label": "L2", "item": 21},
    {"label": "L3", "item": 21},
    {"label": "L4", "item": 21},
    {"label": "L5", "item": 21}
  ],
  "pallets": [
    {"code": 1, "item": 21, "open": true, "boxes": ["L1", "L5"]},
    {"code": 2, "item": 21, "open": false, "boxes": ["L2"]}
  ],
  "returnDocuments": [{"number": "61", "boxes": ["L4"]}],
  "transfers": [
    {"code": 71, "situation": "ABERTA", "launched": "2024-05-02",
     "labels": [{"label": 500003, "movement": 9003, "item": 21}]}
  ]
})";

// The simulator logs each request decoded and with the password masked, so its log cannot show the
// path the client really sent. This proxy in front of it records every request target byte for byte
// and passes the request on unchanged.
class Gravador {
public:
    explicit Gravador(int portaDoSimulador)
        : destino_(portaDoSimulador) {
        servidor_.Get(".*", [this](const httplib::Request& pedido, httplib::Response& resposta) {
            {
                const std::lock_guard lock(mutex_);
                caminhos_ << QString::fromStdString(pedido.target);
            }
            httplib::Client cliente("127.0.0.1", destino_);
            cliente.set_url_encode(false);
            const auto doSimulador = cliente.Get(pedido.target.c_str());
            if (!doSimulador) {
                resposta.status = 502;
                return;
            }
            resposta.status = doSimulador->status;
            resposta.set_content(doSimulador->body, doSimulador->get_header_value("Content-Type").c_str());
        });
        porta_ = servidor_.bind_to_any_port("127.0.0.1");
        if (porta_ <= 0)
            throw std::runtime_error("Gravador: no port on 127.0.0.1");
        thread_ = std::thread([this] { servidor_.listen_after_bind(); });
        // stop() cannot end a server whose accept loop has not started yet.
        while (!servidor_.is_running())
            std::this_thread::yield();
    }
    ~Gravador() {
        servidor_.stop();
        thread_.join();
    }
    Gravador(const Gravador&) = delete;
    Gravador& operator=(const Gravador&) = delete;

    QString endereco() const { return QStringLiteral("http://127.0.0.1:%1").arg(porta_); }
    QStringList caminhos() const {
        const std::lock_guard lock(mutex_);
        return caminhos_;
    }

private:
    httplib::Server servidor_;
    std::thread thread_;
    int destino_;
    int porta_ = 0;
    mutable std::mutex mutex_;
    QStringList caminhos_;
};

using Chamada = std::function<Servidor::Resposta()>;

} // namespace

Q_DECLARE_METATYPE(Chamada)

class TstMetodosServidor : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::TestHome> home;
    std::unique_ptr<sim::SimulatorServer> simulador;
    std::unique_ptr<Gravador> gravador;
    std::unique_ptr<testsupport::DialogRecorder> dialogos;

private slots:
    // A fresh warehouse for every row: the rows change it (loads, pallets, validations).
    void init() {
        home = std::make_unique<testsupport::TestHome>();
        simulador = std::make_unique<sim::SimulatorServer>(sim::loadSeed(Armazem), [](const std::string&) {});
        gravador = std::make_unique<Gravador>(simulador->start(0));
        gravarConfig(Config::URLServer, gravador->endereco());
        dialogos = std::make_unique<testsupport::DialogRecorder>();
    }
    void cleanup() {
        dialogos.reset();
        gravador.reset();
        simulador.reset();
        home.reset();
    }

    void enviaCadaParametroNoLugarELeAResposta_data() {
        QTest::addColumn<Chamada>("chamada");
        QTest::addColumn<QString>("caminho"); // after /datasnap/rest/TSMExpedicao/
        QTest::addColumn<QString>("campo");   // inside result[0]
        QTest::addColumn<QString>("esperado");
        using namespace Servidor;
        const QString u = QStringLiteral("ana");

        QTest::newRow("fsLogin") << Chamada([] { return fsLogin("ana maria", "3333"); })
                                 << "fsLogin/ana%20maria/3333"
                                 << ".fields.UsuarioValido"
                                 << "S";
        QTest::newRow("BuscarCarga") << Chamada([u] { return buscarCarga("11", "41", u); })
                                     << "BuscarCarga/11/41/ana"
                                     << ".fields.CodRomaneio"
                                     << "410";
        QTest::newRow("BuscarCaminhao") << Chamada([] { return buscarCaminhao("11"); }) << "BuscarCaminhao/11"
                                        << ".fields.FItems[0].fields.Placa"
                                        << "AAA1B22";
        QTest::newRow("SetCaminhao") << Chamada([] { return setCaminhao(11, 41, 31, "BRA2E19", "CARLA"); })
                                     << "SetCaminhao/11/41/31/BRA2E19/CARLA"
                                     << ""
                                     << "true";
        QTest::newRow("CarregarEtiqueta_Carga")
            << Chamada([u] { return carregarEtiquetaCarga(11, 41, 51, "A1", u); })
            << "CarregarEtiqueta_Carga/11/41/51/A1/ana"
            << ".fields.FItems[0].fields.Sucesso"
            << "S";
        QTest::newRow("RemoverEtiqueta_Carga")
            << Chamada([u] { return removerEtiquetaCarga(11, 41, 51, "A2", u); })
            << "RemoverEtiqueta_Carga/11/41/51/A2/ana"
            << ".fields.FItems[0].fields.Sucesso"
            << "S";
        // Pallet 2's SSCC; the fixed "S" goes between the code and the kind.
        QTest::newRow("GetPaletBySSCC")
            << Chamada([] { return getPaleteBySSCC("11", "078912340000000026", "P"); })
            << "GetPaletBySSCC/11/078912340000000026/S/P"
            << ".fields.PAL_CODIGO"
            << "2";
        QTest::newRow("CriaPalete") << Chamada([u] { return criaPalete("11", u); }) << "CriaPalete/11/ana"
                                    << ".fields.PAL_CODIGO"
                                    << "3";
        QTest::newRow("CriaPaleteProduto") << Chamada([u] { return criaPaleteProduto("11", u, 22, "07"); })
                                           << "CriaPaleteProduto/11/ana/22/07"
                                           << ".fields.TAMANHO_MAXIMO"
                                           << "8";
        QTest::newRow("ReabrePalete")
            << Chamada([u] { return reabrePalete("11", 2, u); }) << "ReabrePalete/11/2/ana"
            << ".fields.Status"
            << "OK";
        QTest::newRow("FechaPalete") << Chamada([] { return fechaPalete("11", 1); }) << "FechaPalete/11/1"
                                     << ".fields.PAL_TRANSFERENCIA"
                                     << "N";
        QTest::newRow("SalvarTara") << Chamada([] { return salvarTara("11", 1, "7.25"); })
                                    << "SalvarTara/11/1/7.25"
                                    << ".fields.PAL_PESO_TARA"
                                    << "7.25";
        QTest::newRow("ImprimirPalete") << Chamada([] { return imprimirPalete(2); }) << "ImprimirPalete/2"
                                        << ""
                                        << "true";
        QTest::newRow("ConsultaItem")
            << Chamada([] { return consultaItem("11", "22"); }) << "ConsultaItem/11/22"
            << ".fields.NomeItem"
            << "CAIXA B";
        // Pallet 1 holds two boxes: three after one goes in, one after one comes out.
        QTest::newRow("InsereNoPalete")
            << Chamada([u] { return insereNoPalete(11, 1, "L3", u); }) << "InsereNoPalete/11/1/L3/ana"
            << ".fields.PAL_VOLUMES"
            << "3";
        QTest::newRow("RetiraDoPalete_SemCarga")
            << Chamada([] { return retiraDoPaleteSemCarga(11, 1, "L1"); })
            << "RetiraDoPalete_SemCarga/11/1/L1"
            << ".fields.PAL_VOLUMES"
            << "1";
        QTest::newRow("Devolver") << Chamada([u] { return devolver("11", "L4", u, "61"); })
                                  << "Devolver/11/L4/ana/61"
                                  << ".fields.Status"
                                  << "OK";
        QTest::newRow("fsEntradaTunnel")
            << Chamada([u] { return fsEntradaTunnel("11", "L4", u); }) << "fsEntradaTunnel/11/L4/ana"
            << ".fields.Status"
            << "OK";
        QTest::newRow("BuscarTransferencia")
            << Chamada([u] { return buscarTransferencia("11", "71", u); }) << "BuscarTransferencia/11/71/ana"
            << ".fields.Situacao"
            << "ABERTA";
        QTest::newRow("SetEtqTransferida")
            << Chamada([u] { return setEtiquetaTransferida("11", "500003", 9003, "71", u); })
            << "SetEtqTransferida/11/500003/9003/71/ana"
            << ".fields.Status"
            << "OK";
    }

    void enviaCadaParametroNoLugarELeAResposta() {
        QFETCH(Chamada, chamada);
        QFETCH(QString, caminho);
        QFETCH(QString, campo);
        QFETCH(QString, esperado);

        const Servidor::Resposta r = chamada();
        QCOMPARE(gravador->caminhos(), QStringList{QStringLiteral("/datasnap/rest/TSMExpedicao/") + caminho});
        QVERIFY2(dialogos->entries().isEmpty(), qPrintable(dialogos->texts().join(QLatin1Char('\n'))));
        QVERIFY(r);
        const platform::JsonNode valor = r->find(QStringLiteral("result[0]") + campo);
        QVERIFY2(!valor.isMissing(), qPrintable(QStringLiteral("result[0]") + campo));
        QCOMPARE(valor.asText(), esperado);
    }
};

QTEST_MAIN(TstMetodosServidor)
#include "tst_metodosservidor.moc"
