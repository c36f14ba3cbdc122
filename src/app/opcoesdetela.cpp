#include "opcoesdetela.h"

#include "config.h"
#include "inifile.h"

#include <QCommandLineParser>
#include <QLocale>

namespace {

using Modo = platform::ScreenFit::Mode;

// Scales beyond this make a handheld's screen larger than any display.
constexpr double EscalaMaxima = 10;

Modo modoDaConfig(const QString& valor) {
    const QString v = valor.trimmed().toLower();
    if (v == QLatin1String("cheia"))
        return Modo::FullScreen;
    if (v == QLatin1String("janela"))
        return Modo::Window;
    return Modo::Automatic;
}

// "2", "2.5" or, as the product's regional settings write it, "2,5".
std::optional<double> escalaDe(QString texto) {
    bool ok = false;
    const double escala =
        QLocale::c().toDouble(texto.trimmed().replace(QLatin1Char(','), QLatin1Char('.')), &ok);
    if (!ok || escala < 1 || escala > EscalaMaxima)
        return std::nullopt;
    return escala;
}

QString lerConfigSemFalha(const QString& chave) {
    try {
        return lerConfig(chave);
    } catch (const platform::IniError&) {
        // The settings screen tells what is wrong with the file; the screens still show.
        return {};
    }
}

} // namespace

OpcoesDeTela lerOpcoesDeTela(const QStringList& argumentos) {
    QCommandLineParser linha;
    // Qt's own options ("-platform xcb") are words after one dash: they must not be read as letters.
    linha.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption cheia(QStringLiteral("tela-cheia"));
    const QCommandLineOption janela(QStringLiteral("janela"));
    const QCommandLineOption escala(QStringLiteral("escala"), {}, QStringLiteral("N"));
    linha.addOptions({cheia, janela, escala});
    // Qt's options are unknown here, and left to Qt: what was found of ours still counts.
    linha.parse(argumentos);

    OpcoesDeTela opcoes;
    opcoes.modo = linha.isSet(cheia)    ? Modo::FullScreen
                  : linha.isSet(janela) ? Modo::Window
                                        : modoDaConfig(lerConfigSemFalha(Config::Tela));
    const bool naLinha = linha.isSet(escala);
    const QString pedida = naLinha ? linha.value(escala) : lerConfigSemFalha(Config::Escala);
    if (pedida.trimmed().isEmpty())
        return opcoes;
    opcoes.escala = escalaDe(pedida);
    if (!opcoes.escala)
        opcoes.problemas << QStringLiteral(
                                "Escala \"%1\" %2: escolhida pelo tamanho da tela (use de 1 a 10).")
                                .arg(pedida, naLinha ? QStringLiteral("na linha de comando")
                                                     : QStringLiteral("em config.ini"));
    return opcoes;
}
