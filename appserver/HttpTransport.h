#pragma once

#include "JsonRpcProtocol.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstddef>
#include <memory>

namespace httplib {
class Server;
}

namespace menucfg::server {

struct TransportOptions
{
    QString host = QStringLiteral("127.0.0.1");
    int port = 8211;  // 0: any free port
    QByteArray token; // empty: no token asked
    std::size_t maxBodyBytes = std::size_t(32) * 1024 * 1024;
    int threads = 64;                       // each keep-alive connection holds one while it lasts
    std::size_t keepAliveRequests = 100000; // requests per connection before it is closed
    int backlog = 1024;
    QString certificateFile; // both set: HTTPS with this certificate and key (PEM files)
    QString privateKeyFile;
};

inline const QString RpcPathPrefix = QStringLiteral("/rpc/");

// HTTP in, JSON-RPC text out: POST /rpc/Bib.rdmDBGeral with an optional bearer token and a body
// limit, answered on a pool of threads.
class HttpTransport
{
public:
    HttpTransport(const JsonRpcProtocol &protocol, const QString &objectName, TransportOptions options);
    ~HttpTransport();
    HttpTransport(const HttpTransport &) = delete;
    HttpTransport &operator=(const HttpTransport &) = delete;

    // False (with a reason) when the certificate or key given could not be used.
    bool valid(QString *error) const;

    // Binds the listening socket; the port bound, or -1 with a reason in error.
    int bind(QString *error);
    // Serves until stop() is called; false when serving could not start.
    bool run();
    void stop();

private:
    void setUp();

    const JsonRpcProtocol &m_protocol;
    QString m_objectName;
    TransportOptions m_options;
    std::unique_ptr<httplib::Server> m_server;
    std::atomic<int> m_listenSocket{-1};
};

} // namespace menucfg::server
