#pragma once

#include "HttpRoutes.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <cstddef>
#include <memory>

namespace menucfg::server {

struct TransportCore;

struct TransportOptions
{
    QString host = QStringLiteral("127.0.0.1");
    int port = 8211; // 0: any free port
    std::size_t maxBodyBytes = std::size_t(32) * 1024 * 1024;
    std::size_t maxHeaderBytes = 16 * 1024;
    int ioThreads = 1; // threads that only move bytes
    int workers = 4;   // threads that run calls, each with its own database connection
    int maxQueued = 4096;
    int maxConnections = 10000;
    int maxConnectionsPerClient = 256;
    std::chrono::milliseconds requestTimeout{30000}; // a whole request: headers and body
    std::chrono::milliseconds idleTimeout{15000};    // a kept-alive connection waiting for a request
    std::chrono::milliseconds shutdownGrace{5000};   // calls in flight may finish within it
    int backlog = 1024;
    bool logRequests = true;
    QString certificateFile; // both set: HTTPS with this certificate and key (PEM files)
    QString privateKeyFile;
};

// The network side of the server: connections on a few I/O threads, each request read within
// its deadline and limits and routed by HttpRoutes, calls run on a bounded pool of workers. A
// connection that waits for bytes holds neither a worker nor a database connection.
class HttpTransport
{
public:
    HttpTransport(const HttpRoutes &routes, TransportOptions options);
    ~HttpTransport();
    HttpTransport(const HttpTransport &) = delete;
    HttpTransport &operator=(const HttpTransport &) = delete;

    // False (with a reason) when the certificate or key given could not be used.
    bool valid(QString *error) const;

    // Binds the listening socket; the port bound, or -1 with a reason in error.
    int bind(QString *error);
    // Serves until stop() has drained the connections; false when serving could not start.
    bool run();
    // From any thread: stops accepting, closes idle and half-read connections, lets the calls in
    // flight answer, and makes run() return within the shutdown grace whatever the clients do.
    void stop();

    ServerMetrics::Gauges gauges() const;

private:
    std::unique_ptr<TransportCore> d;
};

} // namespace menucfg::server
