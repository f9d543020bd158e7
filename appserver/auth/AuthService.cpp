/*
 * Checks passwords, opens and ends sessions, and slows repeated failures, all through an
 * AuthRepository on the calling thread's connection. withRepository wraps each use of that
 * connection and drops it when the database connection was lost. Failures are counted under two
 * keys, the client address and an "operador "-prefixed code, and each key has its own FailureRule.
 * signIn and changePassword check the wait first, then the password, and then either record a
 * failure or write the new state in one transaction. Session tokens themselves are never stored,
 * only their digests.
 */
#include "AuthService.h"

#include "AccessLog.h"
#include "ArgumentLimits.h"
#include "AuthRepository.h"
#include "Secrets.h"
#include "TDataPacket.h"

#include <QDateTime>
#include <algorithm>

namespace menucfg::server {

namespace {

const QString InvalidCredentials = QStringLiteral("Operador ou senha inválidos.");
const QString TooManyAttempts =
    QStringLiteral("Muitas tentativas de entrada sem sucesso. Tente de novo em %1 segundos.");

qint64 now()
{
    return QDateTime::currentSecsSinceEpoch();
}

// Rows of a stored configuration that are not menu items (toolbar separators, marks).
bool specialRow(const QString &code)
{
    return code.startsWith(QLatin1String("SEP")) || code.startsWith(QLatin1String("XXX")) ||
           code == QLatin1String("VERSAO");
}

// The packet holds exactly one row, in the field order documented for signIn. FGCONFIGURA is 1 or
// 0.
RemoteResult sessionPacket(const QByteArray &token, const QString &code, const QString &name, bool configures)
{
    static const QList<TFieldDef> fields{
        TFieldDef{QStringLiteral("DSTOKEN"), TFieldType::String, 64, true},
        TFieldDef{QStringLiteral("CDOPERADOR"), TFieldType::String, 12, true},
        TFieldDef{QStringLiteral("NMOPERADOR"), TFieldType::String, 40, false},
        TFieldDef{QStringLiteral("FGCONFIGURA"), TFieldType::Integer, 0, true}};
    const std::vector<TRow> rows{TRow{QString::fromLatin1(token), code, name, qint32(configures ? 1 : 0)}};
    return RemoteResult::packet(encodeDataPacketBytes(fields, rows));
}

} // namespace

AuthService::AuthService(ThreadConnections &connections, SessionPolicy policy)
    : m_connections(connections), m_policy(policy)
{
}

// The repository is built on every call, so it always uses the thread's current connection,
// possibly a fresh one after a discard. The error is rethrown, and each public method decides
// whether to turn it into an error text.
template <typename Work> auto AuthService::withRepository(Work &&work)
{
    try {
        AuthRepository repo(m_connections.current());
        return work(repo);
    } catch (const DatabaseError &error) {
        // A connection that the database dropped is of no more use: the next request opens one.
        if (error.connectionLost())
            m_connections.discardCurrent();
        throw;
    }
}

// The wait is measured from the last failure. Example with the defaults (4 free attempts): 7
// failures give 3 doublings, so 8 s; with the last failure at 100 and now at 103, 5 s are left.
// The cap of 30 on doublings keeps the shift within 64 bits.
qint64 FailureRule::waitSeconds(int failures, qint64 lastFailure, qint64 at) const
{
    if (failures <= freeAttempts || at - lastFailure >= forgetSeconds)
        return 0;
    const int doublings = std::min(failures - freeAttempts, 30);
    // For perOperator (maxWait 30), 10 failures give 2^6 = 64 s, which is capped to 30.
    const qint64 wait = std::min(qint64(1) << doublings, maxWaitSeconds);
    return std::max<qint64>(0, lastFailure + wait - at);
}

QByteArray AuthService::operatorKey(const QString &code)
{
    // Beside the addresses in one table: no address has a space. Cut to the column's width.
    return QByteArrayLiteral("operador ") + code.left(40).toUtf8();
}

qint64 AuthService::attemptWait(AuthRepository &repo, const QByteArray &address, const QString &code,
                                qint64 at)
{
    qint64 wait = 0;
    // The two keys are checked independently, and the larger wait wins. A key whose last failure
    // lies beyond forgetSeconds is cleared here, so its next failure starts again from 1.
    for (const auto &[key, rule] :
         {std::pair(address, m_policy.perAddress), std::pair(operatorKey(code), m_policy.perOperator)}) {
        const FailedSignIns failed = repo.failures(key);
        wait = std::max(wait, rule.waitSeconds(failed.count, failed.last, at));
        if (failed.count > 0 && at - failed.last >= rule.forgetSeconds)
            repo.clearFailures(key);
    }
    return wait;
}

std::optional<RemoteResult> AuthService::slowedDown(AuthRepository &repo, const QByteArray &address,
                                                    const QString &code, qint64 at, const QString &what)
{
    const qint64 wait = attemptWait(repo, address, code, at);
    if (wait <= 0)
        return std::nullopt;
    logAccess(what + QStringLiteral(" adiada"), address, code,
              QStringLiteral("tentativas sem sucesso demais"));
    return errorText(TooManyAttempts.arg(wait));
}

void AuthService::recordFailure(AuthRepository &repo, const QByteArray &address, const QString &code,
                                qint64 at)
{
    // Both keys count the same failure: one address trying many codes, and many addresses trying
    // one code, are each slowed.
    repo.recordFailure(address, at);
    repo.recordFailure(operatorKey(code), at);
    // Counts of codes that nobody tries any more (typed by mistake, or an attacker's) go away.
    repo.forgetFailuresBefore(
        at - std::max(m_policy.perAddress.forgetSeconds, m_policy.perOperator.forgetSeconds));
}

RemoteResult AuthService::signIn(const QString &code, const QString &password, const QByteArray &address)
{
    try {
        return withRepository([&](AuthRepository &repo) {
            // The time is read once, and that same value is used for the wait check, the failure
            // record and the session times.
            const qint64 at = now();
            // The wait is checked before any password work, so a slowed attempt costs no hash and
            // records no new failure.
            if (std::optional<RemoteResult> adiada =
                    slowedDown(repo, address, code, at, QStringLiteral("entrada")))
                return *adiada;

            const std::optional<QString> name = repo.operatorName(code);
            // The hash is checked also for an unknown operator: the time taken tells nothing.
            const QByteArray hash = name ? repo.passwordHash(code) : QByteArray();
            const QByteArray given = password.toUtf8();
            // Either test failing refuses, so an unknown operator is refused whatever
            // verifyPassword returns for the empty hash. The message is the same in both cases.
            if (!verifyPassword(hash, given) || !name) {
                recordFailure(repo, address, code, at);
                logAccess(QStringLiteral("entrada recusada"), address, code, InvalidCredentials);
                return errorText(InvalidCredentials);
            }

            const QByteArray token = newSessionToken();
            {
                // Pruning old sessions, adding the new one and clearing both failure counts commit
                // together. A failed commit leaves no session and keeps the counts.
                Transaction transaction(repo.connection(), TransactionKind::Write);
                repo.deleteExpiredSessions(at - m_policy.idleSeconds, at - m_policy.lifetimeSeconds);
                repo.insertSession(tokenDigest(token), code, at);
                repo.clearFailures(address);
                repo.clearFailures(operatorKey(code));
                transaction.commit();
            }
            logAccess(QStringLiteral("entrada"), address, code, QStringLiteral("sessão aberta"));
            // canConfigure runs after the commit, in its own repository call on the same
            // connection.
            return sessionPacket(token, code, *name, canConfigure(code));
        });
    } catch (const DatabaseError &error) {
        return errorText(error.message());
    }
}

RemoteResult AuthService::signOut(const QByteArray &token)
{
    try {
        const bool ended =
            withRepository([&](AuthRepository &repo) { return repo.deleteSession(tokenDigest(token)); });
        return ended ? RemoteResult::value(true) : errorText(QStringLiteral("nenhuma sessão aberta"));
    } catch (const DatabaseError &error) {
        return errorText(error.message());
    }
}

std::optional<QString> AuthService::sessionOperator(const QByteArray &token)
{
    // A malformed token gets no database lookup at all.
    if (!looksLikeSessionToken(token))
        return std::nullopt;
    return withRepository([&](AuthRepository &repo) -> std::optional<QString> {
        const QByteArray digest = tokenDigest(token);
        const std::optional<StoredSession> session = repo.session(digest);
        if (!session)
            return std::nullopt;
        // The session is over when either limit is passed. Past a limit, the row is deleted on the
        // spot. With the default idle time of 28800 s, the last-use time is rewritten only when it
        // is at least min(60, 7200) = 60 s old.
        const qint64 at = now();
        if (at - session->lastUsed > m_policy.idleSeconds ||
            at - session->started > m_policy.lifetimeSeconds) {
            repo.deleteSession(digest);
            return std::nullopt;
        }
        // Writing the time of every call would make each read a write; a minute's precision is
        // plenty for hours of idle time.
        if (at - session->lastUsed >= std::min<qint64>(60, m_policy.idleSeconds / 4))
            repo.touchSession(digest, at);
        return session->operatorCode;
    });
}

bool AuthService::canConfigure(const QString &code)
{
    return withRepository([&](AuthRepository &repo) {
        // A grant from any group is enough, so the walk of the operator's own rows is skipped.
        if (repo.groupGrants(code, HostSystem, ConfigurationScreen))
            return true;
        // The path of menus above the current item: whether each is enabled, with all above it.
        std::vector<bool> path;
        bool granted = false;
        repo.ownItems(code, HostSystem, [&](const AuthRepository::OwnItem &item) {
            if (specialRow(item.code))
                return;
            // Level is clamped to the current depth, and path is cut back to the item's parents.
            // Example rows: level 0 kind 0 gives [true]; level 1 kind -1 gives [true,false]; then
            // a level 2 item sees path.back() false and is disabled whatever its kind. A first
            // item at level 3 is clamped to 0.
            const size_t level = size_t(std::clamp(item.level, 0, int(path.size())));
            path.resize(level);
            // At level 0 the path is empty, and the short-circuit keeps path.back() from being
            // read.
            const bool enabled = (level == 0 || path.back()) && item.kind >= 0;
            path.push_back(enabled);
            // The screen code is compared after trimming and without regard to case.
            if (enabled && item.screen.trimmed().compare(ConfigurationScreen, Qt::CaseInsensitive) == 0)
                granted = true;
        });
        return granted;
    });
}

bool AuthService::setPassword(const QString &code, const QByteArray &password)
{
    // The hash is computed before the transaction, so the slow work does not hold it open.
    const QByteArray hash = hashPassword(password);
    return withRepository([&](AuthRepository &repo) {
        Transaction transaction(repo.connection(), TransactionKind::Write);
        // Returning without commit leaves the transaction uncommitted, so nothing is written for
        // an unknown operator.
        if (!repo.operatorName(code))
            return false;
        repo.setPasswordHash(code, hash);
        repo.deleteSessionsOf(code); // whoever had the old password is signed out
        transaction.commit();
        return true;
    });
}

RemoteResult AuthService::changePassword(const QString &code, const QString &current, const QString &next,
                                         const QByteArray &address, const QByteArray &token)
{
    // Length limits are checked before any database access or hashing.
    if (next.isEmpty())
        return errorText(QStringLiteral("A nova senha não pode ser vazia."));
    if (next.size() > MaxPasswordCharacters)
        return errorText(QStringLiteral("A nova senha é longa demais (no máximo %1 caracteres).")
                             .arg(MaxPasswordCharacters));
    try {
        return withRepository([&](AuthRepository &repo) {
            const qint64 at = now();
            if (std::optional<RemoteResult> adiada =
                    slowedDown(repo, address, code, at, QStringLiteral("troca de senha")))
                return *adiada;
            // Whether an operator has no stored hash depends on verifyPassword; a wrong password
            // follows the same failure path as in signIn.
            if (!verifyPassword(repo.passwordHash(code), current.toUtf8())) {
                recordFailure(repo, address, code, at);
                logAccess(QStringLiteral("troca de senha recusada"), address, code,
                          QStringLiteral("senha atual incorreta"));
                return errorText(QStringLiteral("A senha atual não confere."));
            }
            // The slow hash is computed before the write transaction opens.
            const QByteArray hash = hashPassword(next.toUtf8());
            // The new hash, the session cleanup and both failure clears commit together.
            Transaction transaction(repo.connection(), TransactionKind::Write);
            repo.setPasswordHash(code, hash);
            // Whoever knew the old password is signed out; the one who changed it goes on.
            repo.deleteSessionsOf(code, tokenDigest(token));
            repo.clearFailures(address);
            repo.clearFailures(operatorKey(code));
            transaction.commit();
            logAccess(QStringLiteral("senha alterada"), address, code,
                      QStringLiteral("outras sessões encerradas"));
            return RemoteResult::value(true);
        });
    } catch (const DatabaseError &error) {
        return errorText(error.message());
    }
}

} // namespace menucfg::server
