/*
 * Decides from a request's head alone which of three routes it takes or which refusal answers it,
 * and builds every answer the transport writes. route checks the path and method, then access
 * sorts the Authorization header into trusted, session, anonymous or refused. bodyLimit narrows
 * the body size for anonymous callers. run executes the health probe or hands the body to the
 * JSON-RPC protocol with a call context derived from the same access check. Every refusal goes
 * through refuse or tooLarge, which count it in the metrics and pick the HTTP status, the JSON-RPC
 * error code and whether the connection closes.
 */
#include "HttpRoutes.h"

#include "auth/Secrets.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace menucfg::server {

namespace {

const QByteArray HealthPath = "/health";
const QByteArray MetricsPath = "/metrics";

// The token of "Bearer TOKEN" (the scheme's name in any letter case); null for another scheme.
QByteArray bearerOf(const QByteArray &authorization)
{
    // Trimming first lets surrounding whitespace pass: "  bearer abc " gives scheme "bearer" and
    // token "abc"; "Bearer" alone has no space and "Basic x" has another scheme, so both give a
    // null token.
    const QByteArray header = authorization.trimmed();
    const qsizetype space = header.indexOf(' ');
    if (space < 0 || header.left(space).toLower() != "bearer")
        return {};
    return header.mid(space + 1).trimmed();
}

QByteArray pathOf(const QByteArray &target)
{
    // The query string is dropped before matching, so "/health?x=1" still reaches the health
    // route; a target without '?' is returned whole.
    const qsizetype query = target.indexOf('?');
    return query < 0 ? target : target.left(query);
}

int statusOf(Refusal kind)
{
    switch (kind) {
    case Refusal::Unauthorized:
        return 401;
    case Refusal::TooLarge:
        return 413;
    case Refusal::Timeout:
        return 408;
    case Refusal::ClientLimit:
    // Both are temporary conditions; refuse pairs them with a Retry-After header.
    case Refusal::Busy:
        return 503;
    case Refusal::MethodNotAllowed:
        return 405;
    case Refusal::NotFound:
        return 404;
    case Refusal::BadRequest:
    // BadRequest and the Count sentinel leave the switch and get the default 400.
    case Refusal::Count:
        break;
    }
    return 400;
}

} // namespace

// The RPC path is built once from the object name, so "Bib.rdmDBGeral" is served only at
// "/rpc/Bib.rdmDBGeral".
HttpRoutes::HttpRoutes(const JsonRpcProtocol &protocol, const QString &objectName, QByteArray token,
                       ServerMetrics &metrics, HealthProbe healthProbe, bool openAccess)
    : m_protocol(protocol), m_rpcPath("/rpc/" + objectName.toUtf8()), m_token(std::move(token)),
      m_metrics(metrics), m_healthProbe(std::move(healthProbe)), m_openAccess(openAccess)
{
}

HttpRoutes::Access HttpRoutes::access(const QByteArray &authorization) const
{
    // An empty or whitespace-only header counts as no credentials at all, not as a malformed one.
    if (authorization.trimmed().isEmpty())
        return m_openAccess ? Access::Trusted : Access::Anonymous;
    const QByteArray bearer = bearerOf(authorization);
    // A header that is present but is not a bearer token is refused outright rather than treated
    // as anonymous.
    if (bearer.isEmpty())
        return Access::Refused;
    // The token itself is compared as it is, in constant time: how long a guess matched must not show.
    if (!m_token.isEmpty() && sameSecret(bearer, m_token))
        return Access::Trusted;
    // Anything that cannot be a session is refused before its body is read.
    return looksLikeSessionToken(bearer) ? Access::Session : Access::Refused;
}

// The metrics: the shared token, or anyone when the server has none.
bool HttpRoutes::authorized(const QByteArray &authorization) const
{
    // Session tokens do not open the metrics: only the shared token counts here.
    if (m_token.isEmpty())
        return true;
    return sameSecret(bearerOf(authorization), m_token);
}

std::size_t HttpRoutes::bodyLimit(const HttpRequestHead &head, std::size_t serverLimit) const
{
    // Only anonymous requests are capped. With a server limit of 8 MiB an anonymous body may hold
    // 16384 bytes, and a server limit below 16 KiB stays as it is. Trusted and session requests
    // keep serverLimit.
    return access(head.authorization) == Access::Anonymous ? std::min(serverLimit, AnonymousBodyBytes)
                                                           : serverLimit;
}

std::variant<Route, HttpAnswer> HttpRoutes::route(const HttpRequestHead &head) const
{
    const QByteArray path = pathOf(head.target);
    const bool isGet = head.method == "GET";
    if (path == HealthPath || path == MetricsPath) {
        // Health and metrics take only GET; any other method gets 405 with an Allow header naming
        // it.
        if (!isGet) {
            HttpAnswer answer = refuse(Refusal::MethodNotAllowed,
                                       QStringLiteral("use GET em %1").arg(QString::fromUtf8(path)));
            answer.headers.emplaceBack("Allow", "GET");
            return answer;
        }
        // Health is answered without credentials; metrics first pass the shared-token check.
        if (path == HealthPath)
            return Route::Health;
        if (!authorized(head.authorization))
            return refuse(Refusal::Unauthorized);
        return Route::Metrics;
    }
    // Any path other than the three known ones is 404, with a detail naming the method, the path
    // and the one call that is served.
    if (path != m_rpcPath)
        return refuse(Refusal::NotFound, QStringLiteral("%1 %2; use POST %3")
                                             .arg(QString::fromUtf8(head.method), QString::fromUtf8(path),
                                                  QString::fromUtf8(m_rpcPath)));
    if (head.method != "POST") {
        HttpAnswer answer = refuse(Refusal::MethodNotAllowed,
                                   QStringLiteral("use POST em %1").arg(QString::fromUtf8(m_rpcPath)));
        answer.headers.emplaceBack("Allow", "POST");
        return answer;
    }
    // Only Refused stops here. Anonymous requests pass with the lower body limit, and session
    // tokens are checked later by the protocol on a worker.
    if (access(head.authorization) == Access::Refused)
        return refuse(Refusal::Unauthorized);
    return Route::Rpc;
}

HttpAnswer HttpRoutes::run(Route route, const HttpRequestHead &head, const QByteArray &body) const
{
    HttpAnswer answer;
    if (route == Route::Health) {
        QString reason;
        // Without a probe the server reports itself healthy; the reason text is shown only when
        // the probe fails.
        const bool healthy = m_healthProbe ? m_healthProbe(&reason) : true;
        answer.status = healthy ? 200 : 503;
        const QJsonObject state{
            {QStringLiteral("status"), healthy ? QStringLiteral("ok") : QStringLiteral("erro")},
            {QStringLiteral("database"), healthy ? QStringLiteral("ok") : reason}};
        // The health answer fills only the first body part; the other two stay empty.
        answer.body[0] = QJsonDocument(state).toJson(QJsonDocument::Compact);
        return answer;
    }
    CallContext context;
    context.address = head.address;
    // The access class is worked out again from the header, since route and run keep no state
    // between them.
    const Access access = this->access(head.authorization);
    context.trusted = access == Access::Trusted;
    // Only session calls carry the token into the context; trusted calls are marked by the flag
    // instead, and anonymous calls carry neither.
    if (access == Access::Session)
        context.bearer = bearerOf(head.authorization);
    RpcAnswer rpc = m_protocol.answer(body, context);
    answer.rpcMethod = rpc.method.isEmpty() ? QStringLiteral("-") : rpc.method;
    answer.callFailed = rpc.errorCode != 0;
    // Authentication errors from the protocol become HTTP statuses (401 with a challenge, 403);
    // other RPC errors keep 200 with the error in the JSON-RPC body.
    if (rpc.errorCode == RpcCode::Unauthorized) {
        answer.status = 401;
        answer.headers.emplaceBack("WWW-Authenticate", "Bearer");
    } else if (rpc.errorCode == RpcCode::Forbidden) {
        answer.status = 403;
    }
    // A notification always answers 204 with no content type and no body, overriding any status
    // set above.
    if (rpc.notification) {
        answer.status = 204;
        answer.contentType.clear();
        return answer;
    }
    // The protocol's three parts become the body as they are and are written without being joined.
    answer.body = std::move(rpc.parts);
    return answer;
}

HttpAnswer HttpRoutes::metricsAnswer(const ServerMetrics::Gauges &gauges) const
{
    HttpAnswer answer;
    // The Prometheus text exposition format.
    answer.contentType = "text/plain; version=0.0.4; charset=utf-8";
    answer.body[0] = m_metrics.render(gauges);
    return answer;
}

// Carries only a status and a JSON-RPC error response in the first body part; headers and whether
// to close are left to the caller.
HttpAnswer HttpRoutes::error(int status, int code, const QString &message) const
{
    HttpAnswer answer;
    answer.status = status;
    answer.body[0] = JsonRpcProtocol::errorResponse(RpcError{code, message});
    return answer;
}

HttpAnswer HttpRoutes::refuse(Refusal kind, const QString &detail) const
{
    // Every refusal is counted before its answer is built, including those the transport meets on
    // its own.
    m_metrics.recordRefusal(kind);
    const int status = statusOf(kind);
    switch (kind) {
    case Refusal::Unauthorized: {
        HttpAnswer answer =
            error(status, RpcCode::Unauthorized, QStringLiteral("Acesso negado: token ausente ou inválido"));
        answer.headers.emplaceBack("WWW-Authenticate", "Bearer");
        answer.close = true; // the body, if any, is never read
        return answer;
    }
    case Refusal::NotFound:
        return error(status, RpcCode::MethodNotFound, QStringLiteral("Recurso não encontrado: ") + detail);
    case Refusal::MethodNotAllowed:
        return error(status, RpcCode::MethodNotFound, QStringLiteral("Método HTTP não permitido: ") + detail);
    case Refusal::Timeout: {
        HttpAnswer answer = error(status, RpcCode::InvalidRequest,
                                  QStringLiteral("Requisição incompleta: o prazo para recebê-la terminou"));
        answer.close = true;
        return answer;
    }
    case Refusal::ClientLimit:
    case Refusal::Busy: {
        HttpAnswer answer =
            error(status, RpcCode::InternalError,
                  QStringLiteral("Servidor ocupado: ") + detail + QStringLiteral("; tente de novo"));
        answer.headers.emplaceBack("Retry-After", "1");
        // A connection refused at accept is closed, while a full call queue leaves the connection
        // open for a retry after one second.
        answer.close = kind == Refusal::ClientLimit;
        return answer;
    }
    case Refusal::TooLarge:
    case Refusal::BadRequest:
    case Refusal::Count:
        break;
    }
    // TooLarge and BadRequest end here: TooLarge with its own RPC code, the others with
    // InvalidRequest.
    HttpAnswer answer = error(status, kind == Refusal::TooLarge ? RpcCode::TooLarge : RpcCode::InvalidRequest,
                              QStringLiteral("Requisição HTTP inválida: ") + detail);
    answer.close = true; // what follows in the stream cannot be trusted
    return answer;
}

HttpAnswer HttpRoutes::tooLarge(std::size_t limit) const
{
    // The limit in the text is the one that was applied, so an anonymous request sees 16384 rather
    // than the server's limit.
    m_metrics.recordRefusal(Refusal::TooLarge);
    HttpAnswer answer = error(
        413, RpcCode::TooLarge,
        QStringLiteral("Requisição grande demais: o limite do corpo é de %1 bytes").arg(qulonglong(limit)));
    answer.close = true;
    return answer;
}

} // namespace menucfg::server
