/*
 * Runs an httplib server on a background thread, bound to a free loopback port, that records every
 * POST under a mutex and then hands it to whichever responder the test last set. The constructor
 * returns only once the server is listening, so a test can connect at once. Received entries and
 * the responder are the only state shared with the test thread.
 */
#include "TCannedHttpServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <chrono>

TCannedHttpServer::TCannedHttpServer()
{
    // The pattern matches every path, so requests to any endpoint are recorded.
    m_server.Post(R"(/.*)", [this](const httplib::Request &request, httplib::Response &response) {
        Responder responder;
        {
            // The request is recorded and the responder copied under the lock, but the responder
            // runs outside it, so a responder that sleeps does not block received() or
            // answerWith() on the test thread.
            std::lock_guard lock(m_mutex);
            m_received.push_back({request.path, request.body, request.headers, request.remote_port});
            responder = m_responder;
        }
        // With no responder set, nothing is written into the response.
        if (responder)
            responder(request, response);
    });
    // Binding before listening yields the chosen port here, so port() is valid as soon as the
    // constructor returns.
    m_port = m_server.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // Polls until listening so the first connect cannot race the server's startup.
    while (!m_server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TCannedHttpServer::~TCannedHttpServer()
{
    stop();
}

void TCannedHttpServer::stop()
{
    m_server.stop();
    // The joinable check makes a second stop, such as the destructor's after a test already
    // stopped the server, skip the join.
    if (m_thread.joinable())
        m_thread.join();
}

void TCannedHttpServer::answerResult(const std::string &resultJson)
{
    answerWith([resultJson](const httplib::Request &request, httplib::Response &response) {
        const QJsonObject call = QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
        // A missing or non-numeric id reads as 0; for a request with "id":5 the answer begins
        // {"jsonrpc":"2.0","id":5. resultJson is pasted in raw, so it must itself be JSON, such as
        // "true" or a quoted string.
        const std::string id = std::to_string(call.value(QLatin1String("id")).toInt());
        response.set_content(R"({"jsonrpc":"2.0","id":)" + id + R"(,"result":)" + resultJson + "}",
                             "application/json");
    });
}

void TCannedHttpServer::answerWith(Responder responder)
{
    std::lock_guard lock(m_mutex);
    m_responder = std::move(responder);
}

std::vector<TCannedHttpServer::Received> TCannedHttpServer::received() const
{
    std::lock_guard lock(m_mutex);
    return m_received;
}

TCannedHttpServer::Received TCannedHttpServer::lastReceived() const
{
    std::lock_guard lock(m_mutex);
    // With nothing received, this returns an empty Received with remotePort 0.
    return m_received.empty() ? Received{} : m_received.back();
}

int closedPort()
{
    QTcpServer server;
    // Port 0 lets the system pick a free port; the QTcpServer closes it on return, leaving a port
    // with no listener.
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort(); // closed again when the server goes
}
