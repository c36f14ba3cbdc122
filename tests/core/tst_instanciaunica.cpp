// One program per home folder: a second one is refused while the first runs, and the lock of one that
// was killed is taken over. The other program is this test's own binary, started again.
#include "instanciaunica.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

const char* const SeguraTrava = "--segura-trava";

// The other program: takes the lock, says how it went, and holds it until killed.
int seguraTrava(const QString& caminho) {
    // Named as the program names itself, so the lock looks like the program's own.
    QCoreApplication::setApplicationName(QStringLiteral("Coletor"));
    InstanciaUnica instancia(caminho);
    std::printf("%d\n", int(instancia.obtem()));
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}

} // namespace

class TstInstanciaUnica : public QObject {
    Q_OBJECT

private slots:
    void segundoProgramaERecusadoETravaDeQuemMorreuEAssumida() {
        QTemporaryDir pasta;
        const QString caminho = pasta.filePath(QStringLiteral("Tervalo/coletor.lock"));
        QProcess outro;
        outro.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(SeguraTrava), caminho});
        QVERIFY(outro.waitForReadyRead(30000));
        QCOMPARE(outro.readLine().trimmed().toInt(), int(InstanciaUnica::Resultado::Obtida));

        QCOMPARE(InstanciaUnica(caminho).obtem(), InstanciaUnica::Resultado::JaAberta);

        // Killed as a crash or a pulled battery ends it: its lock stays behind, and is taken over.
        outro.kill();
        QVERIFY(outro.waitForFinished(30000));
        QVERIFY(QFile::exists(caminho));
        InstanciaUnica depois(caminho);
        QCOMPARE(depois.obtem(), InstanciaUnica::Resultado::Obtida);
        // Also within this program: a second attempt is refused while the first holds the lock.
        QCOMPARE(InstanciaUnica(caminho).obtem(), InstanciaUnica::Resultado::JaAberta);
    }
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], SeguraTrava) == 0)
        return seguraTrava(QString::fromLocal8Bit(argv[2]));
    TstInstanciaUnica teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_instanciaunica.moc"
