#include "diarioleituras.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSaveFile>

#include <unistd.h>

namespace {

QByteArray linhaDaLeitura(const TRegistroLeitura& registro)
{
    QJsonArray params;
    for (const Parametro& p : registro.Pedido.params)
        params.append(TextoDoParametro(p));
    const QJsonObject objeto{
        {QStringLiteral("n"), registro.Numero},
        {QStringLiteral("quando"), registro.Quando.toUTC().toString(Qt::ISODateWithMs)},
        {QStringLiteral("usuario"), registro.Usuario},
        {QStringLiteral("filial"), registro.Filial},
        {QStringLiteral("etiqueta"), registro.Etiqueta},
        {QStringLiteral("metodo"), registro.Pedido.metodo},
        {QStringLiteral("params"), params},
    };
    return QJsonDocument(objeto).toJson(QJsonDocument::Compact) + '\n';
}

QByteArray linhaDeConclusao(qint64 numero)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("n"), numero}, {QStringLiteral("feita"), true}})
               .toJson(QJsonDocument::Compact)
        + '\n';
}

// A read line, or nothing for a done mark; false when the line is damaged.
bool lerLinha(const QByteArray& linha, std::optional<TRegistroLeitura>& leitura, qint64& numero)
{
    QJsonParseError erro;
    const QJsonDocument documento = QJsonDocument::fromJson(linha, &erro);
    if (erro.error != QJsonParseError::NoError || !documento.isObject())
        return false;
    const QJsonObject objeto = documento.object();
    numero = objeto.value(QStringLiteral("n")).toInteger(0);
    if (numero <= 0)
        return false;
    if (objeto.value(QStringLiteral("feita")).toBool()) {
        leitura.reset();
        return true;
    }
    const QJsonValue metodo = objeto.value(QStringLiteral("metodo"));
    const QJsonValue params = objeto.value(QStringLiteral("params"));
    if (!metodo.isString() || !params.isArray())
        return false;
    TRegistroLeitura registro;
    registro.Numero = numero;
    registro.Quando = QDateTime::fromString(objeto.value(QStringLiteral("quando")).toString(), Qt::ISODateWithMs);
    registro.Usuario = objeto.value(QStringLiteral("usuario")).toString();
    registro.Filial = objeto.value(QStringLiteral("filial")).toString();
    registro.Etiqueta = objeto.value(QStringLiteral("etiqueta")).toString();
    registro.Pedido.metodo = metodo.toString();
    for (const QJsonValue& p : params.toArray())
        registro.Pedido.params.append(p.toString());
    leitura = registro;
    return true;
}

} // namespace

TDiarioLeituras::TDiarioLeituras(const QString& caminho)
    : m_caminho(caminho)
    , m_arquivo(caminho)
{
}

TDiarioLeituras::~TDiarioLeituras() = default;

QList<TRegistroLeitura> TDiarioLeituras::Abre()
{
    QMap<qint64, TRegistroLeitura> aguardando;
    {
        std::lock_guard trava(m_mutex);
        m_arquivo.close();
        QFile leitura(m_caminho);
        if (leitura.open(QIODevice::ReadOnly)) {
            int danificadas = 0;
            while (!leitura.atEnd()) {
                const QByteArray linha = leitura.readLine().trimmed();
                if (linha.isEmpty())
                    continue;
                std::optional<TRegistroLeitura> lida;
                qint64 numero = 0;
                if (!lerLinha(linha, lida, numero)) {
                    ++danificadas;
                    continue;
                }
                m_proximo = std::max(m_proximo, numero + 1);
                if (lida)
                    aguardando.insert(numero, *lida);
                else
                    aguardando.remove(numero);
            }
            if (danificadas > 0)
                qWarning("Label journal %s: %d damaged line(s) skipped", qPrintable(m_caminho), danificadas);
        }
    }
    const QList<TRegistroLeitura> registros = aguardando.values();
    Compacta(registros);
    return registros;
}

void TDiarioLeituras::Acrescenta(const TRegistroLeitura& registro)
{
    m_proximo = std::max(m_proximo, registro.Numero + 1);
    escreve(linhaDaLeitura(registro));
}

void TDiarioLeituras::Conclui(qint64 numero)
{
    escreve(linhaDeConclusao(numero));
    ++m_concluidas;
}

void TDiarioLeituras::Compacta(const QList<TRegistroLeitura>& aguardando)
{
    std::lock_guard trava(m_mutex);
    m_arquivo.close();
    if (!reescreve(aguardando))
        qWarning("Label journal %s could not be rewritten", qPrintable(m_caminho));
    if (!m_arquivo.open(QIODevice::WriteOnly | QIODevice::Append))
        qWarning("Label journal %s cannot be written: %s", qPrintable(m_caminho),
                 qPrintable(m_arquivo.errorString()));
    m_concluidas = 0;
}

void TDiarioLeituras::Sincroniza()
{
    std::lock_guard trava(m_mutex);
    if (m_arquivo.isOpen())
        ::fdatasync(m_arquivo.handle());
}

void TDiarioLeituras::escreve(const QByteArray& linha)
{
    std::lock_guard trava(m_mutex);
    if (!m_arquivo.isOpen())
        return;
    // Unbuffered as far as the process goes: once written, a kill cannot lose the line.
    if (m_arquivo.write(linha) != linha.size() || !m_arquivo.flush())
        qWarning("Label journal %s: a line could not be written: %s", qPrintable(m_caminho),
                 qPrintable(m_arquivo.errorString()));
}

bool TDiarioLeituras::reescreve(const QList<TRegistroLeitura>& registros)
{
    QDir().mkpath(QFileInfo(m_caminho).absolutePath());
    QSaveFile arquivo(m_caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        return false;
    for (const TRegistroLeitura& registro : registros)
        arquivo.write(linhaDaLeitura(registro));
    return arquivo.commit();
}
