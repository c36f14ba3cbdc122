#include "catalogoleituras.h"

#include <map>
#include <stdexcept>

namespace {

// Built on first use: flows register while the program's constants are being initialised. A map, so
// that a kind looked up stays where it is when another registers.
std::map<QString, CatalogoLeituras::Tipo>& tipos() {
    static std::map<QString, CatalogoLeituras::Tipo> registrados;
    return registrados;
}

QString semTipo(const PedidoServidor& pedido) {
    return QStringLiteral("Nenhum fluxo registrou o método %1.").arg(pedido.metodo);
}

} // namespace

bool CatalogoLeituras::registra(const Tipo& tipo) {
    const QString metodo = QString::fromLatin1(tipo.metodo);
    if (!tipos().emplace(metodo, tipo).second)
        qFatal("Label method %s registered twice", tipo.metodo);
    return true;
}

const CatalogoLeituras::Tipo* CatalogoLeituras::doPedido(const PedidoServidor& pedido) {
    const auto it = tipos().find(pedido.metodo);
    return it == tipos().end() ? nullptr : &it->second;
}

QString CatalogoLeituras::fluxoDoPedido(const PedidoServidor& pedido) {
    if (const Tipo* tipo = doPedido(pedido))
        return tipo->fluxo;
    qCritical("%s", qPrintable(semTipo(pedido)));
    return pedido.metodo.section(u'/', -1);
}

VereditoLeitura CatalogoLeituras::vereditoDoPedido(const PedidoServidor& pedido,
                                                   const platform::JsonReply& resposta) {
    const Tipo* tipo = doPedido(pedido);
    if (!tipo) {
        qCritical("%s", qPrintable(semTipo(pedido)));
        throw std::logic_error(semTipo(pedido).toStdString());
    }
    return tipo->veredito(resposta);
}
