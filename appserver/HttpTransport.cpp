/*
 * Serves JSON-RPC calls over HTTP, or over HTTPS when a certificate file is set, on a cpp-httplib
 * server. The constructor picks the server kind and setUp installs the thread pool, socket
 * options, one POST route at RpcPathPrefix plus the object name, and handlers that turn HTTP
 * failures and exceptions into JSON-RPC error bodies. The expected order is construct, check
 * valid, bind, then run, which blocks until stop is called. The socket-options callback records
 * the first socket it sees in m_listenSocket, and bind uses it to raise the listen backlog.
 */
#include "HttpTransport.h"

#include <httplib.h>
#include <sys/socket.h>

namespace menucfg::server {

namespace {

constexpr const char *JsonType = "application/json";

// Always walks the whole expected text, comparing any missing given byte against 0, and a length
// mismatch sets the difference before the loop. Example: given "Bearer ab" against expected
// "Bearer abc" differs in size, so the result is false even though every compared byte matches.
bool sameSecret(const std::string &given, const std::string &expected)
{
    // Constant time over the expected length: how long a guess matched must not show.
    unsigned char difference = given.size() == expected.size() ? 0 : 1;
    for (std::size_t i = 0; i < expected.size(); ++i)
        difference |= static_cast<unsigned char>(expected[i] ^ (i < given.size() ? given[i] : 0));
    return difference == 0;
}

// Copies with an explicit size, so NUL bytes inside the data are kept.
std::string toStd(const QByteArray &bytes)
{
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

// The error body always carries a null id, because these answers come before or outside any parsed
// call.
void answerError(httplib::Response &res, int status, const RpcError &error)
{
    res.status = status;
    res.set_content(toStd(JsonRpcProtocol::errorResponse(error)), JsonType);
}

} // namespace

// An empty certificate file gives a plain server; otherwise an SSLServer is given the certificate
// and key paths in the local 8-bit encoding. m_options is declared before m_server, so the moved
// options are already in place when this initializer reads them.
HttpTransport::HttpTransport(const JsonRpcProtocol &protocol, const QString &objectName,
                             TransportOptions options)
    : m_protocol(protocol), m_objectName(objectName), m_options(std::move(options)),
      m_server(m_options.certificateFile.isEmpty()
                   ? std::make_unique<httplib::Server>()
                   : std::make_unique<httplib::SSLServer>(m_options.certificateFile.toLocal8Bit().constData(),
                                                          m_options.privateKeyFile.toLocal8Bit().constData()))
{
    setUp();
}

bool HttpTransport::valid(QString *error) const
{
    // For an SSL server, is_valid is false when the certificate or key could not be loaded.
    if (m_server->is_valid())
        return true;
    if (error)
        *error = QStringLiteral("certificado ou chave inválidos: %1, %2")
                     .arg(m_options.certificateFile, m_options.privateKeyFile);
    return false;
}

HttpTransport::~HttpTransport() = default;

void HttpTransport::setUp()
{
    httplib::Server &server = *m_server;
    // A thread count of zero or less still gives a pool of one thread.
    const int threads = std::max(1, m_options.threads);
    // The server calls this factory to build its task queue, so each connection is handled on the
    // pool.
    server.new_task_queue = [threads] { return new httplib::ThreadPool(std::size_t(threads)); };
    // Without it every small answer waits for the peer's delayed acknowledgement (about 40 ms).
    server.set_tcp_nodelay(true);
    server.set_keep_alive_max_count(m_options.keepAliveRequests);
    server.set_keep_alive_timeout(5);
    // A body above this limit makes the server answer 413, and the error handler below writes its
    // JSON-RPC text.
    server.set_payload_max_length(m_options.maxBodyBytes);
    server.set_socket_options([this](socket_t sock) {
        // The library's default also sets SO_REUSEPORT, which would let a second server bind the
        // same port and take half of the calls.
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        int none = -1;
        // Only the first socket is kept: the exchange succeeds only while the stored value is
        // still -1.
        m_listenSocket.compare_exchange_strong(none, int(sock));
    });

    // The token is captured by value. When it is empty, no Authorization header is checked.
    const std::string token = toStd(m_options.token);
    const std::size_t maxBody = m_options.maxBodyBytes;
    server.Post(toStd((RpcPathPrefix + m_objectName).toUtf8()), [this, token](const httplib::Request &req,
                                                                              httplib::Response &res) {
        // The whole header is compared with "Bearer " followed by the token, so any other scheme
        // or extra whitespace is refused with 401.
        if (!token.empty() && !sameSecret(req.get_header_value("Authorization"), "Bearer " + token)) {
            res.set_header("WWW-Authenticate", "Bearer");
            answerError(
                res, 401,
                RpcError{RpcCode::Unauthorized, QStringLiteral("Acesso negado: token ausente ou inválido")});
            return;
        }
        // Wraps the request's bytes without copying. This is only sound while req is alive, which
        // holds for the length of the handler.
        const QByteArray body = QByteArray::fromRawData(req.body.data(), qsizetype(req.body.size()));
        // Written straight from the answer's buffer: a menu answer is large and is not copied again.
        const QByteArray answer = m_protocol.handle(body);
        // The provider captures the answer, keeping its buffer alive until the library has written
        // every offset and length it asks for.
        res.set_content_provider(std::size_t(answer.size()), JsonType,
                                 [answer](std::size_t offset, std::size_t length, httplib::DataSink &sink) {
                                     return sink.write(answer.constData() + offset, length);
                                 });
    });

    server.set_error_handler(httplib::Server::HandlerWithResponse([this, maxBody](const httplib::Request &req,
                                                                                  httplib::Response &res) {
        // When a handler has already written a body, such as the 401 answer above, that body is
        // sent as it is.
        if (!res.body.empty())
            return httplib::Server::HandlerResponse::Unhandled;
        if (res.status == 413) {
            answerError(
                res, 413,
                RpcError{RpcCode::TooLarge, QStringLiteral("Requisição grande demais: o limite é de %1 bytes")
                                                .arg(qulonglong(maxBody))});
        } else if (res.status == 404) {
            // A 404 means any path or method other than the one POST route, and the text names the
            // route to use.
            answerError(res, 404,
                        RpcError{RpcCode::MethodNotFound,
                                 QStringLiteral("Recurso não encontrado: %1 %2; use POST %3%4")
                                     .arg(QString::fromStdString(req.method),
                                          QString::fromStdString(req.path), RpcPathPrefix, m_objectName)});
        } else {
            answerError(res, res.status,
                        RpcError{RpcCode::InvalidRequest,
                                 QStringLiteral("Requisição HTTP inválida (situação %1)").arg(res.status)});
        }
        return httplib::Server::HandlerResponse::Handled;
    }));

    // Rethrowing is the only way to reach the message inside the exception_ptr. Anything that is
    // not a std::exception keeps the text "desconhecido".
    server.set_exception_handler([](const httplib::Request &, httplib::Response &res,
                                    std::exception_ptr error) {
        QString what = QStringLiteral("desconhecido");
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            what = QString::fromUtf8(e.what());
        } catch (...) {
        }
        answerError(res, 500,
                    RpcError{RpcCode::InternalError, QStringLiteral("Erro interno do servidor: ") + what});
    });
}

int HttpTransport::bind(QString *error)
{
    const std::string host = toStd(m_options.host.toUtf8());
    int port = m_options.port;
    // Port 0 lets the system choose. bind_to_any_port returns the chosen port, or a negative value
    // on failure.
    if (port == 0) {
        port = m_server->bind_to_any_port(host);
    } else if (!m_server->bind_to_port(host, port)) {
        port = -1;
    }
    if (port < 0) {
        if (error)
            *error =
                QStringLiteral("não foi possível escutar em %1:%2").arg(m_options.host).arg(m_options.port);
        return -1;
    }
    // The library listens with a backlog of 5; a burst of connections would then wait for
    // retransmissions. Listening again on the same socket only changes the backlog.
    const int sock = m_listenSocket.load();
    // When the callback never recorded a socket, the library's backlog is left as it is.
    if (sock >= 0)
        ::listen(sock, m_options.backlog);
    return port;
}

bool HttpTransport::run()
{
    // Blocks on the socket already bound by bind, so bind must succeed first.
    return m_server->listen_after_bind();
}

void HttpTransport::stop()
{
    // Ends the serving loop, so that run returns.
    m_server->stop();
}

} // namespace menucfg::server
