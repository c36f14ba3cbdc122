// The journal of label reads: what it gives back after a crash, a power cut or a normal run, that a read
// is on the disk before it counts as written, and that a journal which cannot be written says so and
// catches up once it can.
#include "diarioleituras.h"

#include <QTest>

#include <sys/resource.h>

#include <csignal>

namespace {

RegistroLeitura leitura(qint64 numero, const QString& usuario = QStringLiteral("ana"),
                        const QString& filial = QStringLiteral("1")) {
    RegistroLeitura r;
    r.numero = numero;
    r.quando = QDateTime(QDate(2026, 12, 15), QTime(8, 0), Qt::UTC);
    r.usuario = usuario;
    r.filial = filial;
    r.etiqueta = QStringLiteral("5000%1").arg(numero);
    r.pedido = {QStringLiteral("TSMExpedicao/SetEtqTransferida"),
                {filial, r.etiqueta, qint32(3), QStringLiteral("7002"), usuario}};
    return r;
}

QList<qint64> numeros(const QList<RegistroLeitura>& registros) {
    QList<qint64> n;
    for (const RegistroLeitura& r : registros)
        n << r.numero;
    return n;
}

QList<QString> etiquetas(const QList<RegistroLeitura>& registros) {
    QList<QString> e;
    for (const RegistroLeitura& r : registros)
        e << r.etiqueta;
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
QList<RegistroLeitura> noArquivo(const QString& caminho, const QString& usuario = QStringLiteral("ana")) {
    QString erro;
    return ArquivoDiario(caminho)
        .aguardando(usuario, std::numeric_limits<qint64>::max(), erro)
        .value_or(QList<RegistroLeitura>());
}

// What a journal tells the GUI thread.
struct Ouvinte {
    explicit Ouvinte(DiarioLeituras& diario) {
        QObject::connect(&diario, &DiarioLeituras::gravadas, &diario,
                         [this](qint64 ate) { gravadasAte = ate; });
        QObject::connect(&diario, &DiarioLeituras::falhou, &diario,
                         [this](const QString& m) { motivos << m; });
        QObject::connect(&diario, &DiarioLeituras::encontradas, &diario,
                         [this](const QString&, bool ok, const QList<RegistroLeitura>& l) {
                             lido = ok;
                             achadas = l;
                             respondeu = true;
                         });
    }
    qint64 gravadasAte = 0;
    QStringList motivos;
    bool respondeu = false;
    bool lido = false;
    QList<RegistroLeitura> achadas;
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
            DiarioLeituras diario(caminho);
            Ouvinte ouvinte(diario);
            diario.acrescenta(leitura(1));
            diario.acrescenta(leitura(2));
            diario.acrescenta(leitura(3, QStringLiteral("bruno"), QStringLiteral("2")));
            const qint64 ultimo = diario.conclui(1);
            QTRY_COMPARE(ouvinte.gravadasAte, ultimo);
        }
        {
            DiarioLeituras diario(caminho);
            Ouvinte ouvinte(diario);
            diario.procura(QStringLiteral("ana"));
            QTRY_VERIFY(ouvinte.respondeu);
            QVERIFY(ouvinte.lido);
            // Numbered below this run's reads, in reading order.
            QCOMPARE(numeros(ouvinte.achadas), QList<qint64>{-2});
            const RegistroLeitura& r = ouvinte.achadas.first();
            QCOMPARE(r.usuario, QStringLiteral("ana"));
            QCOMPARE(r.filial, QStringLiteral("1"));
            QCOMPARE(r.etiqueta, QStringLiteral("50002"));
            QCOMPARE(r.quando, leitura(2).quando);
            QCOMPARE(montarEndereco(QStringLiteral("http://h"), r.pedido.metodo, r.pedido.params),
                     montarEndereco(QStringLiteral("http://h"), leitura(2).pedido.metodo,
                                    leitura(2).pedido.params));
            diario.acrescenta(leitura(1));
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
            ArquivoDiario::linhaDaLeitura(leitura(1)) + ArquivoDiario::linhaDaLeitura(leitura(2));
        const QByteArray terceira = ArquivoDiario::linhaDaLeitura(leitura(3));

        QTest::newRow("vazio") << QByteArray() << QList<qint64>{};
        QTest::newRow("última linha pela metade")
            << duas + terceira.left(terceira.size() / 2) << QList<qint64>{1, 2};
        QTest::newRow("linha estragada no meio")
            << QByteArray(duas).insert(duas.indexOf('\n') + 1, "{lixo\n") << QList<qint64>{1, 2};
        QTest::newRow("marca de feita pela metade") << duas + "{\"n\":2,\"fei" << QList<qint64>{1, 2};
        QTest::newRow("marca de feita antes da leitura")
            << ArquivoDiario::linhaDeConclusao(2) + duas << QList<qint64>{1};
        QTest::newRow("leitura repetida")
            << duas + ArquivoDiario::linhaDaLeitura(leitura(1)) << QList<qint64>{1, 2};
        QTest::newRow("CRLF e linhas em branco")
            << QByteArray(duas).replace("\n", "\r\n\r\n") << QList<qint64>{1, 2};
        QTest::newRow("linha enorme no meio")
            << QByteArray(duas).insert(duas.indexOf('\n') + 1,
                                       QByteArray(3 * ArquivoDiario::TamanhoMaximoLinha, 'x') + '\n')
            << QList<qint64>{1, 2};
        QTest::newRow("linha enorme no fim")
            << duas + QByteArray(3 * ArquivoDiario::TamanhoMaximoLinha, 'x') << QList<qint64>{1, 2};
    }
    void arquivosDanificados() {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<qint64>, aguardando);
        grava(caminho, bytes);
        QCOMPARE(numeros(noArquivo(caminho)), aguardando);

        qint64 base = 0;
        {
            DiarioLeituras diario(caminho);
            Ouvinte ouvinte(diario);
            diario.procura(QStringLiteral("ana"));
            QTRY_VERIFY(ouvinte.respondeu);
            QCOMPARE(ouvinte.achadas.size(), aguardando.size());
            if (!aguardando.isEmpty())
                base = aguardando.last() - ouvinte.achadas.last().numero;
            const qint64 bilhete = diario.acrescenta(leitura(1));
            QTRY_COMPARE(ouvinte.gravadasAte, bilhete);
        }
        // The damage and the done reads are gone from the file; the new read follows those that wait.
        QCOMPARE(numeros(noArquivo(caminho)).mid(0, aguardando.size()), aguardando);
        QCOMPARE(noArquivo(caminho).size(), aguardando.size() + 1);
        QCOMPARE(noArquivo(caminho).last().numero, base + 1);
        QString erro;
        const auto resumo = ArquivoDiario(caminho).resume(erro);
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
        QVERIFY2(ArquivoDiario(caminho).compacta(erro), qPrintable(erro));
        const auto resumo = ArquivoDiario(caminho).resume(erro);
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
            DiarioLeituras diario(caminho);
            Ouvinte ouvinte(diario);
            qint64 bilhete = 0;
            for (qint64 n = 1; n <= 100; ++n) {
                bilhete = diario.acrescenta(leitura(n));
                if (n % 10 != 0)
                    bilhete = diario.conclui(n);
            }
            QTRY_COMPARE(ouvinte.gravadasAte, bilhete);
        }
        const qint64 antes = QFileInfo(caminho).size();
        {
            DiarioLeituras diario(caminho);
            Ouvinte ouvinte(diario);
            const qint64 bilhete = diario.acrescenta(leitura(1));
            QTRY_COMPARE(ouvinte.gravadasAte, bilhete);
            QVERIFY(QFileInfo(caminho).size() < antes / 5);
            QCOMPARE(numeros(noArquivo(caminho)),
                     (QList<qint64>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 102}));

            // While it runs: every read done, twice as many as it takes to rewrite.
            qint64 ultimo = 0;
            for (qint64 n = 2; n <= 2 * DiarioLeituras::CompactarAposConcluidas; ++n) {
                diario.acrescenta(leitura(n));
                ultimo = diario.conclui(n);
            }
            QTRY_COMPARE(ouvinte.gravadasAte, ultimo);
            QTRY_VERIFY(conteudo(caminho).count('\n') < 2 * DiarioLeituras::CompactarAposConcluidas);
        }
        QCOMPARE(numeros(noArquivo(caminho)), (QList<qint64>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 102}));
    }

    // A folder where the file should be: told at once with the reason, and every read made meanwhile
    // reaches the file once the folder is gone.
    void pastaNoLugarDoArquivo() {
        QVERIFY(QDir().mkpath(caminho));
        DiarioLeituras diario(caminho);
        Ouvinte ouvinte(diario);
        QTRY_COMPARE(ouvinte.motivos.size(), 1);
        QVERIFY2(ouvinte.motivos.first().contains(caminho), qPrintable(ouvinte.motivos.first()));
        QCOMPARE(diario.falha(), ouvinte.motivos.first());

        diario.acrescenta(leitura(1));
        diario.procura(QStringLiteral("ana"));
        QTRY_VERIFY(ouvinte.respondeu);
        QVERIFY(!ouvinte.lido);

        QVERIFY(QDir(caminho).removeRecursively());
        const qint64 segunda = diario.acrescenta(leitura(2));
        QTRY_COMPARE(ouvinte.gravadasAte, segunda);
        QVERIFY(diario.falha().isEmpty());
        QCOMPARE(ouvinte.motivos.size(), 1);
        QCOMPARE(numeros(noArquivo(caminho)), (QList<qint64>{1, 2}));
    }

    // A full disk in the middle of a line: the line is cut, the reason told; once there is room the
    // reads are written again after it, none lost and none glued to the cut line.
    void discoCheio() {
        DiarioLeituras diario(caminho);
        Ouvinte ouvinte(diario);
        const qint64 primeira = diario.acrescenta(leitura(1));
        QTRY_COMPARE(ouvinte.gravadasAte, primeira);
        {
            const LimiteDeArquivo cheio(QFileInfo(caminho).size() + 10);
            diario.acrescenta(leitura(2));
            QTRY_COMPARE(ouvinte.motivos.size(), 1);
        }
        QVERIFY(QFileInfo(caminho).size() > 0);
        QVERIFY(!diario.falha().isEmpty());
        const qint64 terceira = diario.acrescenta(leitura(3));
        QTRY_COMPARE(ouvinte.gravadasAte, terceira);
        QVERIFY(diario.falha().isEmpty());
        QCOMPARE(numeros(noArquivo(caminho)), (QList<qint64>{1, 2, 3}));
    }
};

QTEST_GUILESS_MAIN(TstDiarioLeituras)
#include "tst_diarioleituras.moc"
