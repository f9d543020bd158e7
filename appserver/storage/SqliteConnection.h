#pragma once

#include "SqlConnection.h"

#include <QString>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace menucfg::server {

// A connection to an SQLite file through libsqlite3, in WAL mode: readers go on while a
// configuration is stored, and a store stays atomic when the process dies in the middle of it.
class SqliteConnection final : public SqlConnection
{
public:
    explicit SqliteConnection(const QString &path);
    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;

    std::unique_ptr<SqlCursor> run(std::string_view sql, std::span<const SqlValue> params) override;
    qint64 changes() const override;
    void execute(std::string_view sql) override;
    void begin(TransactionKind kind) override;
    void commit() override;
    void rollback() noexcept override;
    bool isPostgres() const override { return false; }
    bool othersChanged() override;

private:
    sqlite3_stmt *prepared(std::string_view sql);
    [[noreturn]] void fail(int code) const;

    sqlite3 *m_db = nullptr;
    std::unordered_map<std::string, sqlite3_stmt *, SqlTextHash, std::equal_to<>> m_statements;
    qint64 m_dataVersion = -1;
};

} // namespace menucfg::server
