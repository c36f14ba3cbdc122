/*
 * Turns reads and done marks into JSON lines, and goes through a file of such lines to count them,
 * list what still waits or rewrite it smaller. Each pass uses percorre to cut the file into lines
 * and lerLinha to tell a read from a done mark or damage. aguardando and compacta first collect
 * the done numbers with concluidas and then pass over the file again for the reads, since a mark
 * may stand far below its read. The two line builders only return bytes; appending them is up to
 * the caller.
 */
#include "arquivodiario.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSaveFile>
#include <QSet>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// One line as read: a read (with its fields) or a done mark.
struct LinhaLida {
    qint64 numero = 0;
    bool feita = false;
    QJsonObject objeto;
};

// Nothing is returned for damage: text that is not a JSON object, a number that is missing, not an
// integer or below 1, or a read without its method and parameters. A done mark needs no more than
// its number and a true "feita".
std::optional<LinhaLida> lerLinha(const QByteArray& linha) {
    QJsonParseError erro;
    const QJsonDocument documento = QJsonDocument::fromJson(linha, &erro);
    if (erro.error != QJsonParseError::NoError || !documento.isObject())
        return std::nullopt;
    LinhaLida lida;
    lida.objeto = documento.object();
    lida.numero = lida.objeto.value(QStringLiteral("n")).toInteger(0);
    if (lida.numero <= 0)
        return std::nullopt;
    lida.feita = lida.objeto.value(QStringLiteral("feita")).toBool();
    if (!lida.feita && (!lida.objeto.value(QStringLiteral("metodo")).isString() ||
                        !lida.objeto.value(QStringLiteral("params")).isArray()))
        return std::nullopt;
    return lida;
}

RegistroLeitura registroDe(const LinhaLida& lida) {
    const QJsonObject& objeto = lida.objeto;
    RegistroLeitura registro;
    registro.numero = lida.numero;
    // An unreadable time gives an invalid QDateTime, but the read itself is kept.
    registro.quando =
        QDateTime::fromString(objeto.value(QStringLiteral("quando")).toString(), Qt::ISODateWithMs);
    registro.usuario = objeto.value(QStringLiteral("usuario")).toString();
    registro.filial = objeto.value(QStringLiteral("filial")).toString();
    registro.etiqueta = objeto.value(QStringLiteral("etiqueta")).toString();
    registro.pedido.metodo = objeto.value(QStringLiteral("metodo")).toString();
    for (const QJsonValue& p : objeto.value(QStringLiteral("params")).toArray())
        registro.pedido.params.append(p.toString());
    return registro;
}

// Calls aCadaLinha with each line of the file, without its line break and surrounding blanks; blank
// lines are left out, and a line too long to be one of ours is counted as damaged. False, with the
// reason, when the file cannot be read; an absent file has no lines.
template <typename AoLer>
bool percorre(const QString& caminho, ArquivoDiario::Resumo& resumo, QString& erro, AoLer&& aCadaLinha) {
    const QFileInfo info(caminho);
    if (!info.exists())
        return true;
    if (!info.isFile()) {
        erro = QStringLiteral("%1 não é um arquivo").arg(caminho);
        return false;
    }
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        erro = arquivo.errorString();
        return false;
    }
    // Through one buffer: asking QIODevice for a whole line of up to the limit would allocate that much
    // for every line.
    std::vector<char> bloco(64 * 1024);
    QByteArray linha;
    bool longa = false;
    // Stays true for an empty file, to which a line can be appended at once.
    bool quebra = true;
    for (;;) {
        // readLine keeps one byte of the buffer for a closing zero, so a piece has at most 65535
        // bytes: a line of 100000 bytes, break included, arrives as 65535 and then 34465.
        const qint64 lidos = arquivo.readLine(bloco.data(), qint64(bloco.size()));
        if (lidos <= 0)
            break;
        quebra = bloco[std::size_t(lidos - 1)] == '\n';
        if (!longa) {
            // The extra 1 leaves room for the line break. Once a line is over the limit nothing
            // more is appended, which bounds the memory a damaged file can take.
            linha.append(bloco.data(), qsizetype(lidos));
            // Far longer than any read: the rest of it is skipped.
            longa = linha.size() > ArquivoDiario::TamanhoMaximoLinha + 1;
        }
        // A piece without a break is the middle of a line, unless the file ends there. The last
        // line is then handled too: cut short, it fails in lerLinha; whole but for its break, it
        // counts.
        if (!quebra && !arquivo.atEnd())
            continue;
        if (longa) {
            ++resumo.danificadas;
        } else if (const QByteArray limpa = linha.trimmed(); !limpa.isEmpty()) {
            aCadaLinha(limpa);
        }
        linha.resize(0);
        longa = false;
    }
    // readLine stops the loop in the same way at the end and on a failure; only the error state
    // tells them apart.
    if (arquivo.error() != QFileDevice::NoError) {
        erro = arquivo.errorString();
        return false;
    }
    resumo.terminaEmQuebra = quebra;
    return true;
}

// The numbers of every read marked done.
std::optional<QSet<qint64>> concluidas(const QString& caminho, QString& erro) {
    QSet<qint64> feitas;
    ArquivoDiario::Resumo resumo;
    const bool lido = percorre(caminho, resumo, erro, [&](const QByteArray& linha) {
        const std::optional<LinhaLida> lida = lerLinha(linha);
        if (lida && lida->feita)
            feitas.insert(lida->numero);
    });
    return lido ? std::optional(feitas) : std::nullopt;
}

// A rename is on the disk only once its folder is.
void sincronizaPasta(const QString& pasta) {
    // Best effort: the new file is already in place by now, so a failure here is not reported.
    const int descritor = ::open(QFile::encodeName(pasta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descritor < 0)
        return;
    ::fsync(descritor);
    ::close(descritor);
}

} // namespace

ArquivoDiario::ArquivoDiario(const QString& caminho)
    : m_caminho(caminho) {}

QByteArray ArquivoDiario::linhaDaLeitura(const RegistroLeitura& registro) {
    QJsonArray params;
    for (const Parametro& p : registro.pedido.params)
        params.append(textoDoParametro(p));
    // The time is written in UTC, so it does not depend on the handheld's time zone when read
    // back.
    const QJsonObject objeto{
        {QStringLiteral("n"), registro.numero},
        {QStringLiteral("quando"), registro.quando.toUTC().toString(Qt::ISODateWithMs)},
        {QStringLiteral("usuario"), registro.usuario},
        {QStringLiteral("filial"), registro.filial},
        {QStringLiteral("etiqueta"), registro.etiqueta},
        {QStringLiteral("metodo"), registro.pedido.metodo},
        {QStringLiteral("params"), params},
    };
    // JSON escapes line breaks inside texts, so the compact form is one line and the break added
    // here is the only one.
    return QJsonDocument(objeto).toJson(QJsonDocument::Compact) + '\n';
}

QByteArray ArquivoDiario::linhaDeConclusao(qint64 numero) {
    return QJsonDocument(QJsonObject{{QStringLiteral("n"), numero}, {QStringLiteral("feita"), true}})
               .toJson(QJsonDocument::Compact) +
           '\n';
}

std::optional<ArquivoDiario::Resumo> ArquivoDiario::resume(QString& erro) const {
    Resumo resumo;
    const bool lido = percorre(m_caminho, resumo, erro, [&](const QByteArray& linha) {
        const std::optional<LinhaLida> lida = lerLinha(linha);
        if (!lida) {
            ++resumo.danificadas;
            return;
        }
        // Done marks count here too. Reads 1 and 2 with a mark for 1 give maiorNumero 2, leituras
        // 2 and concluidas 1.
        resumo.maiorNumero = std::max(resumo.maiorNumero, lida->numero);
        ++(lida->feita ? resumo.concluidas : resumo.leituras);
    });
    return lido ? std::optional(resumo) : std::nullopt;
}

std::optional<QList<RegistroLeitura>> ArquivoDiario::aguardando(const QString& usuario, qint64 ate,
                                                                QString& erro) const {
    const std::optional<QSet<qint64>> feitas = concluidas(m_caminho, erro);
    if (!feitas)
        return std::nullopt;
    // Sorted by number, whatever the order in the file; if a number appears twice, the later line
    // replaces the earlier one.
    QMap<qint64, RegistroLeitura> doUsuario;
    Resumo resumo;
    const bool lido = percorre(m_caminho, resumo, erro, [&](const QByteArray& linha) {
        const std::optional<LinhaLida> lida = lerLinha(linha);
        // The user is compared on the raw object, so a full record is built just for the reads
        // that are returned.
        if (lida && !lida->feita && lida->numero <= ate && !feitas->contains(lida->numero) &&
            lida->objeto.value(QStringLiteral("usuario")).toString() == usuario)
            doUsuario.insert(lida->numero, registroDe(*lida));
    });
    return lido ? std::optional(doUsuario.values()) : std::nullopt;
}

// Nothing may be appended to the file while this runs: a line added after the second pass would
// vanish with the old file. Damaged lines are dropped along with the done reads.
std::optional<ArquivoDiario::Resumo> ArquivoDiario::compacta(QString& erro) const {
    const std::optional<QSet<qint64>> feitas = concluidas(m_caminho, erro);
    if (!feitas)
        return std::nullopt;
    // Leaves before QSaveFile, whose commit would create an empty file.
    if (!QFileInfo::exists(m_caminho))
        return Resumo();

    // Writes to a temporary file. Each return before commit discards it and leaves the journal as
    // it was.
    QSaveFile novo(m_caminho);
    if (!novo.open(QIODevice::WriteOnly)) {
        erro = novo.errorString();
        return std::nullopt;
    }
    Resumo escrito;
    bool gravou = true;
    Resumo lido;
    if (!percorre(m_caminho, lido, erro, [&](const QByteArray& linha) {
            const std::optional<LinhaLida> lida = lerLinha(linha);
            // percorre cannot be stopped midway, so after a failed write the remaining lines are
            // passed over.
            if (!gravou || !lida || lida->feita || feitas->contains(lida->numero))
                return;
            // The line is copied as it was read, not built again, so fields unknown to this code
            // survive.
            gravou = novo.write(linha + '\n') == linha.size() + 1;
            // Covers the kept reads alone: with reads 1 to 3 and 3 done, the result is 2.
            escrito.maiorNumero = std::max(escrito.maiorNumero, lida->numero);
            ++escrito.leituras;
        }))
        return std::nullopt;
    // flush hands Qt's buffer to the system; fdatasync below can only push to the disk what the
    // system already has.
    if (!gravou || !novo.flush()) {
        erro = novo.errorString();
        return std::nullopt;
    }
    if (::fdatasync(novo.handle()) != 0) {
        erro = textoDoErrno();
        return std::nullopt;
    }
    if (!novo.commit()) {
        erro = novo.errorString();
        return std::nullopt;
    }
    sincronizaPasta(QFileInfo(m_caminho).absolutePath());
    return escrito;
}

// Call it straight after the failed call, before another one changes errno.
QString textoDoErrno() {
    return QString::fromLocal8Bit(std::strerror(errno));
}
