// The journal of label reads: what it gives back after a crash, a power cut or a normal run, that a read
// is on the disk before it counts as written, and that a journal which cannot be written says so and
// catches up once it can.
#include "diarioleituras.h"

#include <QtTest>

#include <sys/resource.h>

#include <csignal>
#include <future>

namespace {

TRegistroLeitura leitura(qint64 numero, const QString& usuario = QStringLiteral("ana"),
                         const QString& filial = QStringLiteral("1")) {
    TRegistroLeitura r;
    r.Numero = numero;
    r.Quando = QDateTime(QDate(2026, 12, 15), QTime(8, 0), Qt::UTC);
    r.Usuario = usuario;
    r.Filial = filial;
    r.Etiqueta = QStringLiteral("5000%1").arg(numero);
    r.Pedido = {QStringLiteral("TSMExpedicao/SetEtqTransferida"),
                {filial, r.Etiqueta, qint32(3), QStringLiteral("7002"), usuario}};
    return r;
}

QList<qint64> numeros(const QList<TRegistroLeitura>& registros) {
    QList<qint64> n;
    for (const TRegistroLeitura& r : registros)
        n << r.Numero;
    return n;
}

QList<QString> etiquetas(const QList<TRegistroLeitura>& registros) {
    QList<QString> e;
    for (const TRegistroLeitura& r : registros)
        e << r.Etiqueta;
    return e;
}

QByteArray conteudo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void grava(const QString& caminho, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The reads of that operator waiting in the file, with the numbers the file gives them.
QList<TRegistroLeitura> noArquivo(const QString& caminho, const QString& usuario = QStringLiteral("ana")) {
    QString erro;
    return TArquivoDiario(caminho)
        .Aguardando(usuario, std::numeric_limits<qint64>::max(), erro)
        .value_or(QList<TRegistroLeitura>());
}

// What a journal tells the GUI thread.
struct Ouvinte {
    explicit Ouvinte(TDiarioLeituras& diario) {
        QObject::connect(&diario, &TDiarioLeituras::gravadas, &diario,
                         [this](qint64 ate) { gravadasAte = ate; });
        QObject::connect(&diario, &TDiarioLeituras::falhou, &diario,
                         [this](const QString& m) { motivos << m; });
        QObject::connect(&diario, &TDiarioLeituras::encontradas, &diario,
                         [this](const QString&, bool ok, const QList<TRegistroLeitura>& l) {
                             lido = ok;
                             achadas = l;
                             respondeu = true;
                         });
    }
    qint64 gravadasAte = 0;
    QStringList motivos;
    bool respondeu = false;
    bool lido = false;
    QList<TRegistroLeitura> achadas;
};

// Writes to files of this process fail past the given size while it lives, as on a full disk.
class LimiteDeArquivo {
public:
    explicit LimiteDeArquivo(qint64 bytes) {
        getrlimit(RLIMIT_FSIZE, &m_antes);
        m_sinal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite = m_antes;
        limite.rlim_cur = rlim_t(bytes);
        setrlimit(RLIMIT_FSIZE, &limite);
    }
    ~LimiteDeArquivo() {
        setrlimit(RLIMIT_FSIZE, &m_antes);
        std::signal(SIGXFSZ, m_sinal);
    }

private:
    rlimit m_antes{};
    void (*m_sinal)(int) = nullptr;
};

} // namespace

class TstDiarioLeituras : public QObject {
    Q_OBJECT
    QTemporaryDir pasta;
    QString caminho;

private slots:
    void init() {
        caminho = pasta.filePath(QStringLiteral("Tervalo/leituras.diario"));
        QDir(caminho).removeRecursively();
        QFile::remove(caminho);
    }

    // A read written, the program gone before its reply: the next run gets it back exactly as read,
    // numbered before the reads it makes itself; another operator's reads wait for that operator.
    void leituraSobreviveAoFimDoPrograma() {
        {
            TDiarioLeituras diario(caminho);
            Ouvinte ouvinte(diario);
            diario.Acrescenta(leitura(1));
            diario.Acrescenta(leitura(2));
            diario.Acrescenta(leitura(3, QStringLiteral("bruno"), QStringLiteral("2")));
            const qint64 ultimo = diario.Conclui(1);
            QTRY_COMPARE(ouvinte.gravadasAte, ultimo);
        }
        {
            TDiarioLeituras diario(caminho);
            Ouvinte ouvinte(diario);
            diario.Procura(QStringLiteral("ana"));
            QTRY_VERIFY(ouvinte.respondeu);
            QVERIFY(ouvinte.lido);
            // Numbered below this run's reads, in reading order.
            QCOMPARE(numeros(ouvinte.achadas), QList<qint64>{-2});
            const TRegistroLeitura& r = ouvinte.achadas.first();
            QCOMPARE(r.Usuario, QStringLiteral("ana"));
            QCOMPARE(r.Filial, QStringLiteral("1"));
            QCOMPARE(r.Etiqueta, QStringLiteral("50002"));
            QCOMPARE(r.Quando, leitura(2).Quando);
            QCOMPARE(MontarEndereco(QStringLiteral("http://h"), r.Pedido.metodo, r.Pedido.params),
                     MontarEndereco(QStringLiteral("http://h"), leitura(2).Pedido.metodo,
                                    leitura(2).Pedido.params));
            diario.Acrescenta(leitura(1));
        }
        QCOMPARE(etiquetas(noArquivo(caminho)),
                 (QList<QString>{QStringLiteral("50002"), QStringLiteral("50001")}));
        QCOMPARE(numeros(noArquivo(caminho)), (QList<qint64>{2, 5}));
        QCOMPARE(numeros(noArquivo(caminho, QStringLiteral("bruno"))), QList<qint64>{3});
    }

    // What a power cut or a hand leaves behind is read up to the damage, without losing the rest, and a
    // line appended afterwards starts on a line of its own.
    void arquivosDanificados_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<qint64>>("aguardando");

        const QByteArray duas =
            TArquivoDiario::LinhaDaLeitura(leitura(1)) + TArquivoDiario::LinhaDaLeitura(leitura(2));
        const QByteArray terceira = TArquivoDiario::LinhaDaLeitura(leitura(3));

        QTest::newRow("vazio") << QByteArray() << QList<qint64>{};
        QTest::newRow("última linha pela metade")
            << duas + terceira.left(terceira.size() / 2) << QList<qint64>{1, 2};
        QTest::newRow("linha estragada no meio")
            << QByteArray(duas).insert(duas.indexOf('\n') + 1, "{lixo\n") << QList<qint64>{1, 2};
        QTest::newRow("marca de feita pela metade") << duas + "{\"n\":2,\"fei" << QList<qint64>{1, 2};
        QTest::newRow("marca de feita antes da leitura")
            << TArquivoDiario::LinhaDeConclusao(2) + duas << QList<qint64>{1};
        QTest::newRow("leitura repetida")
            << duas + TArquivoDiario::LinhaDaLeitura(leitura(1)) << QList<qint64>{1, 2};
        QTest::newRow("CRLF e linhas em branco")
            << QByteArray(duas).replace("\n", "\r\n\r\n") << QList<qint64>{1, 2};
        QTest::newRow("linha enorme no meio")
            << QByteArray(duas).insert(duas.indexOf('\n') + 1,
                                       QByteArray(3 * TArquivoDiario::TamanhoMaximoLinha, 'x') + '\n')
            << QList<qint64>{1, 2};
        QTest::newRow("linha enorme no fim")
            << duas + QByteArray(3 * TArquivoDiario::TamanhoMaximoLinha, 'x') << QList<qint64>{1, 2};
    }
    void arquivosDanificados() {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<qint64>, aguardando);
        grava(caminho, bytes);
        QCOMPARE(numeros(noArquivo(caminho)), aguardando);

        qint64 base = 0;
        {
            TDiarioLeituras diario(caminho);
            Ouvinte ouvinte(diario);
            diario.Procura(QStringLiteral("ana"));
            QTRY_VERIFY(ouvinte.respondeu);
            QCOMPARE(ouvinte.achadas.size(), aguardando.size());
            if (!aguardando.isEmpty())
                base = aguardando.last() - ouvinte.achadas.last().Numero;
            const qint64 bilhete = diario.Acrescenta(leitura(1));
            QTRY_COMPARE(ouvinte.gravadasAte, bilhete);
        }
        // The damage and the done reads are gone from the file; the new read follows those that wait.
        QCOMPARE(numeros(noArquivo(caminho)).mid(0, aguardando.size()), aguardando);
        QCOMPARE(noArquivo(caminho).size(), aguardando.size() + 1);
        QCOMPARE(noArquivo(caminho).last().Numero, base + 1);
        QString erro;
        const auto resumo = TArquivoDiario(caminho).Resume(erro);
        QVERIFY(resumo);
        QCOMPARE(resumo->danificadas, 0);
        QCOMPARE(resumo->concluidas, 0);
    }

    // Odd files (the fuzzer's seeds, and every input it ever found at fault): the rewrite leaves no damage
    // and no done mark, and each operator's waiting reads as they were.
    void corpus_data() {
        QTest::addColumn<QString>("arquivo");
        const QFileInfoList arquivos =
            QDir(QStringLiteral(DIARIO_CORPUS_DIR)).entryInfoList(QDir::Files, QDir::Name);
        QVERIFY2(!arquivos.isEmpty(), DIARIO_CORPUS_DIR);
        for (const QFileInfo& info : arquivos)
            QTest::newRow(qPrintable(info.fileName())) << info.filePath();
    }
    void corpus() {
        QFETCH(QString, arquivo);
        grava(caminho, conteudo(arquivo));
        const QStringList usuarios{QStringLiteral("ana"), QStringLiteral("bruno"), QString()};
        QList<QList<QString>> antes;
        for (const QString& usuario : usuarios)
            antes << etiquetas(noArquivo(caminho, usuario));
        QString erro;
        QVERIFY2(TArquivoDiario(caminho).Compacta(erro), qPrintable(erro));
        const auto resumo = TArquivoDiario(caminho).Resume(erro);
        QVERIFY(resumo);
        QCOMPARE(resumo->danificadas + resumo->concluidas, 0);
        QVERIFY(resumo->terminaEmQuebra);
        for (qsizetype i = 0; i < usuarios.size(); ++i)
            QCOMPARE(etiquetas(noArquivo(caminho, usuarios[i])), antes[i]);
    }

    // The file is rewritten without what is done: when it is opened, and while it runs once done marks
    // pile up, so it does not grow without end.
    void compactacaoGuardaSoOQueAguarda() {
        {
            TDiarioLeituras diario(caminho);
            Ouvinte ouvinte(diario);
            qint64 bilhete = 0;
            for (qint64 n = 1; n <= 100; ++n) {
                bilhete = diario.Acrescenta(leitura(n));
                if (n % 10 != 0)
                    bilhete = diario.Conclui(n);
            }
            QTRY_COMPARE(ouvinte.gravadasAte, bilhete);
        }
        const qint64 antes = QFileInfo(caminho).size();
        {
            TDiarioLeituras diario(caminho);
            Ouvinte ouvinte(diario);
            const qint64 bilhete = diario.Acrescenta(leitura(1));
            QTRY_COMPARE(ouvinte.gravadasAte, bilhete);
            QVERIFY(QFileInfo(caminho).size() < antes / 5);
            QCOMPARE(numeros(noArquivo(caminho)),
                     (QList<qint64>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 102}));

            // While it runs: every read done, twice as many as it takes to rewrite.
            qint64 ultimo = 0;
            for (qint64 n = 2; n <= 2 * TDiarioLeituras::CompactarAposConcluidas; ++n) {
                diario.Acrescenta(leitura(n));
                ultimo = diario.Conclui(n);
            }
            QTRY_COMPARE(ouvinte.gravadasAte, ultimo);
            QTRY_VERIFY(conteudo(caminho).count('\n') < 2 * TDiarioLeituras::CompactarAposConcluidas);
        }
        QCOMPARE(numeros(noArquivo(caminho)), (QList<qint64>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 102}));
    }

    // A sender waits for its read's line: once told, the line is in the file.
    void remetenteEsperaODisco() {
        TDiarioLeituras diario(caminho);
        const qint64 bilhete = diario.Acrescenta(leitura(1));
        auto espera = std::async(std::launch::async, diario.EsperaPor(bilhete));
        QVERIFY(espera.get());
        QCOMPARE(numeros(noArquivo(caminho)), QList<qint64>{1});
    }

    // A folder where the file should be: told at once with the reason, senders do not wait, and every
    // read made meanwhile reaches the file once the folder is gone.
    void pastaNoLugarDoArquivo() {
        QVERIFY(QDir().mkpath(caminho));
        TDiarioLeituras diario(caminho);
        Ouvinte ouvinte(diario);
        QTRY_COMPARE(ouvinte.motivos.size(), 1);
        QVERIFY2(ouvinte.motivos.first().contains(caminho), qPrintable(ouvinte.motivos.first()));
        QCOMPARE(diario.Falha(), ouvinte.motivos.first());

        const qint64 primeira = diario.Acrescenta(leitura(1));
        QVERIFY(!diario.EsperaPor(primeira)());
        diario.Procura(QStringLiteral("ana"));
        QTRY_VERIFY(ouvinte.respondeu);
        QVERIFY(!ouvinte.lido);

        QVERIFY(QDir(caminho).removeRecursively());
        const qint64 segunda = diario.Acrescenta(leitura(2));
        QTRY_COMPARE(ouvinte.gravadasAte, segunda);
        QVERIFY(diario.Falha().isEmpty());
        QCOMPARE(ouvinte.motivos.size(), 1);
        QCOMPARE(numeros(noArquivo(caminho)), (QList<qint64>{1, 2}));
    }

    // A full disk in the middle of a line: the line is cut, the reason told; once there is room the
    // reads are written again after it, none lost and none glued to the cut line.
    void discoCheio() {
        TDiarioLeituras diario(caminho);
        Ouvinte ouvinte(diario);
        const qint64 primeira = diario.Acrescenta(leitura(1));
        QTRY_COMPARE(ouvinte.gravadasAte, primeira);
        {
            const LimiteDeArquivo cheio(QFileInfo(caminho).size() + 10);
            diario.Acrescenta(leitura(2));
            QTRY_COMPARE(ouvinte.motivos.size(), 1);
        }
        QVERIFY(QFileInfo(caminho).size() > 0);
        QVERIFY(!diario.Falha().isEmpty());
        const qint64 terceira = diario.Acrescenta(leitura(3));
        QTRY_COMPARE(ouvinte.gravadasAte, terceira);
        QVERIFY(diario.Falha().isEmpty());
        QCOMPARE(numeros(noArquivo(caminho)), (QList<qint64>{1, 2, 3}));
    }
};

QTEST_GUILESS_MAIN(TstDiarioLeituras)
#include "tst_diarioleituras.moc"
