/*
 * Runs the SQL behind signing in on the connection it was given: password hashes, sessions keyed
 * by token digest, failure counts per key, and the operator's menu rows. Each method binds UTF-8
 * text or integers as parameters, so no input is spliced into the SQL. Each method runs a single
 * statement, except createSchema. Grouping calls into one transaction is left to the caller, as
 * AuthService does.
 */
#include "AuthRepository.h"

namespace menucfg::server {

// Decodes a text column as UTF-8 into a QString.
QString AuthRepository::textOf(const SqlCursor &cursor, int column)
{
    const std::string_view bytes = cursor.text(column);
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

// IF NOT EXISTS makes a second run change nothing, so every server sharing the database may call
// this at start.
void AuthRepository::createSchema()
{
    // Times are seconds since the epoch from the servers' clocks, the same on both databases.
    static const char *const statements[] = {
        "CREATE TABLE IF NOT EXISTS SENHAOPER (CDOPERADOR VARCHAR(12) NOT NULL PRIMARY KEY, "
        "DSHASHSENHA VARCHAR(128) NOT NULL)",
        "CREATE TABLE IF NOT EXISTS SESSAOOPER (DSHASHSESSAO VARCHAR(64) NOT NULL PRIMARY KEY, "
        "CDOPERADOR VARCHAR(12) NOT NULL, NRINICIO BIGINT NOT NULL, NRULTIMOUSO BIGINT NOT NULL)",
        "CREATE INDEX IF NOT EXISTS SESSAOOPER_OPERADOR ON SESSAOOPER (CDOPERADOR)",
        "CREATE TABLE IF NOT EXISTS FALHAENTRADA (DSENDERECO VARCHAR(64) NOT NULL PRIMARY KEY, "
        "NRFALHAS INTEGER NOT NULL, NRULTIMAFALHA BIGINT NOT NULL)",
    };
    // All tables and the index are created in one write transaction: either the whole schema
    // appears or none of it does.
    Transaction transaction(m_db, TransactionKind::Write);
    for (const char *statement : statements)
        m_db.execute(statement);
    transaction.commit();
}

// This distinguishes "no such operator" (nullopt) from an operator whose name is NULL, which gives
// an empty string.
std::optional<QString> AuthRepository::operatorName(const QString &code)
{
    const QByteArray c = code.toUtf8();
    const SqlValue params[] = {text(c)};
    const auto cursor = m_db.run("SELECT NMOPERADOR FROM OPERADOR WHERE CDOPERADOR = ?", params);
    if (!cursor->next())
        return std::nullopt;
    return cursor->isNull(0) ? QString() : textOf(*cursor, 0);
}

// A missing row and a NULL hash both give an empty array; callers cannot tell them apart.
QByteArray AuthRepository::passwordHash(const QString &code)
{
    const QByteArray c = code.toUtf8();
    const SqlValue params[] = {text(c)};
    const auto cursor = m_db.run("SELECT DSHASHSENHA FROM SENHAOPER WHERE CDOPERADOR = ?", params);
    if (!cursor->next() || cursor->isNull(0))
        return {};
    const std::string_view hash = cursor->text(0);
    return QByteArray(hash.data(), qsizetype(hash.size()));
}

// This is an upsert: the first password inserts a row, and a later one replaces the hash under the
// same primary key.
void AuthRepository::setPasswordHash(const QString &code, const QByteArray &hash)
{
    const QByteArray c = code.toUtf8();
    const SqlValue params[] = {text(c), text(hash)};
    m_db.run("INSERT INTO SENHAOPER (CDOPERADOR, DSHASHSENHA) VALUES (?, ?) "
             "ON CONFLICT (CDOPERADOR) DO UPDATE SET DSHASHSENHA = excluded.DSHASHSENHA",
             params);
}

// Start and last use both begin at now; sessionOperator measures idle time and lifetime from these
// two values.
void AuthRepository::insertSession(const QByteArray &digest, const QString &code, qint64 now)
{
    const QByteArray c = code.toUtf8();
    const SqlValue params[] = {text(digest), text(c), SqlValue::integer(now), SqlValue::integer(now)};
    m_db.run("INSERT INTO SESSAOOPER (DSHASHSESSAO, CDOPERADOR, NRINICIO, NRULTIMOUSO) VALUES (?, ?, ?, ?)",
             params);
}

std::optional<StoredSession> AuthRepository::session(const QByteArray &digest)
{
    const SqlValue params[] = {text(digest)};
    const auto cursor =
        m_db.run("SELECT CDOPERADOR, NRINICIO, NRULTIMOUSO FROM SESSAOOPER WHERE DSHASHSESSAO = ?", params);
    if (!cursor->next())
        return std::nullopt;
    return StoredSession{textOf(*cursor, 0), cursor->integer(1), cursor->integer(2)};
}

void AuthRepository::touchSession(const QByteArray &digest, qint64 now)
{
    const SqlValue params[] = {SqlValue::integer(now), text(digest)};
    m_db.run("UPDATE SESSAOOPER SET NRULTIMOUSO = ? WHERE DSHASHSESSAO = ?", params);
}

// changes() counts the rows removed by this DELETE, so a second sign-out with the same token
// returns false.
bool AuthRepository::deleteSession(const QByteArray &digest)
{
    const SqlValue params[] = {text(digest)};
    m_db.run("DELETE FROM SESSAOOPER WHERE DSHASHSESSAO = ?", params);
    return m_db.changes() > 0;
}

// The kept digest is excluded by DSHASHSESSAO <> ?, so the session that asked for the change
// survives.
void AuthRepository::deleteSessionsOf(const QString &code, const QByteArray &keptDigest)
{
    const QByteArray c = code.toUtf8();
    const SqlValue params[] = {text(c), text(keptDigest)};
    m_db.run("DELETE FROM SESSAOOPER WHERE CDOPERADOR = ? AND DSHASHSESSAO <> ?", params);
}

// A session goes when either limit is passed. For example, with now=100000, idle 28800 and
// lifetime 86400, the bounds are 71200 and 13600.
void AuthRepository::deleteExpiredSessions(qint64 idleBefore, qint64 startedBefore)
{
    const SqlValue params[] = {SqlValue::integer(idleBefore), SqlValue::integer(startedBefore)};
    m_db.run("DELETE FROM SESSAOOPER WHERE NRULTIMOUSO < ? OR NRINICIO < ?", params);
}

// An address that was never seen, or whose count was cleared, gives count 0 and time 0.
FailedSignIns AuthRepository::failures(const QByteArray &address)
{
    const SqlValue params[] = {text(address)};
    const auto cursor =
        m_db.run("SELECT NRFALHAS, NRULTIMAFALHA FROM FALHAENTRADA WHERE DSENDERECO = ?", params);
    if (!cursor->next())
        return {};
    return FailedSignIns{int(cursor->integer(0)), cursor->integer(1)};
}

void AuthRepository::recordFailure(const QByteArray &address, qint64 now)
{
    // One statement: failures from several servers at once all count.
    const SqlValue params[] = {text(address), SqlValue::integer(now)};
    // The increment happens inside the database, so concurrent failures for one key each add one.
    // For example, two simultaneous failures on a count of 4 give 6.
    m_db.run("INSERT INTO FALHAENTRADA (DSENDERECO, NRFALHAS, NRULTIMAFALHA) VALUES (?, 1, ?) "
             "ON CONFLICT (DSENDERECO) DO UPDATE SET NRFALHAS = FALHAENTRADA.NRFALHAS + 1, "
             "NRULTIMAFALHA = excluded.NRULTIMAFALHA",
             params);
}

void AuthRepository::clearFailures(const QByteArray &address)
{
    const SqlValue params[] = {text(address)};
    m_db.run("DELETE FROM FALHAENTRADA WHERE DSENDERECO = ?", params);
}

// Drops every key, address or operator, whose last failure is older than the given time.
void AuthRepository::forgetFailuresBefore(qint64 time)
{
    const SqlValue params[] = {SqlValue::integer(time)};
    m_db.run("DELETE FROM FALHAENTRADA WHERE NRULTIMAFALHA < ?", params);
}

// The test NRTPMENUGRUP >= 0 counts a screen as enabled. It is the same sign rule that
// canConfigure applies to the operator's own rows.
bool AuthRepository::groupGrants(const QString &code, const QString &system, const QString &screen)
{
    const QByteArray c = code.toUtf8(), s = system.toUtf8(), b = screen.toUtf8();
    const SqlValue params[] = {text(c), text(s), text(b)};
    // Joins the group's menu rows to the operator's memberships. LIMIT 1 stops at the first match,
    // since only existence matters.
    const auto cursor = m_db.run("SELECT 1 FROM MENUGRUPOP A, OPERGRUPOP B "
                                 "WHERE A.CDGRUPOPER = B.CDGRUPOPER AND B.CDOPERADOR = ? "
                                 "AND A.CDSISTGRUP = ? AND A.DSBPLGRUP = ? AND A.NRTPMENUGRUP >= 0 LIMIT 1",
                                 params);
    return cursor->next();
}

} // namespace menucfg::server
