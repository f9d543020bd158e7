/*
 * Handles the JSON-RPC 2.0 envelope. It parses one request body, checks the call, hands it to the
 * dispatcher, and builds the answer in three parts: the envelope head, the result JSON as the
 * dispatcher gives it, and the closing brace. Bodies of at least RawBodyBytes first try a raw
 * path. There, the packet argument is found in the bytes and replaced by "{}", so only the small
 * envelope is parsed, and dispatchRaw gets the packet as a view into the body. Failures become
 * error answers with a null id when the envelope cannot be read. Notifications produce an answer
 * with no parts.
 */
#include "JsonRpcProtocol.h"

#include "RawArgument.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <exception>

namespace menucfg::server {

namespace {

// Qt serializes only arrays and objects, so the value is wrapped in a one-element array and the
// brackets are cut off. Example: 7 gives "[7]", then "7".
QByteArray encodeValue(const QJsonValue &value)
{
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

RpcError invalid(const QString &detail)
{
    return RpcError{RpcCode::InvalidRequest, QStringLiteral("Requisição inválida: ") + detail};
}

// The whole error body goes in parts[0], and the other two parts stay empty, so size and joined
// still add up.
RpcAnswer errorAnswer(const RpcError &error, const QJsonValue &id = QJsonValue::Null,
                      const QString &method = {})
{
    RpcAnswer answer;
    answer.parts[0] = JsonRpcProtocol::errorResponse(error, id);
    answer.method = method;
    answer.errorCode = error.code;
    return answer;
}

// Built by hand so the result JSON can be spliced in without parsing it again. Example: id 3 gives
// {"jsonrpc":"2.0","id":3,"result": and the closing brace comes later.
QByteArray resultPrefix(const QJsonValue &id)
{
    return "{\"jsonrpc\":\"2.0\",\"id\":" + encodeValue(id) + ",\"result\":";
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
    return resultPrefix(id) + resultJson + '}';
}

// A large SetMenu is not parsed whole: the envelope and the small arguments are parsed with a
// placeholder where the packet stands, and the packet's rows are read from the body as they lie.
std::optional<RpcAnswer> JsonRpcProtocol::answerWithRawPacket(const QByteArray &body,
                                                              const CallContext &context) const
{
    // The position findRawArgument looks for must equal the one the dispatcher declares for the
    // named method; otherwise the normal full parse is used.
    const std::optional<RawArgument> found = findRawArgument(body, 4);
    if (!found || m_dispatcher.rawArgument(found->method) != 4)
        return std::nullopt;
    QByteArray envelope;
    // The envelope is the body without the packet's bytes, plus the two bytes of the "{}"
    // placeholder.
    envelope.reserve(body.size() - (found->end - found->begin) + 2);
    envelope.append(QByteArrayView(body).first(found->begin));
    envelope.append("{}");
    envelope.append(QByteArrayView(body).sliced(found->end));
    const QJsonDocument document = QJsonDocument::fromJson(envelope);
    // An unreadable envelope falls back to the full parse in answer, which reports the real parse
    // error.
    if (!document.isObject())
        return std::nullopt;
    // The packet view points into body, which the caller keeps alive until run returns.
    return run(document.object(), context,
               RawPacket{QByteArrayView(body).sliced(found->begin, found->end - found->begin)});
}

RpcAnswer JsonRpcProtocol::answer(const QByteArray &body, const CallContext &context) const
{
    if (body.size() >= RawBodyBytes) {
        // When the raw path declines (returns nullopt), the body is parsed whole below as for any
        // smaller body.
        if (std::optional<RpcAnswer> raw = answerWithRawPacket(body, context))
            return *raw;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        // Qt reads only arrays and objects at the top; a lone value is JSON all the same.
        if (QJsonDocument::fromJson('[' + body + ']').array().size() == 1)
            return errorAnswer(invalid(QStringLiteral("esperado um objeto JSON")));
        return errorAnswer(
            RpcError{RpcCode::ParseError, QStringLiteral("Erro de análise: JSON inválido na posição %1 (%2)")
                                              .arg(parseError.offset)
                                              .arg(parseError.errorString())});
    }
    // A JSON array would be a batch, and batches are refused as a whole.
    if (document.isArray())
        return errorAnswer(
            invalid(QStringLiteral("envie uma chamada por requisição (lotes não são aceitos)")));
    if (!document.isObject())
        return errorAnswer(invalid(QStringLiteral("esperado um objeto JSON")));
    return run(document.object(), context);
}

RpcAnswer JsonRpcProtocol::run(const QJsonObject &call, const CallContext &context,
                               std::optional<RawPacket> raw) const
{
    // A call without "id" is a notification: it runs, and nothing is answered, not even an error.
    const bool notification = !call.contains(QStringLiteral("id"));
    const QJsonValue id = call.value(QStringLiteral("id"));
    // Only a number or a string is echoed back as the id; anything else is answered with null.
    const QJsonValue answerId = id.isDouble() || id.isString() ? id : QJsonValue(QJsonValue::Null);
    const QJsonValue method = call.value(QStringLiteral("method"));
    const QString methodName = method.toString();
    // For a notification the parts are cleared, so nothing is sent, while method and errorCode
    // stay in the answer.
    auto refuse = [&](const RpcError &error) {
        RpcAnswer answer = errorAnswer(error, answerId, methodName);
        answer.notification = notification;
        if (notification)
            answer.parts = {};
        return answer;
    };

    // An id that is present but null, boolean, array or object is refused, and the error carries a
    // null id.
    if (!notification && !id.isDouble() && !id.isString())
        return refuse(
            invalid(QStringLiteral("\"id\" inválido: use um número ou um texto (nulo não é aceito)")));
    // Only the string "2.0" matches. The number 2.0 is refused.
    if (call.value(QStringLiteral("jsonrpc")) != QJsonValue(QStringLiteral("2.0")))
        return refuse(invalid(QStringLiteral("\"jsonrpc\" deve ser \"2.0\"")));
    if (!method.isString() || methodName.isEmpty())
        return refuse(invalid(QStringLiteral("\"method\" ausente ou não é um texto")));
    const QJsonValue params = call.value(QStringLiteral("params"));
    if (params.isObject())
        return refuse(
            RpcError{RpcCode::InvalidParams,
                     QStringLiteral("%1: os argumentos devem ser posicionais (uma lista)").arg(methodName)});
    // A missing params gives an empty array through toArray, so a call without arguments is
    // accepted.
    if (!params.isUndefined() && !params.isArray())
        return refuse(invalid(QStringLiteral("\"params\" deve ser uma lista")));

    try {
        // On the raw path, params still hold the "{}" placeholder where the packet stood, and the
        // real bytes travel in raw->bytes.
        const RpcDispatcher::Outcome outcome =
            raw ? m_dispatcher.dispatchRaw(methodName, params.toArray(), raw->bytes, context)
                : m_dispatcher.dispatch(methodName, params.toArray(), context);
        if (const auto *error = std::get_if<RpcError>(&outcome))
            return refuse(*error);
        RpcAnswer answer;
        answer.notification = notification;
        answer.method = methodName;
        if (notification)
            return answer;
        // The middle part is the dispatcher's result JSON as it comes, placed between the prefix
        // and the closing brace.
        answer.parts = {resultPrefix(answerId), std::get<RemoteResult>(outcome).json(), QByteArray("}")};
        return answer;
    } catch (const std::exception &error) {
        return refuse(RpcError{RpcCode::InternalError, QStringLiteral("Erro interno do servidor: ") +
                                                           QString::fromUtf8(error.what())});
    }
}

} // namespace menucfg::server
