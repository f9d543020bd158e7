#pragma once

#include "RemoteResult.h"
#include "ThreadConnections.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace menucfg::server {

class AuthRepository;

// How failed attempts (sign-ins, wrong current passwords) slow the next ones: after freeAttempts
// failures each further attempt must wait, 2 s after the last failure and twice as long with
// every failure, up to maxWaitSeconds; the count is forgotten after forgetSeconds without one.
struct FailureRule
{
    int freeAttempts = 4;
    qint64 maxWaitSeconds = 15 * 60;
    qint64 forgetSeconds = 15 * 60;

    // Seconds still to wait before an attempt may be checked; 0 when it may.
    qint64 waitSeconds(int failures, qint64 lastFailure, qint64 now) const;
};

struct SessionPolicy
{
    qint64 idleSeconds = 8 * 3600;      // a session unused this long is over
    qint64 lifetimeSeconds = 24 * 3600; // and any session this long after it began
    // Failures from one client address.
    FailureRule perAddress;
    // Failures for one operator code, from any address: an attacker spread over many addresses
    // gets one guess per half minute, and the real operator never waits longer than that; a
    // delay, never a lock.
    FailureRule perOperator{4, 30, 15 * 60};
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
    // The operator of a session changes his own password: true, or an error text. A wrong
    // current password counts as a failed sign-in (and is slowed like one); the operator's other
    // sessions end, the one that asked goes on. Runs the slow hash: call it on a worker.
    RemoteResult changePassword(const QString &code, const QString &current, const QString &next,
                                const QByteArray &address, const QByteArray &token);

private:
    template <typename Work> auto withRepository(Work &&work);
    // The wait before an attempt from that address for that operator may be checked; 0 when it
    // may. Counts forgotten by now are cleared.
    qint64 attemptWait(AuthRepository &repo, const QByteArray &address, const QString &code, qint64 now);
    // The refusal of an attempt that must still wait (logged as what + " adiada"); nothing when
    // it may be checked.
    std::optional<RemoteResult> slowedDown(AuthRepository &repo, const QByteArray &address,
                                           const QString &code, qint64 now, const QString &what);
    void recordFailure(AuthRepository &repo, const QByteArray &address, const QString &code, qint64 now);
    static QByteArray operatorKey(const QString &code);

    ThreadConnections &m_connections;
    SessionPolicy m_policy;
};

} // namespace menucfg::server
