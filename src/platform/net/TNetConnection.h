#pragma once

#include "ENetError.h"
#include "TRemoteValue.h"

#include <QJsonArray>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

// The connection to the application server: methods of one server object (serverName, e.g.
// "Bib.rdmDBGeral") are called late-bound, by name, with positional arguments, as JSON-RPC 2.0
// over HTTP/1.1 (POST /rpc/<serverName>).
//
// Callers connect, make one or more calls and disconnect. Connecting raises beforeConnect first
// (the place to set host and port), checks that the server can be reached within
// connectTimeout and opens a keep-alive session that the calls of the sequence share.
// Disconnecting closes the session. A call outside a connected sequence is an error rather than
// an implicit connect: an implicit connect would leave the session open with nobody to close it.
//
// Every failure is an ENetError with a Portuguese message; every wait is bounded by a timeout.
//
// Calls are synchronous for the caller but keep the thread's event loop running while they
// wait (a local QEventLoop over QNetworkAccessManager), so that the window behind the busy
// indicator stays painted and the indicator keeps turning. A blocking client would freeze the
// window for up to the whole call timeout. Input during the wait is the busy indicator's to
// refuse; the connection itself refuses a second call while one is waiting.
class TNetConnection final : public QObject
{
    Q_OBJECT

public:
    static constexpr int DefaultConnectTimeoutMs = 5000;
    static constexpr int DefaultCallTimeoutMs = 30000;

    explicit TNetConnection(QObject *parent = nullptr);
    ~TNetConnection() override;

    QString host() const { return m_host; }
    void setHost(const QString &host) { m_host = host; }
    int port() const { return m_port; }
    void setPort(int port) { m_port = port; }
    // Sent as "Authorization: Bearer <token>" when not empty.
    QString token() const { return m_token; }
    void setToken(const QString &token) { m_token = token; }
    QString serverName() const { return m_serverName; }
    void setServerName(const QString &serverName) { m_serverName = serverName; }

    int connectTimeout() const { return m_connectTimeoutMs; }
    void setConnectTimeout(int milliseconds) { m_connectTimeoutMs = milliseconds; }
    int callTimeout() const { return m_callTimeoutMs; }
    void setCallTimeout(int milliseconds) { m_callTimeoutMs = milliseconds; }

    bool connected() const { return m_connected; }
    // true: beforeConnect, then the session is opened (nothing happens when already connected);
    // a failure leaves the connection disconnected. false: closes the session; never throws.
    void setConnected(bool connected);

    TRemoteValue call(const QString &method, const QJsonArray &args);
    // The same with a data packet, already written as JSON (TClientDataSet::dataBytes), as the
    // last argument: a large configuration goes out as it was written, without a JSON document.
    TRemoteValue call(const QString &method, const QJsonArray &args, const QByteArray &packetJson);
    // Arguments converted as QJsonValue::fromVariant does (a QJsonObject stays an object).
    TRemoteValue call(const QString &method, const QVariantList &args);

    QString endPoint() const; // "host:port", as the messages name the server

    // Asked when the server refuses a call because the session whose token it carried is over
    // (expired, ended or revoked): the token to carry from then on, or an empty text when there
    // is none (the user gave up). With a new token the call is made once more; any other answer
    // leaves the refusal to the caller. One handler for the process (the host installs it), so
    // that the module's connections renew their session in the same way.
    using SessionRenewal = std::function<QString(const QString &method, const QString &refusedToken)>;
    static void setSessionRenewal(SessionRenewal renewal);

    // The body of a call: the JSON-RPC request with its positional arguments, a packet (empty:
    // none) written in as the last one.
    static QByteArray requestBody(int id, const QString &method, const QJsonArray &args,
                                  const QByteArray &packetJson);

Q_SIGNALS:
    void beforeConnect();

private:
    TRemoteValue callOnce(const QString &method, const QJsonArray &args, const QByteArray &packetJson);
    void open();
    void close();
    void checkConfiguration() const;
    void probeServer() const;
    TRemoteValue readAnswer(QNetworkReply &reply, int id, const QString &method, bool timedOut) const;
    TRemoteValue readJsonRpc(QByteArray body, int id, const QString &method) const;

    QString m_host;
    int m_port = 0;
    QString m_token;
    QString m_serverName;
    int m_connectTimeoutMs = DefaultConnectTimeoutMs;
    int m_callTimeoutMs = DefaultCallTimeoutMs;

    bool m_connected = false;
    bool m_opening = false;
    bool m_openCancelled = false;
    bool m_calling = false;
    int m_lastId = 0;
    std::unique_ptr<QNetworkAccessManager> m_session;
    QNetworkReply *m_pendingReply = nullptr; // the reply a call is waiting for, while it waits
};
