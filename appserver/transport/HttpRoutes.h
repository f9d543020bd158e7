#pragma once

#include "JsonRpcProtocol.h"
#include "ServerMetrics.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <utility>
#include <variant>

namespace menucfg::server {

// What the transport read before the body: enough to route a request and to refuse it.
struct HttpRequestHead
{
    QByteArray method; // "POST"
    QByteArray target; // "/rpc/Bib.rdmDBGeral"
    QByteArray authorization;
    QByteArray address; // the client's IP address
};

// An answer as the transport writes it: the body in up to three parts that are never joined.
struct HttpAnswer
{
    int status = 200;
    QByteArray contentType = "application/json";
    std::array<QByteArray, 3> body;
    QList<std::pair<QByteArray, QByteArray>> headers;
    bool close = false; // the connection ends after this answer
    QString rpcMethod;  // for the log line
    bool callFailed = false;

    qsizetype bodySize() const { return body[0].size() + body[1].size() + body[2].size(); }
};

enum class Route
{
    Rpc,
    Health,
    Metrics
};

// The HTTP face of the server without the sockets: which path does what, the token, the
// refusals and their texts. The transport asks it after the headers (route), runs the call on a
// worker (run) and writes what it gets.
class HttpRoutes
{
public:
    using HealthProbe = std::function<bool(QString *reason)>;

    // Without credentials a call may only sign in, unless openAccess serves it as if it brought
    // the shared token.
    HttpRoutes(const JsonRpcProtocol &protocol, const QString &objectName, QByteArray token,
               ServerMetrics &metrics, HealthProbe healthProbe, bool openAccess = false);

    // A request without credentials can only sign in: its body never needs more than this.
    static constexpr std::size_t AnonymousBodyBytes = 16 * 1024;

    // The route of a request, or the answer that refuses it before any body byte is read.
    std::variant<Route, HttpAnswer> route(const HttpRequestHead &head) const;

    // The body limit of a routed request: the server's, or less for one without credentials.
    std::size_t bodyLimit(const HttpRequestHead &head, std::size_t serverLimit) const;

    // Runs an RPC call or the health probe; on a worker, since both reach the database.
    HttpAnswer run(Route route, const HttpRequestHead &head, const QByteArray &body) const;
    HttpAnswer metricsAnswer(const ServerMetrics::Gauges &gauges) const;

    // The answers of the refusals the transport meets on its own; counted in the metrics.
    HttpAnswer refuse(Refusal kind, const QString &detail = {}) const;
    HttpAnswer tooLarge(std::size_t limit) const;

    ServerMetrics &metrics() const { return m_metrics; }

private:
    enum class Access
    {
        Trusted,   // the shared token, or no credentials on an open server
        Session,   // a token of the form of a session, checked against the database on a worker
        Anonymous, // no credentials: signing in only
        Refused
    };
    Access access(const QByteArray &authorization) const;
    bool authorized(const QByteArray &authorization) const;
    HttpAnswer error(int status, int code, const QString &message) const;

    const JsonRpcProtocol &m_protocol;
    QByteArray m_rpcPath;
    QByteArray m_token;
    ServerMetrics &m_metrics;
    HealthProbe m_healthProbe;
    bool m_openAccess;
};

} // namespace menucfg::server
