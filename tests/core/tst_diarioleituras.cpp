// The journal of label reads: what it gives back after a crash, a power cut or a normal run.
#include "diarioleituras.h"

#include <QtTest>

namespace {

TRegistroLeitura leitura(qint64 numero, const QString& usuario = QStringLiteral("ana"),
                         const QString& filial = QStringLiteral("1"))
{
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

QList<qint64> numeros(const QList<TRegistroLeitura>& registros)
{
    QList<qint64> n;
    for (const TRegistroLeitura& r : registros)
        n << r.Numero;
    return n;
}

QByteArray conteudo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void grava(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

class TstDiarioLeituras : public QObject {
    Q_OBJECT
    QTemporaryDir pasta;
    QString caminho;

private slots:
    void init()
    {
        caminho = pasta.filePath(QStringLiteral("Tervalo/leituras.diario"));
        QFile::remove(caminho);
    }

    // A read written, the program gone before its reply: the next run gets it back exactly as read.
    void leituraSobreviveAoFimDoPrograma()
    {
        {
            TDiarioLeituras diario(caminho);
            QVERIFY(diario.Abre().isEmpty());
            diario.Acrescenta(leitura(1));
            diario.Acrescenta(leitura(2));
            diario.Conclui(1);
            diario.Sincroniza();
        }
        TDiarioLeituras diario(caminho);
        const QList<TRegistroLeitura> aguardando = diario.Abre();
        QCOMPARE(numeros(aguardando), QList<qint64>{2});
        const TRegistroLeitura& r = aguardando.first();
        QCOMPARE(r.Usuario, QStringLiteral("ana"));
        QCOMPARE(r.Filial, QStringLiteral("1"));
        QCOMPARE(r.Etiqueta, QStringLiteral("50002"));
        QCOMPARE(r.Quando, leitura(2).Quando);
        QCOMPARE(r.Pedido.metodo, QStringLiteral("TSMExpedicao/SetEtqTransferida"));
        QCOMPARE(MontarEndereco(QStringLiteral("http://h"), r.Pedido.metodo, r.Pedido.params),
                 MontarEndereco(QStringLiteral("http://h"), leitura(2).Pedido.metodo, leitura(2).Pedido.params));
        QCOMPARE(diario.ProximoNumero(), 3);
    }

    // What a power cut or a hand leaves behind is read up to the damage, without losing the rest.
    void arquivosDanificados_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<qint64>>("aguardando");
        QTest::addColumn<qint64>("proximo");

        TDiarioLeituras modelo(pasta.filePath(QStringLiteral("modelo")));
        modelo.Abre();
        modelo.Acrescenta(leitura(1));
        modelo.Acrescenta(leitura(2));
        const QByteArray duas = conteudo(modelo.Caminho());
        const QByteArray terceira = conteudo(modelo.Caminho()).split('\n').first().replace("\"n\":1", "\"n\":3");

        QTest::newRow("vazio") << QByteArray() << QList<qint64>{} << qint64(1);
        QTest::newRow("última linha pela metade") << duas + terceira.left(terceira.size() / 2) << QList<qint64>{1, 2}
                                                  << qint64(3);
        QTest::newRow("linha estragada no meio")
            << QByteArray(duas).insert(duas.indexOf('\n') + 1, "{lixo\n") << QList<qint64>{1, 2} << qint64(3);
        QTest::newRow("marca de feita pela metade") << duas + "{\"n\":2,\"fei" << QList<qint64>{1, 2} << qint64(3);
        QTest::newRow("CRLF e linhas em branco") << QByteArray(duas).replace("\n", "\r\n\r\n") << QList<qint64>{1, 2}
                                                 << qint64(3);
    }
    void arquivosDanificados()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<qint64>, aguardando);
        QFETCH(qint64, proximo);
        QDir().mkpath(QFileInfo(caminho).absolutePath());
        grava(caminho, bytes);

        TDiarioLeituras diario(caminho);
        QCOMPARE(numeros(diario.Abre()), aguardando);
        QCOMPARE(diario.ProximoNumero(), proximo);
        // The damage is gone from the file, so a line appended now starts on a line of its own.
        diario.Acrescenta(leitura(proximo));
        TDiarioLeituras depois(caminho);
        QCOMPARE(numeros(depois.Abre()), aguardando + QList<qint64>{proximo});
    }

    // Every operator's and branch's reads are kept: the journal decides nothing about who sends them.
    void leiturasDeOutrosOperadoresFicam()
    {
        {
            TDiarioLeituras diario(caminho);
            diario.Abre();
            diario.Acrescenta(leitura(1, QStringLiteral("ana")));
            diario.Acrescenta(leitura(2, QStringLiteral("bruno")));
            diario.Acrescenta(leitura(3, QStringLiteral("ana"), QStringLiteral("2")));
        }
        TDiarioLeituras diario(caminho);
        const QList<TRegistroLeitura> aguardando = diario.Abre();
        QCOMPARE(numeros(aguardando), (QList<qint64>{1, 2, 3}));
        QCOMPARE(aguardando.at(1).Usuario, QStringLiteral("bruno"));
        QCOMPARE(aguardando.at(2).Filial, QStringLiteral("2"));
    }

    // Rewriting keeps only what still waits, so the file does not grow without end.
    void compactacaoGuardaSoOQueAguarda()
    {
        TDiarioLeituras diario(caminho);
        diario.Abre();
        QList<TRegistroLeitura> aguardando;
        for (qint64 n = 1; n <= 100; ++n) {
            diario.Acrescenta(leitura(n));
            if (n % 10 == 0)
                aguardando << leitura(n);
            else
                diario.Conclui(n);
        }
        QCOMPARE(diario.Concluidas(), 90);
        const qint64 antes = QFileInfo(caminho).size();
        diario.Compacta(aguardando);
        QCOMPARE(diario.Concluidas(), 0);
        QVERIFY(QFileInfo(caminho).size() < antes / 5);
        diario.Acrescenta(leitura(101));

        TDiarioLeituras depois(caminho);
        QCOMPARE(numeros(depois.Abre()), (QList<qint64>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 101}));
        QCOMPARE(depois.ProximoNumero(), 102);
    }
};

QTEST_GUILESS_MAIN(TstDiarioLeituras)
#include "tst_diarioleituras.moc"
