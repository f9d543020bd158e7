#include "SqliteConnection.h"

#include <array>
#include <cstring>
#include <sqlite3.h>

namespace menucfg::server {

namespace {

// Writers wait for each other this long instead of failing at once.
constexpr int BusyTimeoutMs = 30000;

constexpr std::string_view ByteOrder = "COLLATE \"C\"";
constexpr std::string_view BinaryOrder = "COLLATE BINARY";

// "C" orders texts by their bytes, which for UTF-8 is code point order; PostgreSQL has the same
// collation built in, so that one ORDER BY runs on both. Registered for any statement that reaches
// SQLite with it all the same.
int compareBytes(void *, int lengthA, const void *a, int lengthB, const void *b)
{
    const int order = std::memcmp(a, b, size_t(std::min(lengthA, lengthB)));
    return order != 0 ? order : lengthA - lengthB;
}

// SQLite's own BINARY collation is the same byte order, and the one its indexes are built with:
// ordering by it lets a query read rows in key order instead of sorting them on every run.
std::string withBinaryOrder(std::string_view sql)
{
    std::string text(sql);
    for (size_t at = text.find(ByteOrder); at != std::string::npos;
         at = text.find(ByteOrder, at + BinaryOrder.size()))
        text.replace(at, ByteOrder.size(), BinaryOrder);
    return text;
}

QString messageOf(sqlite3 *db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

class SqliteCursor final : public SqlCursor
{
public:
    SqliteCursor(sqlite3 *db, sqlite3_stmt *statement) : m_db(db), m_statement(statement) {}
    ~SqliteCursor() override
    {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }

    // The first step runs the statement: its failure is reported before any row is read.
    void start() { m_pending = step(); }

    bool next() override
    {
        m_fetched = 0;
        if (m_pending) {
            m_pending = false;
            return true;
        }
        return m_done ? false : step();
    }
    bool isNull(int column) const override { return sqlite3_value_type(value(column)) == SQLITE_NULL; }
    std::string_view text(int column) const override
    {
        sqlite3_value *cell = value(column);
        const auto *bytes = reinterpret_cast<const char *>(sqlite3_value_text(cell));
        return {bytes ? bytes : "", size_t(sqlite3_value_bytes(cell))};
    }
    qint64 integer(int column) const override { return sqlite3_value_int64(value(column)); }
    std::string_view blob(int column) const override
    {
        sqlite3_value *cell = value(column);
        const auto *bytes = static_cast<const char *>(sqlite3_value_blob(cell));
        return {bytes ? bytes : "", size_t(sqlite3_value_bytes(cell))};
    }

private:
    bool step()
    {
        const int code = sqlite3_step(m_statement);
        if (code == SQLITE_ROW)
            return true;
        m_done = true;
        if (code == SQLITE_DONE)
            return false;
        throw DatabaseError(QStringLiteral("falha no banco de dados: ") + messageOf(m_db));
    }

    // A cell is asked for up to three times (null? then its bytes and their length): each column
    // call of the library costs more than reading the cell, so the cell is looked up once per row.
    sqlite3_value *value(int column) const
    {
        if (column >= int(m_cells.size()))
            return sqlite3_column_value(m_statement, column);
        const quint64 bit = quint64(1) << column;
        if (!(m_fetched & bit)) {
            m_cells[size_t(column)] = sqlite3_column_value(m_statement, column);
            m_fetched |= bit;
        }
        return m_cells[size_t(column)];
    }

    sqlite3 *m_db;
    sqlite3_stmt *m_statement;
    bool m_pending = false;
    bool m_done = false;
    mutable std::array<sqlite3_value *, 64> m_cells{};
    mutable quint64 m_fetched = 0; // a bit per column of m_cells looked up in this row
};

} // namespace

SqliteConnection::SqliteConnection(const QString &path)
{
    const QByteArray file = path.toUtf8();
    const int code = sqlite3_open_v2(
        file.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        const QString reason = m_db ? messageOf(m_db) : QString::fromUtf8(sqlite3_errstr(code));
        sqlite3_close(m_db);
        throw DatabaseError(
            QStringLiteral("não foi possível abrir o banco de dados sqlite:%1: %2").arg(path, reason), true);
    }
    sqlite3_busy_timeout(m_db, BusyTimeoutMs);
    sqlite3_create_collation_v2(m_db, "C", SQLITE_UTF8, nullptr, compareBytes, nullptr);
    try {
        execute("PRAGMA journal_mode=WAL");
    } catch (...) {
        sqlite3_close(m_db);
        throw;
    }
}

SqliteConnection::~SqliteConnection()
{
    for (auto &entry : m_statements)
        sqlite3_finalize(entry.second);
    sqlite3_close(m_db);
}

void SqliteConnection::fail(int code) const
{
    Q_UNUSED(code);
    throw DatabaseError(QStringLiteral("falha no banco de dados: ") + messageOf(m_db));
}

sqlite3_stmt *SqliteConnection::prepared(std::string_view sql)
{
    const auto found = m_statements.find(sql);
    if (found != m_statements.end())
        return found->second;
    sqlite3_stmt *statement = nullptr;
    const std::string text = withBinaryOrder(sql);
    const int code = sqlite3_prepare_v3(m_db, text.data(), int(text.size()), SQLITE_PREPARE_PERSISTENT,
                                        &statement, nullptr);
    if (code != SQLITE_OK)
        fail(code);
    m_statements.emplace(std::string(sql), statement);
    return statement;
}

std::unique_ptr<SqlCursor> SqliteConnection::run(std::string_view sql, std::span<const SqlValue> params)
{
    sqlite3_stmt *statement = prepared(sql);
    auto cursor = std::make_unique<SqliteCursor>(m_db, statement); // resets the statement on every path
    // Values are copied: a query read in index order compares them again at every step, long
    // after the caller's bytes are gone.
    for (size_t i = 0; i < params.size(); ++i) {
        const SqlValue &value = params[i];
        const int index = int(i) + 1;
        int code = SQLITE_OK;
        switch (value.kind) {
        case SqlValue::Kind::Null:
            code = sqlite3_bind_null(statement, index);
            break;
        case SqlValue::Kind::Text:
            if (hasNul(value.bytes))
                throw DatabaseError(
                    QStringLiteral("texto com o caractere nulo (U+0000) não pode ser gravado"));
            code = sqlite3_bind_text64(statement, index, value.bytes.data(), value.bytes.size(),
                                       SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        case SqlValue::Kind::Integer:
            code = sqlite3_bind_int64(statement, index, value.number);
            break;
        case SqlValue::Kind::Blob:
            code = sqlite3_bind_blob64(statement, index, value.bytes.data(), value.bytes.size(),
                                       SQLITE_TRANSIENT);
            break;
        }
        if (code != SQLITE_OK)
            fail(code);
    }
    cursor->start();
    return cursor;
}

bool SqliteConnection::othersChanged()
{
    // Read from the shared WAL index, not from the file: a few microseconds.
    qint64 version = 0;
    {
        const auto cursor = run("PRAGMA data_version", {});
        version = cursor->next() ? cursor->integer(0) : -1;
    }
    const bool changed = version != m_dataVersion;
    m_dataVersion = version;
    return changed;
}

qint64 SqliteConnection::changes() const
{
    return sqlite3_changes64(m_db);
}

void SqliteConnection::execute(std::string_view sql)
{
    const std::string text = withBinaryOrder(sql);
    const int code = sqlite3_exec(m_db, text.c_str(), nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        fail(code);
}

void SqliteConnection::begin(TransactionKind kind)
{
    // A writer takes the write lock at once, so that it never has to upgrade a read lock that
    // another writer is waiting on.
    if (kind == TransactionKind::Snapshot) {
        run("BEGIN", {});
        return;
    }
    if (kind == TransactionKind::Write) {
        run("BEGIN IMMEDIATE", {});
        return;
    }
    sqlite3_busy_timeout(m_db, 0);
    try {
        run("BEGIN IMMEDIATE", {});
    } catch (...) {
        sqlite3_busy_timeout(m_db, BusyTimeoutMs);
        throw;
    }
    sqlite3_busy_timeout(m_db, BusyTimeoutMs);
}

void SqliteConnection::commit()
{
    try {
        run("COMMIT", {});
    } catch (...) {
        rollback();
        throw;
    }
}

void SqliteConnection::rollback() noexcept
{
    if (!sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

} // namespace menucfg::server
