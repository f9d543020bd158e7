#pragma once

#include "RemoteResult.h"
#include "ThreadConnections.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace menucfg::server {

class AuthRepository;

struct SessionPolicy
{
    qint64 idleSeconds = 8 * 3600;      // a session unused this long is over
    qint64 lifetimeSeconds = 24 * 3600; // and any session this long after it began
    // Failed sign-ins from one address before each further attempt must wait; the wait doubles
    // from 2 s with every failure, up to maxLockSeconds, and the count is forgotten after that
    // long without failures.
    int freeAttempts = 4;
    qint64 maxLockSeconds = 15 * 60;
};

// Signing in and out, and who a session is. The screen that makes an operator a configurator is
// the menu configuration of the host's own module.
class AuthService
{
public:
    static inline const QString HostSystem = QStringLiteral("GER");
    static inline const QString ConfigurationScreen = QStringLiteral("GER50000");

    AuthService(ThreadConnections &connections, SessionPolicy policy);

    // A one-row data packet (DSTOKEN, CDOPERADOR, NMOPERADOR, FGCONFIGURA) or an error text that
    // never tells whether the operator or the password was wrong. Runs the slow hash: call it on
    // a worker.
    RemoteResult signIn(const QString &code, const QString &password, const QByteArray &address);
    // Ends the session of that token: true, or an error text when there was none.
    RemoteResult signOut(const QByteArray &token);

    // The operator of a live session; nothing for an unknown, ended or expired one.
    std::optional<QString> sessionOperator(const QByteArray &token);
    // Whether the operator's effective menu of the host's module holds the configuration screen:
    // enabled in his own configuration (with every menu above it enabled), or enabled in the
    // configuration of one of his groups.
    bool canConfigure(const QString &code);

    // Sets a password (for the passwd command); ends the operator's sessions. False when there
    // is no such operator.
    bool setPassword(const QString &code, const QByteArray &password);

    // Seconds the client must still wait before the next attempt; 0 when it may try.
    qint64 lockSeconds(int failures, qint64 lastFailure, qint64 now) const;

private:
    template <typename Work> auto withRepository(Work &&work);

    ThreadConnections &m_connections;
    SessionPolicy m_policy;
};

} // namespace menucfg::server
