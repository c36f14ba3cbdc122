/*
 * Checks how lerOpcoesDeTela() combines the command line with the saved settings into a mode, an
 * optional scale and a list of problems. Each row of opcoes_data() gives the input and the
 * expected result, and opcoes() writes the two settings into a new TestHome before it makes the
 * call. No window is opened.
 */
#include "config.h"
#include "opcoesdetela.h"
#include "testhome.h"

#include <QTest>

using Modo = platform::ScreenFit::Mode;

// How the display is taken: the command line, else the settings, else the screen's shape; Qt's own
// options beside ours are left alone, and an unusable scale is told and left to the screen's size.
class TstOpcoesDeTela : public QObject {
    Q_OBJECT

private slots:
    // "Tela" is expected to be read without regard to spaces or case, and an unknown value such as
    // "grande" falls back to Automatic with no problem counted. An unusable "Escala" differs: it
    // leaves no scale and counts one problem.
    void opcoes_data() {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("tela");   // "Tela" in config.ini
        QTest::addColumn<QString>("escala"); // "Escala" in config.ini
        QTest::addColumn<Modo>("modo");
        QTest::addColumn<double>("escalaPedida"); // 0: none
        QTest::addColumn<int>("problemas");
        const QStringList nada;
        QTest::newRow("nothing said")
            << nada << QStringLiteral("") << QStringLiteral("") << Modo::Automatic << 0.0 << 0;
        QTest::newRow("settings: full screen")
            << nada << QStringLiteral("cheia") << QStringLiteral("") << Modo::FullScreen << 0.0 << 0;
        QTest::newRow("settings: window, spaced, upper case")
            << nada << QStringLiteral(" Janela ") << QStringLiteral("") << Modo::Window << 0.0 << 0;
        QTest::newRow("settings: other value")
            << nada << QStringLiteral("grande") << QStringLiteral("") << Modo::Automatic << 0.0 << 0;
        QTest::newRow("settings: scale")
            << nada << QStringLiteral("") << QStringLiteral("2") << Modo::Automatic << 2.0 << 0;
        QTest::newRow("settings: scale with a comma")
            << nada << QStringLiteral("") << QStringLiteral("1,5") << Modo::Automatic << 1.5 << 0;
        QTest::newRow("settings: unusable scale")
            << nada << QStringLiteral("") << QStringLiteral("dois") << Modo::Automatic << 0.0 << 1;
        QTest::newRow("settings: scale too small")
            << nada << QStringLiteral("") << QStringLiteral("0.5") << Modo::Automatic << 0.0 << 1;
        QTest::newRow("command line: full screen") << QStringList{"--tela-cheia"} << QStringLiteral("janela")
                                                   << QStringLiteral("") << Modo::FullScreen << 0.0 << 0;
        QTest::newRow("command line: window") << QStringList{"--janela"} << QStringLiteral("cheia")
                                              << QStringLiteral("") << Modo::Window << 0.0 << 0;
        QTest::newRow("command line: scale over the settings")
            << QStringList{"--escala=3"} << QStringLiteral("") << QStringLiteral("2") << Modo::Automatic
            << 3.0 << 0;
        QTest::newRow("command line: scale as two words")
            << QStringList{"--escala", "2.5"} << QStringLiteral("") << QStringLiteral("") << Modo::Automatic
            << 2.5 << 0;
        // A refused scale on the command line does not fall back to the settings: the 2 saved
        // there is ignored, and the result is no scale and one problem.
        QTest::newRow("command line: unusable scale") << QStringList{"--escala=99"} << QStringLiteral("")
                                                      << QStringLiteral("2") << Modo::Automatic << 0.0 << 1;
        // The values "xcb" and "fusion" stand alone as words, and must be neither taken for
        // options of ours nor counted as problems.
        QTest::newRow("Qt's options beside ours")
            << QStringList{"-platform", "xcb", "--janela", "-style", "fusion", "--escala=2"}
            << QStringLiteral("") << QStringLiteral("") << Modo::Window << 2.0 << 0;
    }

    void opcoes() {
        QFETCH(QStringList, argumentos);
        QFETCH(QString, tela);
        QFETCH(QString, escala);
        QFETCH(Modo, modo);
        QFETCH(double, escalaPedida);
        QFETCH(int, problemas);
        testsupport::TestHome home;
        // Both settings are written in every row, blank ones too, and before the reading below,
        // which looks them up.
        gravarConfig({{Config::Tela, tela}, {Config::Escala, escala}});

        // The first word stands for the program's name, as in a real argument list.
        const OpcoesDeTela opcoes = lerOpcoesDeTela(QStringList{QStringLiteral("coletor")} + argumentos);
        QCOMPARE(opcoes.modo, modo);
        // An absent scale becomes 0, the "none" of the data table.
        QCOMPARE(opcoes.escala.value_or(0), escalaPedida);
        QCOMPARE(opcoes.problemas.size(), problemas);
    }
};

// Runs with a QCoreApplication only, so no display is needed.
QTEST_GUILESS_MAIN(TstOpcoesDeTela)
#include "tst_opcoesdetela.moc"
