#pragma once

#include <functional>
#include <httplib.h>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// An HTTP server on 127.0.0.1 that answers every POST with what the test says, and remembers
// what it was sent.
class TCannedHttpServer
{
public:
    struct Received
    {
        std::string path;
        std::string body;
        std::multimap<std::string, std::string, httplib::detail::ci> headers;
        int remotePort = 0;
    };
    using Responder = std::function<void(const httplib::Request &, httplib::Response &)>;

    TCannedHttpServer();
    ~TCannedHttpServer();

    int port() const { return m_port; }
    void stop();

    // Answers {"jsonrpc":"2.0","id":<request id>,"result":<resultJson>}.
    void answerResult(const std::string &resultJson);
    void answerWith(Responder responder);

    std::vector<Received> received() const;
    Received lastReceived() const;

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    Responder m_responder;
    std::vector<Received> m_received;
};

// A port on 127.0.0.1 on which nobody listens.
int closedPort();
