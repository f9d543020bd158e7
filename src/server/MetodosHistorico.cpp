/*
 * Wraps the server's history and lease methods, each passing its arguments as a JSON array of
 * texts in the order the server takes them, and recognises a SetMenu version-conflict refusal.
 * Times for the audit filter travel as UTC ISO texts with milliseconds, and a revision number as
 * decimal text.
 */
#include "MetodosHistorico.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace {

QString instante(const QDateTime &momento)
{
    // An invalid time is sent as an empty text; a valid one is first converted to UTC so the
    // server compares instants, not local clock readings.
    return momento.isValid() ? momento.toUTC().toString(Qt::ISODateWithMs) : QString();
}

} // namespace

TRemoteValue GetRevisoesMenu(TNetConnection &conexao, const QString &tipo, const QString &codigo,
                             const QString &sistema)
{
    return conexao.call(QStringLiteral("GetRevisoesMenu"), QJsonArray{tipo, codigo, sistema});
}

TRemoteValue GetRevisaoMenu(TNetConnection &conexao, const QString &tipo, const QString &codigo,
                            const QString &sistema, qint64 revisao)
{
    return conexao.call(QStringLiteral("GetRevisaoMenu"),
                        QJsonArray{tipo, codigo, sistema, QString::number(revisao)});
}

TRemoteValue GetAuditoriaMenu(TNetConnection &conexao, const TFiltroAuditoria &filtro)
{
    return conexao.call(QStringLiteral("GetAuditoriaMenu"),
                        QJsonArray{filtro.autor, filtro.operador, filtro.grupo, filtro.sistema,
                                   instante(filtro.desde), instante(filtro.ate)});
}

TRemoteValue RenovaEdicaoMenu(TNetConnection &conexao, const QString &tipo, const QString &codigo,
                              const QString &sistema, const QString &edicao)
{
    return conexao.call(QStringLiteral("RenovaEdicaoMenu"), QJsonArray{tipo, codigo, sistema, edicao});
}

TRemoteValue LiberaEdicaoMenu(TNetConnection &conexao, const QString &tipo, const QString &codigo,
                              const QString &sistema, const QString &edicao)
{
    return conexao.call(QStringLiteral("LiberaEdicaoMenu"), QJsonArray{tipo, codigo, sistema, edicao});
}

bool EhConflitoVersao(const QString &erro, qint64 *revisao)
{
    // The text must begin exactly with "ERRO: VERSAO", digits, a colon and a space; "ERRO: VERSAO
    // 12: ..." gives 12. Static, so the pattern is compiled once.
    static const QRegularExpression conflito(QStringLiteral("^ERRO: VERSAO (\\d+): "));
    const QRegularExpressionMatch achado = conflito.match(erro);
    if (!achado.hasMatch())
        return false;
    // revisao may be null when only the yes or no answer is wanted.
    if (revisao)
        *revisao = achado.captured(1).toLongLong();
    return true;
}
