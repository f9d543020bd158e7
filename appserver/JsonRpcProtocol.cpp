#include "JsonRpcProtocol.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <exception>

namespace menucfg::server {

namespace {

QByteArray encodeValue(const QJsonValue &value)
{
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

RpcError invalid(const QString &detail)
{
    return RpcError{RpcCode::InvalidRequest, QStringLiteral("Requisição inválida: ") + detail};
}

} // namespace

JsonRpcProtocol::JsonRpcProtocol(const RpcDispatcher &dispatcher) : m_dispatcher(dispatcher) {}

QByteArray JsonRpcProtocol::errorResponse(const RpcError &error, const QJsonValue &id)
{
    const QJsonObject body{
        {QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
        {QStringLiteral("id"), id},
        {QStringLiteral("error"),
         QJsonObject{{QStringLiteral("code"), error.code}, {QStringLiteral("message"), error.message}}}};
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

QByteArray JsonRpcProtocol::resultResponse(const QJsonValue &id, const QByteArray &resultJson)
{
    // Written by hand around the result, which is already JSON: a menu packet is not parsed and
    // written a second time.
    const QByteArray idJson = encodeValue(id);
    QByteArray out;
    out.reserve(resultJson.size() + idJson.size() + 40);
    out.append("{\"jsonrpc\":\"2.0\",\"id\":")
        .append(idJson)
        .append(",\"result\":")
        .append(resultJson)
        .append('}');
    return out;
}

QByteArray JsonRpcProtocol::handle(const QByteArray &body) const
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        // Qt reads only arrays and objects at the top; a lone value is JSON all the same.
        if (QJsonDocument::fromJson('[' + body + ']').array().size() == 1)
            return errorResponse(invalid(QStringLiteral("esperado um objeto JSON")));
        return errorResponse(
            RpcError{RpcCode::ParseError, QStringLiteral("Erro de análise: JSON inválido na posição %1 (%2)")
                                              .arg(parseError.offset)
                                              .arg(parseError.errorString())});
    }
    if (document.isArray())
        return errorResponse(
            invalid(QStringLiteral("envie uma chamada por requisição (lotes não são aceitos)")));
    if (!document.isObject())
        return errorResponse(invalid(QStringLiteral("esperado um objeto JSON")));

    const QJsonObject call = document.object();
    const QJsonValue id = call.value(QStringLiteral("id"));
    if (!id.isDouble() && !id.isString())
        return errorResponse(invalid(QStringLiteral("\"id\" ausente ou inválido (use um número)")));
    if (call.value(QStringLiteral("jsonrpc")) != QJsonValue(QStringLiteral("2.0")))
        return errorResponse(invalid(QStringLiteral("\"jsonrpc\" deve ser \"2.0\"")), id);
    const QJsonValue method = call.value(QStringLiteral("method"));
    if (!method.isString() || method.toString().isEmpty())
        return errorResponse(invalid(QStringLiteral("\"method\" ausente ou não é um texto")), id);
    const QJsonValue params = call.value(QStringLiteral("params"));
    if (params.isObject())
        return errorResponse(
            RpcError{
                RpcCode::InvalidParams,
                QStringLiteral("%1: os argumentos devem ser posicionais (uma lista)").arg(method.toString())},
            id);
    if (!params.isUndefined() && !params.isArray())
        return errorResponse(invalid(QStringLiteral("\"params\" deve ser uma lista")), id);

    try {
        const RpcDispatcher::Outcome outcome = m_dispatcher.dispatch(method.toString(), params.toArray());
        if (const auto *error = std::get_if<RpcError>(&outcome))
            return errorResponse(*error, id);
        return resultResponse(id, std::get<RemoteResult>(outcome).json());
    } catch (const std::exception &error) {
        return errorResponse(RpcError{RpcCode::InternalError, QStringLiteral("Erro interno do servidor: ") +
                                                                  QString::fromUtf8(error.what())},
                             id);
    }
}

} // namespace menucfg::server
