#include "AuthService.h"

#include "AccessLog.h"
#include "AuthRepository.h"
#include "Secrets.h"
#include "TDataPacket.h"

#include <QDateTime>
#include <algorithm>

namespace menucfg::server {

namespace {

const QString InvalidCredentials = QStringLiteral("Operador ou senha inválidos.");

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

qint64 AuthService::lockSeconds(int failures, qint64 lastFailure, qint64 at) const
{
    if (failures <= m_policy.freeAttempts || at - lastFailure >= m_policy.maxLockSeconds)
        return 0;
    const int doublings = std::min(failures - m_policy.freeAttempts, 30);
    const qint64 wait = std::min(qint64(1) << doublings, m_policy.maxLockSeconds);
    return std::max<qint64>(0, lastFailure + wait - at);
}

RemoteResult AuthService::signIn(const QString &code, const QString &password, const QByteArray &address)
{
    try {
        return withRepository([&](AuthRepository &repo) {
            const qint64 at = now();
            const FailedSignIns failed = repo.failures(address);
            if (const qint64 wait = lockSeconds(failed.count, failed.last, at); wait > 0) {
                logAccess(QStringLiteral("entrada adiada"), address, code,
                          QStringLiteral("%1 tentativas sem sucesso").arg(failed.count));
                return errorText(QStringLiteral("Muitas tentativas de entrada sem sucesso. Tente de novo "
                                                "em %1 segundos.")
                                     .arg(wait));
            }
            if (failed.count > 0 && at - failed.last >= m_policy.maxLockSeconds)
                repo.clearFailures(address);

            const std::optional<QString> name = repo.operatorName(code);
            // The hash is checked also for an unknown operator: the time taken tells nothing.
            const QByteArray hash = name ? repo.passwordHash(code) : QByteArray();
            const QByteArray given = password.toUtf8();
            if (!verifyPassword(hash, given) || !name) {
                repo.recordFailure(address, at);
                logAccess(QStringLiteral("entrada recusada"), address, code, InvalidCredentials);
                return errorText(InvalidCredentials);
            }

            const QByteArray token = newSessionToken();
            {
                Transaction transaction(repo.connection(), TransactionKind::Write);
                repo.deleteExpiredSessions(at - m_policy.idleSeconds, at - m_policy.lifetimeSeconds);
                repo.insertSession(tokenDigest(token), code, at);
                repo.clearFailures(address);
                transaction.commit();
            }
            logAccess(QStringLiteral("entrada"), address, code, QStringLiteral("sessão aberta"));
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
    if (!looksLikeSessionToken(token))
        return std::nullopt;
    return withRepository([&](AuthRepository &repo) -> std::optional<QString> {
        const QByteArray digest = tokenDigest(token);
        const std::optional<StoredSession> session = repo.session(digest);
        if (!session)
            return std::nullopt;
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
        if (repo.groupGrants(code, HostSystem, ConfigurationScreen))
            return true;
        // The path of menus above the current item: whether each is enabled, with all above it.
        std::vector<bool> path;
        bool granted = false;
        repo.ownItems(code, HostSystem, [&](const AuthRepository::OwnItem &item) {
            if (specialRow(item.code))
                return;
            const size_t level = size_t(std::clamp(item.level, 0, int(path.size())));
            path.resize(level);
            const bool enabled = (level == 0 || path.back()) && item.kind >= 0;
            path.push_back(enabled);
            if (enabled && item.screen.trimmed().compare(ConfigurationScreen, Qt::CaseInsensitive) == 0)
                granted = true;
        });
        return granted;
    });
}

bool AuthService::setPassword(const QString &code, const QByteArray &password)
{
    const QByteArray hash = hashPassword(password);
    return withRepository([&](AuthRepository &repo) {
        Transaction transaction(repo.connection(), TransactionKind::Write);
        if (!repo.operatorName(code))
            return false;
        repo.setPasswordHash(code, hash);
        repo.deleteSessionsOf(code); // whoever had the old password is signed out
        transaction.commit();
        return true;
    });
}

} // namespace menucfg::server
