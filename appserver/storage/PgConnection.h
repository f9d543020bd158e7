#pragma once

#include "SqlConnection.h"

#include <QString>
#include <string>
#include <unordered_map>

struct pg_conn;

namespace menucfg::server {

// A connection to PostgreSQL through libpq. Every value travels as a real parameter of a
// prepared statement (PQprepare / PQexecPrepared), never inside the statement's text; rows come
// back in binary form, so that texts are the UTF-8 bytes as stored and integers need no parsing.
class PgConnection final : public SqlConnection
{
public:
    // conninfo: libpq's "key=value ..." text; it may hold the password and is never shown.
    PgConnection(const QByteArray &conninfo, const QString &description);
    ~PgConnection() override;
    PgConnection(const PgConnection &) = delete;
    PgConnection &operator=(const PgConnection &) = delete;

    std::unique_ptr<SqlCursor> run(std::string_view sql, std::span<const SqlValue> params) override;
    qint64 changes() const override { return m_changes; }
    void execute(std::string_view sql) override;
    void begin(TransactionKind kind) override;
    void commit() override;
    void rollback() noexcept override;
    bool isPostgres() const override { return true; }
    bool othersChanged() override { return false; } // told by notifications instead

    // "?" placeholders as $1, $2 ... outside quoted texts and names.
    static std::string numberedPlaceholders(std::string_view sql);

private:
    const std::string &prepared(std::string_view sql, int parameterCount);

    pg_conn *m_conn = nullptr;
    std::unordered_map<std::string, std::string, SqlTextHash, std::equal_to<>> m_statements; // text -> name
    qint64 m_changes = 0;
};

} // namespace menucfg::server
