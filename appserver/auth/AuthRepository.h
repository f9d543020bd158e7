#pragma once

#include "storage/SqlConnection.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace menucfg::server {

struct StoredSession
{
    QString operatorCode;
    qint64 started = 0; // seconds since the epoch
    qint64 lastUsed = 0;
};

struct FailedSignIns
{
    int count = 0;
    qint64 last = 0; // seconds since the epoch of the last failure
};

// The statements of signing in: password hashes, sessions (by the digest of their token) and
// the failed attempts per client address. Everything lives in the database, so that servers
// sharing one database share the sessions too. Failures raise DatabaseError.
class AuthRepository
{
public:
    explicit AuthRepository(SqlConnection &db) : m_db(db) {}

    SqlConnection &connection() { return m_db; }

    void createSchema();

    // The operator's name; nothing when there is no such operator.
    std::optional<QString> operatorName(const QString &code);
    // The stored hash; empty when the operator has no password.
    QByteArray passwordHash(const QString &code);
    void setPasswordHash(const QString &code, const QByteArray &hash);

    void insertSession(const QByteArray &digest, const QString &code, qint64 now);
    std::optional<StoredSession> session(const QByteArray &digest);
    void touchSession(const QByteArray &digest, qint64 now);
    // Whether a session was there to end.
    bool deleteSession(const QByteArray &digest);
    // Every session of the operator but the one of that digest (none when it is empty).
    void deleteSessionsOf(const QString &code, const QByteArray &keptDigest = {});
    void deleteExpiredSessions(qint64 idleBefore, qint64 startedBefore);

    // Failed attempts by key: a client address, or an operator code under its own prefix.
    FailedSignIns failures(const QByteArray &address);
    void recordFailure(const QByteArray &address, qint64 now);
    void clearFailures(const QByteArray &address);
    void forgetFailuresBefore(qint64 time);

    // Whether one of the operator's groups has the screen enabled in its configuration of the
    // system.
    bool groupGrants(const QString &code, const QString &system, const QString &screen);
    // Screen code, kind and level of the operator's own configuration of the system, in item
    // order; read one row at a time by the callback.
    struct OwnItem
    {
        QString code;
        QString screen;
        int kind = 0;
        int level = 0;
    };
    template <typename Visit> void ownItems(const QString &code, const QString &system, Visit &&visit)
    {
        const QByteArray c = code.toUtf8(), s = system.toUtf8();
        const SqlValue params[] = {text(c), text(s)};
        const auto cursor =
            m_db.run("SELECT CDMENUITOPER, DSBPLOPER, NRTPMENUOPER, NRNIVELOPER FROM MENUOPER "
                     "WHERE CDOPERADOR = ? AND CDSISTOPER = ? ORDER BY CDMENUITOPER COLLATE \"C\"",
                     params);
        while (cursor->next())
            visit(OwnItem{textOf(*cursor, 0), cursor->isNull(1) ? QString() : textOf(*cursor, 1),
                          cursor->isNull(2) ? 0 : int(cursor->integer(2)),
                          cursor->isNull(3) ? 0 : int(cursor->integer(3))});
    }

private:
    static SqlValue text(const QByteArray &utf8)
    {
        return SqlValue::text(std::string_view(utf8.constData(), size_t(utf8.size())));
    }
    static QString textOf(const SqlCursor &cursor, int column);

    SqlConnection &m_db;
};

} // namespace menucfg::server
