#include "regiao.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace {

// Qt's own texts, such as the standard buttons ("Sim", "Não", "OK", "Cancelar"), in the product's
// language. Once per application object.
void usarTextosDoQtNaRegiao() {
    QCoreApplication* aplicacao = QCoreApplication::instance();
    static QPointer<QCoreApplication> feitoPara;
    if (aplicacao == nullptr || feitoPara == aplicacao)
        return;
    feitoPara = aplicacao;
    auto* traducao = new QTranslator(aplicacao);
    const QString pasta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!traducao->load(regiaoDoProduto(), QStringLiteral("qtbase"), QStringLiteral("_"), pasta)) {
        qWarning("Qt's translations for pt_BR are not in %s (package qt6-translations-l10n): its buttons "
                 "stay in English",
                 qUtf8Printable(pasta));
        delete traducao;
        return;
    }
    QCoreApplication::installTranslator(traducao);
}

} // namespace

QLocale regiaoDoProduto() {
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

void usarRegiaoDoProduto() {
    QLocale::setDefault(regiaoDoProduto());
    usarTextosDoQtNaRegiao();
}
