/*
 * Connects to the application server and makes JSON-RPC calls over it. open checks the
 * configuration, probes the port with a TCP socket within the connect timeout, then creates a
 * QNetworkAccessManager session that lasts until close. Each call builds a request body, posts it,
 * waits in a local event loop bounded by the call timeout, and turns the reply into a value or an
 * ENetError through readAnswer. The flags m_opening, m_calling and m_pendingReply let a close
 * asked for during either wait cancel it; the session is then dropped only after the waiting call
 * has let go of its reply. A call refused as unauthorized is made once more if the process-wide
 * renewal handler gives a new token.
 */
#include "TNetConnection.h"

#include "TRpcAnswerReader.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrl>

namespace {

// Whole seconds print with no decimals and any other value with one decimal and a comma: 5000
// gives "5 s", 2500 gives "2,5 s".
QString seconds(int milliseconds)
{
    if (milliseconds % 1000 == 0)
        return QString::number(milliseconds / 1000) + QLatin1String(" s");
    return QString::number(milliseconds / 1000.0, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')) +
           QLatin1String(" s");
}

// The common socket errors get fixed Portuguese reasons; any other error falls back to the
// socket's own error text.
QString socketReason(QAbstractSocket::SocketError error, const QString &detail)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return QStringLiteral("Conexão recusada");
    case QAbstractSocket::HostNotFoundError:
        return QStringLiteral("Servidor não encontrado");
    case QAbstractSocket::RemoteHostClosedError:
        return QStringLiteral("Conexão encerrada pelo servidor");
    case QAbstractSocket::SocketTimeoutError:
        return QStringLiteral("Tempo de espera esgotado");
    case QAbstractSocket::NetworkError:
        return QStringLiteral("Rede inacessível");
    case QAbstractSocket::SocketAccessError:
        return QStringLiteral("Acesso à rede negado");
    default:
        return QStringLiteral("Erro de rede (%1)").arg(detail);
    }
}

QString replyReason(QNetworkReply::NetworkError error, const QString &detail)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("Conexão recusada");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("Servidor não encontrado");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("Conexão encerrada pelo servidor");
    case QNetworkReply::TimeoutError:
        return QStringLiteral("Tempo de espera esgotado");
    // These general failures say little by themselves, so the reply's error text goes into the
    // message.
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        return QStringLiteral("Falha de rede (%1)").arg(detail);
    default:
        return QStringLiteral("Erro de rede (%1)").arg(detail);
    }
}

// Relies on the order of QNetworkReply::NetworkError: the values from ConnectionRefusedError up
// to, but not including, ProxyConnectionRefusedError are the connection-level ones (refused,
// closed, not found, timeout, cancelled by abort, ...). Proxy, content and protocol errors fall
// outside, so their HTTP status and body are still read.
bool isTransportError(QNetworkReply::NetworkError error)
{
    return error >= QNetworkReply::ConnectionRefusedError &&
           error < QNetworkReply::ProxyConnectionRefusedError;
}

// The JSON-RPC code of a call refused for want of a valid session or token.
constexpr int UnauthorizedCode = -32001;

// A function-local static: one handler for the whole process, built on first use.
TNetConnection::SessionRenewal &sessionRenewal()
{
    static TNetConnection::SessionRenewal renewal;
    return renewal;
}

} // namespace

TNetConnection::TNetConnection(QObject *parent) : QObject(parent) {}

void TNetConnection::setSessionRenewal(SessionRenewal renewal)
{
    // Replaces the handler for every connection; a call already inside a renewal keeps the copy it
    // took.
    sessionRenewal() = std::move(renewal);
}

TNetConnection::~TNetConnection()
{
    // If a call is still waiting, this aborts its reply instead of dropping the session under it.
    close();
}

QString TNetConnection::endPoint() const
{
    return m_host + QLatin1Char(':') + QString::number(m_port);
}

void TNetConnection::setConnected(bool connected)
{
    // Asking for the current state does nothing, so connecting twice does not raise beforeConnect
    // again.
    if (connected == m_connected)
        return;
    if (connected)
        open();
    else
        close();
}

void TNetConnection::open()
{
    // A second open made from the event loop of a probe still waiting is refused as Busy.
    if (m_opening)
        throw ENetError(ENetError::Kind::Busy,
                        QStringLiteral("A conexão com o servidor de aplicação já está sendo aberta."));
    // The probe waits in a local event loop, in which a disconnect may be asked for.
    struct Opening
    {
        TNetConnection &connection;
        // Sets m_opening for the length of open and clears a cancel left over from an earlier one;
        // the destructor clears m_opening on every path, throws included.
        explicit Opening(TNetConnection &c) : connection(c)
        {
            connection.m_opening = true;
            connection.m_openCancelled = false;
        }
        ~Opening() { connection.m_opening = false; }
    } opening(*this);

    // Emitted before the checks, so a handler can still set the host, port or server name that the
    // checks then read.
    Q_EMIT beforeConnect();
    checkConfiguration();
    probeServer();
    // close called from the probe's event loop sets m_openCancelled; even a successful probe then
    // leaves the connection closed.
    if (m_openCancelled)
        throw ENetError(
            ENetError::Kind::NotConnected,
            QStringLiteral("A conexão com o servidor de aplicação em %1 foi cancelada.").arg(endPoint()));

    m_session = std::make_unique<QNetworkAccessManager>();
    // The application server is reached directly: a proxy taken from the environment would only
    // add a hop that knows nothing of it.
    m_session->setProxy(QNetworkProxy::NoProxy);
    // Redirects are not followed: a 3xx status reaches readAnswer and is reported as an HTTP
    // error.
    m_session->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    // Opens the TCP connection ahead of the first call, so the session has it ready to reuse.
    m_session->connectToHost(m_host, static_cast<quint16>(m_port));
    // Set last, so any throw above leaves the connection disconnected, as the header promises.
    m_connected = true;
}

void TNetConnection::close()
{
    // Cleared first, so a waiting call that wakes up reports the close as NotConnected.
    m_connected = false;
    if (m_opening)
        m_openCancelled = true;
    // The session owns the waiting reply and must outlive it; the Waiting guard in callOnce resets
    // it once the call is over.
    if (m_calling) {
        // The waiting call sees the abort, reports it and drops the session on its way out.
        if (m_pendingReply)
            m_pendingReply->abort();
        return;
    }
    m_session.reset();
}

// The checks run in order and the first that fails throws NotConfigured.
void TNetConnection::checkConfiguration() const
{
    // Without a QCoreApplication the local event loops and timers cannot run.
    if (!QCoreApplication::instance())
        throw ENetError(ENetError::Kind::NotConfigured,
                        QStringLiteral("Conexão com o servidor de aplicação usada sem aplicação Qt."));
    if (QThread::currentThread() != thread())
        throw ENetError(ENetError::Kind::NotConfigured,
                        QStringLiteral("Conexão com o servidor de aplicação usada fora da sua thread."));
    // A host of only spaces counts as missing.
    if (m_host.trimmed().isEmpty())
        throw ENetError(ENetError::Kind::NotConfigured,
                        QStringLiteral("Endereço do servidor de aplicação não informado."));
    // The port is later cast to quint16, so a value such as 70000 would silently wrap to another
    // port without this check.
    if (m_port <= 0 || m_port > 65535)
        throw ENetError(ENetError::Kind::NotConfigured,
                        QStringLiteral("Porta inválida do servidor de aplicação: %1.").arg(m_port));
    if (m_serverName.trimmed().isEmpty())
        throw ENetError(ENetError::Kind::NotConfigured,
                        QStringLiteral("Nome do objeto servidor não informado."));
}

// Tells an unreachable server at connect time, within the connect timeout, rather than at the
// first call of the sequence.
void TNetConnection::probeServer() const
{
    QTcpSocket socket;
    socket.setProxy(QNetworkProxy::NoProxy);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&socket, &QTcpSocket::connected, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // A zero or negative timeout becomes 1 ms, so the timer always starts and the wait ends.
    timer.start(qMax(1, m_connectTimeoutMs));
    socket.connectToHost(m_host, static_cast<quint16>(m_port));
    // connectToHost may have failed or connected before returning; the signals were then already
    // emitted and the loop would wait for the timer alone.
    if (socket.state() != QAbstractSocket::ConnectedState &&
        socket.error() == QAbstractSocket::UnknownSocketError)
        loop.exec();

    const QString prefix =
        QStringLiteral("Não foi possível conectar ao servidor de aplicação em %1: ").arg(endPoint());
    // Reaching the port is all the probe proves; the socket is dropped and the session opens its
    // own connection.
    if (socket.state() == QAbstractSocket::ConnectedState) {
        socket.abort();
        return;
    }
    // An error was reported: the server is unreachable, with the socket's reason.
    if (socket.error() != QAbstractSocket::UnknownSocketError)
        throw ENetError(ENetError::Kind::Unreachable,
                        prefix + socketReason(socket.error(), socket.errorString()));
    // Neither connected nor failed: the timer ran out first.
    throw ENetError(ENetError::Kind::Timeout,
                    prefix +
                        QStringLiteral("tempo de espera esgotado (%1)").arg(seconds(m_connectTimeoutMs)));
}

TRemoteValue TNetConnection::call(const QString &method, const QVariantList &args)
{
    return call(method, QJsonArray::fromVariantList(args));
}

TRemoteValue TNetConnection::call(const QString &method, const QJsonArray &args)
{
    return call(method, args, QByteArray());
}

TRemoteValue TNetConnection::call(const QString &method, const QJsonArray &args, const QByteArray &packetJson)
{
    try {
        return callOnce(method, args, packetJson);
    } catch (const ENetError &error) {
        // A refused call did nothing on the server: after a new sign-in it is made again as it was.
        // A copy: the handler may be replaced while it asks the user.
        const SessionRenewal renewal = sessionRenewal();
        // Only an Rpc refusal with code -32001, for a call that carried a token, with a handler
        // installed, is renewed; anything else is rethrown unchanged.
        if (error.kind() != ENetError::Kind::Rpc || error.code() != UnauthorizedCode || m_token.isEmpty() ||
            !renewal)
            throw;
        // The handler may ask the user and run an event loop while it does.
        const QString token = renewal(method, m_token);
        // With no new token, the same token (which would be refused again) or a connection closed
        // meanwhile, the original refusal goes to the caller.
        if (token.isEmpty() || token == m_token || !m_connected)
            throw;
        m_token = token;
    }
    // Made only once: a second refusal propagates from here untouched.
    return callOnce(method, args, packetJson);
}

TRemoteValue TNetConnection::callOnce(const QString &method, const QJsonArray &args,
                                      const QByteArray &packetJson)
{
    if (!m_connected)
        throw ENetError(
            ENetError::Kind::NotConnected,
            QStringLiteral("Chamada a %1 sem conexão aberta com o servidor de aplicação.").arg(method));
    if (QThread::currentThread() != thread())
        throw ENetError(ENetError::Kind::NotConfigured,
                        QStringLiteral("Conexão com o servidor de aplicação usada fora da sua thread."));
    // Also catches a call made from the event loop of a call still waiting.
    if (m_calling)
        throw ENetError(ENetError::Kind::Busy,
                        QStringLiteral("Chamada a %1 enquanto outra chamada ao servidor de aplicação aguarda "
                                       "resposta.")
                            .arg(method));

    // Resets the waiting state on every path; a disconnect made while waiting drops the session
    // only now, when its reply is gone.
    struct Waiting
    {
        TNetConnection &connection;
        explicit Waiting(TNetConnection &c) : connection(c) { connection.m_calling = true; }
        ~Waiting()
        {
            connection.m_pendingReply = nullptr;
            connection.m_calling = false;
            if (!connection.m_connected)
                connection.m_session.reset();
        }
    } waiting(*this);

    // Ids increase per connection and the first is 1; the id goes both into the request and to the
    // answer reader.
    const int id = ++m_lastId;
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(m_host);
    url.setPort(m_port);
    // E.g. server name "Bib.rdmDBGeral" gives the path "/rpc/Bib.rdmDBGeral".
    url.setPath(QLatin1String("/rpc/") + m_serverName);

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("Accept", "application/json");
    if (!m_token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + m_token.toUtf8());
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);

    // Declared after the Waiting guard, the reply is destroyed before it on every path, so the
    // reply is gone before the guard may reset the session that owns it.
    std::unique_ptr<QNetworkReply> reply(m_session->post(request, requestBody(id, method, args, packetJson)));
    // Published so that close can abort this reply while the call waits.
    m_pendingReply = reply.get();

    bool timedOut = false;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    timer.start(qMax(1, m_callTimeoutMs));
    // An already finished reply needs no loop, whose finished signal would then never come.
    if (!reply->isFinished())
        loop.exec();
    timer.stop();
    m_pendingReply = nullptr;
    // After a timeout the reply is still running: it is cut off from the loop, so the finished
    // signal raised by abort no longer reaches it, and then aborted.
    if (!reply->isFinished()) {
        QObject::disconnect(reply.get(), nullptr, &loop, nullptr);
        reply->abort();
    }

    // Checked before the reply is read, so a call aborted by close reports the close rather than
    // the abort's cancel error.
    if (!m_connected)
        throw ENetError(ENetError::Kind::NotConnected,
                        QStringLiteral("A conexão com o servidor de aplicação em %1 foi encerrada antes da "
                                       "resposta a %2.")
                            .arg(endPoint(), method));
    return readAnswer(*reply, id, method, timedOut);
}

QByteArray TNetConnection::requestBody(int id, const QString &method, const QJsonArray &args,
                                       const QByteArray &packetJson)
{
    // The small arguments through Qt's writer; a packet is already JSON and goes in as it is.
    QByteArray params = QJsonDocument(args).toJson(QJsonDocument::Compact);
    // Qt writes the method as a one-element array and the brackets are cut off, so the name is
    // escaped as a JSON string: ["Foo"] gives "Foo".
    const QByteArray name = QJsonDocument(QJsonArray{method}).toJson(QJsonDocument::Compact);
    const QByteArray head = "{\"jsonrpc\":\"2.0\",\"id\":" + QByteArray::number(id) +
                            ",\"method\":" + name.mid(1, name.size() - 2) + ",\"params\":";
    QByteArray body;
    // The 2 bytes are the comma and the closing brace; the packet's "]" takes the place of the one
    // cut from params.
    body.reserve(head.size() + params.size() + packetJson.size() + 2);
    body.append(head);
    if (packetJson.isEmpty()) {
        body.append(params);
    } else {
        // params is compact "[...]": cutting the last byte leaves "[1,\"x\"" or just "[" when
        // there are no arguments.
        body.append(params.constData(), params.size() - 1); // without its "]"
        // With args [1,"x"] the params become [1,"x",{packet}]; with no args, [{packet}].
        if (!args.isEmpty())
            body.append(',');
        body.append(packetJson).append(']');
    }
    body.append('}');
    return body;
}

TRemoteValue TNetConnection::readAnswer(QNetworkReply &reply, int id, const QString &method,
                                        bool timedOut) const
{
    // Checked first: the reply was aborted on timeout and would otherwise read as a cancelled
    // call.
    if (timedOut)
        throw ENetError(ENetError::Kind::Timeout,
                        QStringLiteral("O servidor de aplicação em %1 não respondeu a %2 em %3.")
                            .arg(endPoint(), method, seconds(m_callTimeoutMs)));

    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No HTTP status means no answer arrived; a transport error means the exchange broke even if a
    // status came.
    if (!status.isValid() || isTransportError(reply.error())) {
        const QString reason = replyReason(reply.error(), reply.errorString());
        // Refused or host not found: the call never reached the server, so the message says it
        // could not connect.
        if (reply.error() == QNetworkReply::ConnectionRefusedError ||
            reply.error() == QNetworkReply::HostNotFoundError)
            throw ENetError(ENetError::Kind::Unreachable,
                            QStringLiteral("Não foi possível conectar ao servidor de aplicação em %1: %2")
                                .arg(endPoint(), reason));
        throw ENetError(
            ENetError::Kind::Unreachable,
            QStringLiteral("A comunicação com o servidor de aplicação em %1 falhou durante a chamada "
                           "a %2: %3")
                .arg(endPoint(), method, reason));
    }

    QByteArray body = reply.readAll();
    const int httpStatus = status.toInt();
    if (httpStatus != 200) {
        // The server answers its protocol faults (a wrong token, a body too large) with an HTTP
        // error and a JSON-RPC error object; the object says more than the status.
        int code = 0;
        QString message;
        // Only a body that holds a JSON-RPC error object turns into Rpc, with its code kept for
        // the renewal check in call.
        if (TRpcAnswerReader::errorObject(body, code, message))
            throw ENetError(ENetError::Kind::Rpc,
                            QStringLiteral("O servidor de aplicação recusou a chamada a %1: %2 (código %3)")
                                .arg(method, message, QString::number(code)),
                            code);
        // Added only when the server sent one, e.g. "erro HTTP 503 (Service Unavailable)".
        const QString reasonPhrase =
            QString::fromUtf8(reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray());
        throw ENetError(ENetError::Kind::Http,
                        QStringLiteral("O servidor de aplicação em %1 respondeu a %2 com o erro HTTP %3%4.")
                            .arg(endPoint(), method, QString::number(httpStatus),
                                 reasonPhrase.isEmpty()
                                     ? QString()
                                     : QLatin1String(" (") + reasonPhrase + QLatin1Char(')')),
                        httpStatus);
    }
    return readJsonRpc(std::move(body), id, method);
}

TRemoteValue TNetConnection::readJsonRpc(QByteArray body, int id, const QString &method) const
{
    // A new reader per answer, given the endpoint, method and id of this call.
    return TRpcAnswerReader(endPoint(), method, id).read(std::move(body));
}
