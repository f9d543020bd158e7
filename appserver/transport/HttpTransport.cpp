// The only file that sees Boost.Beast and Asio: everything else of the server stays free of them.

#include "HttpTransport.h"

#include "ClientQuota.h"
#include "RequestLog.h"
#include "WorkerPool.h"

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <malloc.h>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

namespace menucfg::server {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

// After a call this large, the worker gives the freed heap back, so that a few workers do not
// keep the peak of the largest calls resident.
constexpr qsizetype LargeCallBytes = 1024 * 1024;
// What is still read (and dropped) from a client after a refusal, so that closing does not reset
// the connection before the client has read the refusal.
constexpr std::size_t LingerBytes = 1024 * 1024;
// Bounds both the draining after a refusal on plain TCP and the TLS close exchange in
// TlsSession::finish.
constexpr auto LingerTime = std::chrono::seconds(2);

// An answer body written as the buffers it already is: the envelope's prefix, the stored packet
// and the suffix go out without being joined or copied.
struct AnswerBody
{
    using value_type = std::array<QByteArray, 3>;

    static std::uint64_t size(const value_type &body)
    {
        // Beast uses this sum for Content-Length in prepare_payload.
        return std::uint64_t(body[0].size() + body[1].size() + body[2].size());
    }

    // A Beast body writer that hands out all three parts in one get call and then reports the end
    // of the body.
    class writer
    {
    public:
        using const_buffers_type = std::array<net::const_buffer, 3>;

        template <bool isRequest, class Fields>
        writer(const http::header<isRequest, Fields> &, const value_type &body) : m_body(body)
        {
        }
        // The parts are already in memory, so there is nothing to prepare.
        void init(beast::error_code &ec) { ec = {}; }
        boost::optional<std::pair<const_buffers_type, bool>> get(beast::error_code &ec)
        {
            ec = {};
            if (m_done)
                return boost::none;
            m_done = true;
            // The false tells Beast that no more buffers follow; m_done makes any later call
            // return none. The buffers point into the response's own body, which stays in
            // m_response until the write completes.
            return std::make_pair(const_buffers_type{buffer(m_body[0]), buffer(m_body[1]), buffer(m_body[2])},
                                  false);
        }

    private:
        static net::const_buffer buffer(const QByteArray &bytes)
        {
            return net::const_buffer(bytes.constData(), std::size_t(bytes.size()));
        }
        // A reference to the body being written, valid as long as the response it belongs to.
        const value_type &m_body;
        bool m_done = false;
    };
};

using Response = http::response<AnswerBody>;
using RequestParser = http::request_parser<http::string_body>;

QByteArray toBytes(beast::string_view text)
{
    // The bytes are copied, so the head stays valid after the parser and its buffer are reset.
    return QByteArray(text.data(), qsizetype(text.size()));
}

} // namespace

class SessionBase;

// The state behind HttpTransport. Members are destroyed in reverse order, so the declaration order
// decides what is still alive while pending handlers and workers unwind.
struct TransportCore
{
    TransportCore(const HttpRoutes &routes, TransportOptions options);

    void accept();
    void onAccept(beast::error_code ec, tcp::socket socket);
    void refuseConnection(tcp::socket socket, const std::string &reason);
    void shutdown();
    void sessionEnded(SessionBase *session, const std::string &address);
    ServerMetrics::Gauges gauges() const;

    const HttpRoutes &routes;
    TransportOptions options;
    RequestLog log;
    ClientQuota quota;
    // Counts sessions from accept until their destructor and is compared against maxConnections.
    std::atomic<int> open{0};
    // Set once by HttpTransport::stop. New sockets are then dropped, and every answer written
    // afterwards turns keep-alive off.
    std::atomic<bool> stopping{false};
    std::mutex sessionsMutex;
    // The registry holds weak pointers, so it never keeps a session alive. It is keyed by the raw
    // pointer so that a session's destructor can remove its own entry.
    std::unordered_map<SessionBase *, std::weak_ptr<SessionBase>> sessions;
    // Destroyed after the I/O context, whose pending handlers still hold sessions that use them.
    std::optional<ssl::context> tls;
    // The exception text from loading the certificate or key, reported by HttpTransport::valid.
    QString tlsError;
    net::io_context ioc;
    tcp::acceptor acceptor;
    // Re-arms accepting after a failed accept, without spinning.
    net::steady_timer retryAccept;
    // Bounds shutdown: when it fires the I/O context stops whether or not clients have gone.
    net::steady_timer graceTimer;
    // Destroyed first: its workers post their answers to the I/O context.
    WorkerPool pool;
};

// One client connection. Reads one request at a time (the next one, pipelined or not, only after
// the answer to this one is written, so answers keep their order), with the headers read and
// checked before any byte of the body.
class SessionBase : public std::enable_shared_from_this<SessionBase>
{
public:
    virtual ~SessionBase() = default;
    virtual void start() = 0;
    virtual void stop() = 0; // from any thread, when the server stops
};

// The Derived class supplies stream(), waitReadable() and finish(), so one request cycle serves
// plain and TLS connections alike.
template <class Derived> class Session : public SessionBase
{
public:
    // The address is the bare IP used for the quota; the client is "ip:port" for the request log.
    Session(TransportCore &server, std::string address, std::string client, net::any_io_executor executor)
        : m_server(server), m_address(std::move(address)), m_client(std::move(client)), m_idleTimer(executor),
          m_executor(std::move(executor))
    {
    }

    // Runs when the last shared pointer, usually held by a pending handler, is gone; it gives back
    // the quota slot and the open count.
    ~Session() override { m_server.sessionEnded(this, m_address); }

    void stop() override
    {
        // Posted to the session's own executor so that its state is touched only there; the
        // captured pointer keeps the session alive until onStop runs.
        net::post(m_executor, [self = shared()] { self->onStop(); });
    }

protected:
    void onStop()
    {
        // A session that is working or writing is not closed here: its answer goes out with
        // keep-alive off, and the connection then finishes.
        m_stopping = true;
        // Idle or still receiving a request: no call is in flight, so nothing is lost.
        if (m_state == State::Idle || m_state == State::Reading)
            closeNow();
    }

    enum class State
    {
        Idle,
        Reading,
        Working,
        Writing,
        Closing
    };

    // Derived is the type actually created in onAccept, so these casts hold.
    Derived &self() { return static_cast<Derived &>(*this); }
    std::shared_ptr<Derived> shared() { return std::static_pointer_cast<Derived>(shared_from_this()); }
    // The TCP layer: the stream itself for plain sessions, the layer under TLS otherwise.
    tcp::socket &socket() { return beast::get_lowest_layer(self().stream()).socket(); }
    beast::tcp_stream &lowest() { return beast::get_lowest_layer(self().stream()); }

    void closeNow()
    {
        // Closing makes answer drop any result that arrives later, for example one from a worker.
        m_state = State::Closing;
        m_idleTimer.cancel();
        beast::error_code ignored;
        // Errors are ignored since the socket may already be closed; pending reads then complete
        // with an error and release the session.
        socket().shutdown(tcp::socket::shutdown_both, ignored);
        socket().close(ignored);
    }

    // Between requests: wait for the client's next bytes without a buffer of our own.
    void waitForRequest()
    {
        // A stop that arrived during the last call is honoured here instead of waiting for another
        // request.
        if (m_stopping)
            return self().finish(false);
        // Bytes left in the buffer after the last request belong to the next, pipelined one.
        if (m_buffer.size() > 0)
            return readHeader(); // pipelined: already here
        m_state = State::Idle;
        // Gives back the buffer memory of the last request while the connection idles.
        m_buffer.shrink_to_fit();
        self().waitReadable();
    }

    void startIdleTimer()
    {
        // The timer closes the connection only if it is still idle; readHeader cancels it, and the
        // cancelled wait arrives with an error and is ignored.
        m_idleTimer.expires_after(m_server.options.idleTimeout);
        m_idleTimer.async_wait([self = shared()](beast::error_code ec) {
            if (!ec && self->m_state == State::Idle)
                self->closeNow();
        });
    }

    void readHeader()
    {
        m_idleTimer.cancel();
        m_state = State::Reading;
        // Each request gets a fresh parser, and both limits are set before it sees a byte.
        m_parser.emplace();
        // Both limits hold from the first byte on, whatever the transfer encoding.
        m_parser->header_limit(std::uint32_t(m_server.options.maxHeaderBytes));
        m_parser->body_limit(m_server.options.maxBodyBytes);
        // Remembered so that a body_limit error can report the limit that applied.
        m_bodyLimit = m_server.options.maxBodyBytes;
        // One deadline for the whole request, headers and body, not for each byte.
        lowest().expires_after(m_server.options.requestTimeout);
        // Reading stops after the headers; body bytes already received stay in m_buffer for the
        // same parser.
        http::async_read_header(self().stream(), m_buffer, *m_parser,
                                [self = shared()](beast::error_code ec, std::size_t) { self->onHeader(ec); });
    }

    void onHeader(beast::error_code ec)
    {
        if (ec)
            return readFailed(ec);
        const auto &request = m_parser->get();
        m_head.method = toBytes(request.method_string());
        m_head.target = toBytes(request.target());
        // A missing header yields an empty value, which access treats as no credentials.
        m_head.authorization = toBytes(request[http::field::authorization]);
        m_head.address = QByteArray::fromStdString(m_address);
        // Beast's rule: HTTP/1.1 keeps the connection unless it says close, and HTTP/1.0 only when
        // it asks for keep-alive.
        m_keepAlive = request.keep_alive();
        // Any transfer encoding that does not end in chunked leaves the body's end unknown, so the
        // request is refused and the connection closed.
        if (request.count(http::field::transfer_encoding) && !m_parser->chunked())
            return answer(m_server.routes.refuse(Refusal::BadRequest,
                                                 QStringLiteral("codificação de transferência não aceita")));

        // Routing happens before any body byte is read, so a refused request never has its body
        // parsed.
        std::variant<Route, HttpAnswer> routed = m_server.routes.route(m_head);
        if (auto *refusal = std::get_if<HttpAnswer>(&routed))
            return answer(std::move(*refusal));
        m_route = std::get<Route>(routed);
        // A request without credentials gets a lower limit; the parser checked a declared length
        // against the higher one already, so that is checked here.
        m_bodyLimit = m_server.routes.bodyLimit(m_head, m_server.options.maxBodyBytes);
        m_parser->body_limit(m_bodyLimit);
        if (m_parser->content_length() && *m_parser->content_length() > m_bodyLimit)
            return answer(m_server.routes.tooLarge(m_bodyLimit));
        // After the headers, is_done means there is no body. A GET to health or metrics that
        // declares one is refused, and the connection closes.
        if (m_route != Route::Rpc && !m_parser->is_done())
            return answer(m_server.routes.refuse(Refusal::BadRequest, QStringLiteral("corpo inesperado")));
        // Metrics are answered on the I/O thread; they need no worker.
        if (m_route == Route::Metrics)
            return answer(m_server.routes.metricsAnswer(m_server.gauges()));
        if (m_parser->is_done())
            return work();
        // Such a client holds its body back until it gets the interim answer, which is sent only
        // once the head has passed every check.
        if (beast::iequals(request[http::field::expect], "100-continue"))
            return sendContinue();
        readBody();
    }

    void sendContinue()
    {
        static const char text[] = "HTTP/1.1 100 Continue\r\n\r\n";
        // The size leaves out the string's terminating NUL.
        net::async_write(self().stream(), net::const_buffer(text, sizeof text - 1),
                         [self = shared()](beast::error_code ec, std::size_t) {
                             if (ec)
                                 return self->self().finish(false);
                             self->readBody();
                         });
    }

    void readBody()
    {
        // The same parser continues to the end of the body, starting from the bytes already
        // buffered.
        http::async_read(self().stream(), m_buffer, *m_parser,
                         [self = shared()](beast::error_code ec, std::size_t) {
                             if (ec)
                                 return self->readFailed(ec);
                             self->work();
                         });
    }

    void readFailed(beast::error_code ec)
    {
        // The client closed the connection between requests; with nothing unread, closing needs no
        // draining.
        if (ec == http::error::end_of_stream || ec == net::error::eof)
            return self().finish(false); // the client is done; every answer went out
        if (ec == beast::error::timeout) {
            m_server.routes.metrics().recordRefusal(Refusal::Timeout);
            return closeNow(); // the stream closed the socket already
        }
        // A body that grew past the limit while being read, such as a chunked one.
        if (ec == http::error::body_limit)
            return answer(m_server.routes.tooLarge(m_bodyLimit));
        if (ec == http::error::header_limit)
            return answer(m_server.routes.refuse(
                Refusal::TooLarge,
                QStringLiteral("cabeçalhos acima de %1 bytes").arg(m_server.options.maxHeaderBytes)));
        // Any other parse error in Beast's HTTP error category is answered with 400 and Beast's
        // message; bad_target only serves to obtain that category.
        if (ec.category() == http::make_error_code(http::error::bad_target).category())
            return answer(m_server.routes.refuse(Refusal::BadRequest, QString::fromStdString(ec.message())));
        closeNow(); // the connection failed or was closed under us
    }

    // Hands the call to a worker; the I/O thread goes on with other connections meanwhile.
    void work()
    {
        m_state = State::Working;
        // The body moves into a shared string that the worker owns. Resetting the parser frees its
        // state and marks the request as fully read for written.
        auto body = std::make_shared<std::string>(std::move(m_parser->get().body()));
        m_parser.reset();
        m_workStarted = Clock::now();
        const Route route = m_route;
        // On the worker, the lambda touches only its own copies and the routes; the result is
        // posted back so that answer runs on the session's executor.
        const bool posted = m_server.pool.post([self = shared(), route, head = m_head, body]() mutable {
            HttpAnswer result = self->m_server.routes.run(
                route, head, QByteArray::fromRawData(body->data(), qsizetype(body->size())));
            const bool large = qsizetype(body->size()) > LargeCallBytes || result.bodySize() > LargeCallBytes;
            body.reset();
            // glibc's malloc_trim returns freed heap to the system.
            if (large)
                ::malloc_trim(0);
            net::post(self->m_executor,
                      [self, result = std::move(result)]() mutable { self->answer(std::move(result)); });
        });
        // The pool refuses when its queue is full: the client gets 503 Busy and keeps its
        // connection.
        if (!posted)
            answer(m_server.routes.refuse(Refusal::Busy, QStringLiteral("fila de chamadas cheia")));
    }

    void answer(HttpAnswer result)
    {
        // The connection was closed meanwhile, by a timeout or by stop, so the result is dropped.
        if (m_state == State::Closing)
            return;
        m_state = State::Writing;
        m_lastAnswer = std::move(result);
        HttpAnswer &a = m_lastAnswer;
        // Keep-alive only if the client asked for it, the answer does not demand a close and
        // neither this session nor the server is stopping.
        const bool keepAlive = m_keepAlive && !a.close && !m_stopping && !m_server.stopping;
        // Version 11 is HTTP/1.1 in Beast's notation.
        m_response.emplace(http::status(a.status), 11);
        // An empty content type, as in a 204 answer, sends no Content-Type header.
        if (!a.contentType.isEmpty())
            m_response->set(http::field::content_type,
                            beast::string_view(a.contentType.constData(), std::size_t(a.contentType.size())));
        for (const auto &[name, value] : a.headers)
            m_response->set(beast::string_view(name.constData(), std::size_t(name.size())),
                            beast::string_view(value.constData(), std::size_t(value.size())));
        // m_lastAnswer keeps the status, method and size that written needs afterwards.
        m_response->body() = a.body;
        m_response->keep_alive(keepAlive);
        // Sets Content-Length from AnswerBody::size and the Connection header from keep_alive.
        m_response->prepare_payload();
        // The write has its own deadline, so a client that stops reading is dropped.
        lowest().expires_after(m_server.options.requestTimeout);
        http::async_write(self().stream(), *m_response,
                          [self = shared(), keepAlive](beast::error_code ec, std::size_t) {
                              self->written(ec, keepAlive);
                          });
    }

    void written(beast::error_code ec, bool keepAlive)
    {
        const HttpAnswer &a = m_lastAnswer;
        // Time from handing the call to a worker until the write ended; 0 for answers that never
        // reached work, such as refusals and metrics.
        const double seconds =
            m_workStarted ? std::chrono::duration<double>(Clock::now() - *m_workStarted).count() : 0.0;
        ServerMetrics &metrics = m_server.routes.metrics();
        metrics.recordStatus(a.status);
        // Only RPC calls are recorded per method, and a failed write counts the call as failed.
        if (!a.rpcMethod.isEmpty())
            metrics.recordCall(a.rpcMethod, !a.callFailed && !ec, seconds);
        const qsizetype query = m_head.target.indexOf('?');
        m_server.log.write(RequestLogEntry{QByteArray::fromStdString(m_client), m_head.method,
                                           query < 0 ? m_head.target : m_head.target.left(query),
                                           a.rpcMethod.isEmpty() ? QStringLiteral("-") : a.rpcMethod,
                                           a.status, seconds, ec ? -1 : qint64(a.bodySize())});
        // Every per-request field is reset before the next request can start.
        m_response.reset();
        m_lastAnswer = HttpAnswer();
        m_workStarted.reset();
        m_head = HttpRequestHead();
        if (ec)
            return closeNow();
        // The parser survives only when the request was answered from its head, so a body that was
        // never read means draining before the close.
        if (!keepAlive)
            return self().finish(m_parser.has_value() && !m_parser->is_done());
        // Cleared so that readHeader starts the next request with a fresh parser.
        m_parser.reset();
        waitForRequest();
    }

    // Plain TCP: send what is left, stop sending, and read (and drop) what the client still sends
    // for a moment, so that closing does not reset the connection before it read our answer.
    void lingeringClose(bool unreadInput)
    {
        m_state = State::Closing;
        beast::error_code ignored;
        // Sends the FIN after the answer while the receiving side stays open for draining.
        socket().shutdown(tcp::socket::shutdown_send, ignored);
        if (!unreadInput)
            return closeNow();
        m_buffer.clear();
        // The whole drain shares one deadline and ends at LingerTime.
        lowest().expires_after(LingerTime);
        drain(0);
    }

    void drain(std::size_t drained)
    {
        // After more than LingerBytes have been dropped the connection is closed regardless.
        if (drained > LingerBytes)
            return closeNow();
        // Up to 16 KiB is read and then discarded at once, so the buffer never grows past that.
        lowest().async_read_some(m_buffer.prepare(16 * 1024),
                                 [self = shared(), drained](beast::error_code ec, std::size_t n) {
                                     // The client's own close, once it has read the answer, or the
                                     // deadline ends the drain.
                                     if (ec)
                                         return self->closeNow();
                                     self->m_buffer.consume(self->m_buffer.size());
                                     self->drain(drained + n);
                                 });
    }

    TransportCore &m_server;
    std::string m_address;
    std::string m_client;
    // Used only by the plain session's idle wait; the TLS session relies on the stream's deadline
    // instead.
    net::steady_timer m_idleTimer;
    net::any_io_executor m_executor;
    // Holds bytes read beyond the current request, including any pipelined ones.
    beast::flat_buffer m_buffer;
    // Present from readHeader until work or the end of the request.
    std::optional<RequestParser> m_parser;
    std::optional<Response> m_response;
    HttpAnswer m_lastAnswer;
    HttpRequestHead m_head;
    Route m_route = Route::Rpc;
    std::size_t m_bodyLimit = 0;
    bool m_keepAlive = false;
    bool m_stopping = false;
    State m_state = State::Idle;
    // Set only once a call is handed to a worker.
    std::optional<Clock::time_point> m_workStarted;
};

class PlainSession : public Session<PlainSession>
{
public:
    PlainSession(TransportCore &server, std::string address, std::string client, tcp::socket socket)
        : Session(server, std::move(address), std::move(client), socket.get_executor()),
          m_stream(std::move(socket))
    {
    }

    beast::tcp_stream &stream() { return m_stream; }

    void start() override
    {
        // Runs on the socket's strand, like every later handler of this session.
        net::dispatch(m_executor, [self = shared()] { self->waitForRequest(); });
    }

    void waitReadable()
    {
        startIdleTimer();
        // Waits for readability without allocating a buffer. An EOF also wakes it, and readHeader
        // then meets the end of stream. Any error or a state changed by closeNow closes the
        // connection.
        socket().async_wait(tcp::socket::wait_read, [self = shared()](beast::error_code ec) {
            if (ec || self->m_state != State::Idle)
                return self->closeNow();
            self->readHeader();
        });
    }

    // Plain TCP can send its FIN and then drain.
    void finish(bool unreadInput) { lingeringClose(unreadInput); }

private:
    beast::tcp_stream m_stream;
};

class TlsSession : public Session<TlsSession>
{
public:
    TlsSession(TransportCore &server, std::string address, std::string client, tcp::socket socket,
               ssl::context &context)
        : Session(server, std::move(address), std::move(client), socket.get_executor()),
          m_stream(std::move(socket), context)
    {
    }

    beast::ssl_stream<beast::tcp_stream> &stream() { return m_stream; }

    void start() override
    {
        net::dispatch(m_executor, [self = shared()] {
            // The handshake counts as reading, so a stop during it closes the connection at once,
            // and the request deadline bounds it.
            self->m_state = State::Reading;
            self->lowest().expires_after(self->m_server.options.requestTimeout);
            self->m_stream.async_handshake(ssl::stream_base::server, [self](beast::error_code ec) {
                if (ec)
                    return self->closeNow();
                // A failed or timed-out handshake closes the socket without any answer.
                self->waitForRequest();
            });
        });
    }

    // The TLS layer may hold decrypted bytes the socket no longer shows: wait by reading.
    void waitReadable()
    {
        // The idle timeout becomes the stream's deadline, which ends the read with an error.
        lowest().expires_after(m_server.options.idleTimeout);
        // Up to 1024 bytes are committed to m_buffer, so readHeader parses them as the start of
        // the request.
        m_stream.async_read_some(m_buffer.prepare(1024),
                                 [self = shared()](beast::error_code ec, std::size_t n) {
                                     if (ec || self->m_state != State::Idle)
                                         return self->closeNow();
                                     self->m_buffer.commit(n);
                                     self->readHeader();
                                 });
    }

    void finish(bool)
    {
        // TLS ignores unread input: it sends close_notify, bounded by LingerTime, and then closes
        // whatever the result.
        m_state = State::Closing;
        lowest().expires_after(LingerTime);
        m_stream.async_shutdown([self = shared()](beast::error_code) { self->closeNow(); });
    }

private:
    beast::ssl_stream<beast::tcp_stream> m_stream;
};

// The members use this->options because the parameter has already been moved; the I/O context gets
// a concurrency hint of at least 1.
TransportCore::TransportCore(const HttpRoutes &routes, TransportOptions options)
    : routes(routes), options(std::move(options)), log(this->options.logRequests),
      quota(this->options.maxConnectionsPerClient), ioc(std::max(1, this->options.ioThreads)), acceptor(ioc),
      retryAccept(ioc), graceTimer(ioc), pool(this->options.workers, this->options.maxQueued)
{
    // Without a certificate the server speaks plain TCP.
    if (this->options.certificateFile.isEmpty())
        return;
    try {
        tls.emplace(ssl::context::tls_server);
        // Only TLS 1.2 and later are accepted.
        tls->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                         ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
        tls->use_certificate_chain_file(this->options.certificateFile.toStdString());
        tls->use_private_key_file(this->options.privateKeyFile.toStdString(), ssl::context::pem);
    } catch (const std::exception &error) {
        tlsError = QString::fromUtf8(error.what());
        tls.reset();
    }
}

void TransportCore::accept()
{
    // Each accepted socket gets its own strand, so one session's handlers never run at the same
    // time, even with several I/O threads.
    acceptor.async_accept(net::make_strand(ioc), [this](beast::error_code ec, tcp::socket socket) {
        onAccept(ec, std::move(socket));
    });
}

void TransportCore::onAccept(beast::error_code ec, tcp::socket socket)
{
    // An aborted accept means shutdown closed the acceptor; while stopping, a newly accepted
    // socket is dropped and closes when it is destroyed.
    if (ec == net::error::operation_aborted || stopping)
        return;
    if (ec) {
        // Out of descriptors, most likely: try again shortly instead of spinning.
        retryAccept.expires_after(std::chrono::milliseconds(50));
        retryAccept.async_wait([this](beast::error_code waitError) {
            if (!waitError && !stopping)
                accept();
        });
        return;
    }
    // The next accept is armed before this socket is handled, so accepting goes on while it is set
    // up.
    accept();

    beast::error_code ignored;
    const tcp::endpoint peer = socket.remote_endpoint(ignored);
    const std::string address = peer.address().to_string();
    const std::string client = address + ':' + std::to_string(peer.port());
    // The server-wide limit is checked first, so refusing here takes no quota slot. The quota slot
    // and the open count taken below are both given back in the session's destructor.
    if (open.load() >= options.maxConnections)
        return refuseConnection(std::move(socket), "conexões demais no servidor");
    if (!quota.acquire(address))
        return refuseConnection(std::move(socket), "conexões demais deste endereço");
    socket.set_option(tcp::no_delay(true), ignored); // small answers must not wait for an ACK
    ++open;

    std::shared_ptr<SessionBase> session;
    if (tls)
        session = std::make_shared<TlsSession>(*this, address, client, std::move(socket), *tls);
    else
        session = std::make_shared<PlainSession>(*this, address, client, std::move(socket));
    {
        std::lock_guard lock(sessionsMutex);
        // Registered before start, so that shutdown can reach the session.
        sessions.emplace(session.get(), session);
    }
    // start only posts or dispatches onto the session's strand, so onAccept can return at once.
    session->start();
}

void TransportCore::refuseConnection(tcp::socket socket, const std::string &reason)
{
    // The refusal is counted for TLS clients too, although only plain clients are sent the answer.
    const HttpAnswer refusal = routes.refuse(Refusal::ClientLimit, QString::fromStdString(reason));
    if (tls)
        return; // a plain answer means nothing to a TLS client; the socket closes here
    // Written as a whole message at once: a refused client gets its answer and the close.
    auto text = std::make_shared<std::string>();
    // The first body part holds the whole JSON error.
    const QByteArray body = refusal.body[0];
    *text = "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\nRetry-After: 1\r\n"
            "Connection: close\r\nContent-Length: " +
            std::to_string(body.size()) + "\r\n\r\n" + body.toStdString();
    // The handler's captures keep the stream and the text alive until the write ends, and the
    // 2-second deadline bounds a slow client.
    auto stream = std::make_shared<beast::tcp_stream>(std::move(socket));
    stream->expires_after(std::chrono::seconds(2));
    net::async_write(*stream, net::buffer(*text), [stream, text](beast::error_code, std::size_t) {
        beast::error_code ignored;
        stream->socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream->socket().close(ignored);
    });
}

void TransportCore::sessionEnded(SessionBase *session, const std::string &address)
{
    // The quota and the open count are given back without taking sessionsMutex.
    quota.release(address);
    --open;
    std::lock_guard lock(sessionsMutex);
    sessions.erase(session);
    // Once the last connection is gone there is nothing to wait for. (Not while the context is
    // being torn down: its pending handlers end sessions too.)
    if (stopping && sessions.empty() && !ioc.stopped())
        net::post(ioc, [this] { ioc.stop(); });
}

ServerMetrics::Gauges TransportCore::gauges() const
{
    const WorkerPool::Usage usage = pool.usage();
    // Built from the worker pool's usage and the number of open sessions.
    return ServerMetrics::Gauges{usage.threads, usage.busy, usage.queued, usage.threads, open.load()};
}

void TransportCore::shutdown()
{
    beast::error_code ignored;
    // Closing the acceptor makes the pending accept end with operation_aborted.
    acceptor.close(ignored);
    retryAccept.cancel();
    // Strong pointers are taken under the lock and used outside it. A session whose last reference
    // dropped while the lock was held would run sessionEnded and try to lock it again.
    std::vector<std::shared_ptr<SessionBase>> live;
    {
        std::lock_guard lock(sessionsMutex);
        for (auto &entry : sessions) {
            if (auto session = entry.second.lock())
                live.push_back(std::move(session));
        }
    }
    // With no sessions there is nothing to wait for.
    if (live.empty())
        return ioc.stop();
    for (auto &session : live)
        session->stop();
    // Whatever the clients do, the server ends within the grace.
    graceTimer.expires_after(options.shutdownGrace);
    // The wait's result is ignored: when it fires, or is cancelled, the context stops.
    // sessionEnded may stop it sooner.
    graceTimer.async_wait([this](beast::error_code) { ioc.stop(); });
}

HttpTransport::HttpTransport(const HttpRoutes &routes, TransportOptions options)
    : d(std::make_unique<TransportCore>(routes, std::move(options)))
{
}

HttpTransport::~HttpTransport() = default;

bool HttpTransport::valid(QString *error) const
{
    // False only when a certificate is configured and loading it failed.
    if (d->options.certificateFile.isEmpty() || d->tls)
        return true;
    if (error)
        *error = QStringLiteral("certificado ou chave inválidos: %1, %2 (%3)")
                     .arg(d->options.certificateFile, d->options.privateKeyFile, d->tlsError);
    return false;
}

int HttpTransport::bind(QString *error)
{
    beast::error_code ec;
    // make_address parses only literal IPv4 or IPv6 addresses; host names are not resolved.
    const net::ip::address address = net::ip::make_address(d->options.host.toStdString(), ec);
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(d->options.port));
    // Each step runs only if the previous one succeeded, so the first error is the one reported.
    if (!ec)
        d->acceptor.open(endpoint.protocol(), ec);
    if (!ec)
        d->acceptor.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec)
        d->acceptor.bind(endpoint, ec);
    if (!ec)
        d->acceptor.listen(d->options.backlog, ec);
    if (ec) {
        if (error)
            *error = QStringLiteral("não foi possível escutar em %1:%2: %3")
                         .arg(d->options.host)
                         .arg(d->options.port)
                         .arg(QString::fromStdString(ec.message()));
        return -1;
    }
    // Returns the port actually bound, which is the one the system chose when port 0 was asked
    // for.
    return d->acceptor.local_endpoint().port();
}

bool HttpTransport::run()
{
    if (!d->acceptor.is_open())
        return false;
    d->accept();
    std::vector<std::thread> threads;
    // ioThreads - 1 extra threads join the calling thread, and run returns only once the context
    // has stopped and all of them are joined.
    for (int i = 1; i < d->options.ioThreads; ++i)
        threads.emplace_back([this] { d->ioc.run(); });
    d->ioc.run();
    for (std::thread &thread : threads)
        thread.join();
    return true;
}

void HttpTransport::stop()
{
    // The exchange lets the first call alone post the shutdown; it may come from any thread, and
    // shutdown itself runs on an I/O thread.
    if (d->stopping.exchange(true))
        return;
    net::post(d->ioc, [this] { d->shutdown(); });
}

ServerMetrics::Gauges HttpTransport::gauges() const
{
    return d->gauges();
}

} // namespace menucfg::server
