#pragma once

#include "DatabaseError.h"

#include <QtGlobal>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace menucfg::server {

// One value bound to a statement. Texts and blobs are views: the bytes must last until run()
// returns (the cursor does not need them).
struct SqlValue
{
    enum class Kind
    {
        Null,
        Text,
        Integer,
        Blob
    };
    Kind kind = Kind::Null;
    std::string_view bytes; // UTF-8 for a text
    qint64 number = 0;

    static SqlValue null() { return {}; }
    static SqlValue text(std::string_view utf8) { return {Kind::Text, utf8, 0}; }
    static SqlValue integer(qint64 value) { return {Kind::Integer, {}, value}; }
    static SqlValue blob(std::string_view bytes) { return {Kind::Blob, bytes, 0}; }
};

// The rows of one run of a statement, read forward. Texts come as the database's UTF-8 bytes,
// valid until the next call of next().
class SqlCursor
{
public:
    virtual ~SqlCursor() = default;
    virtual bool next() = 0;
    virtual bool isNull(int column) const = 0;
    virtual std::string_view text(int column) const = 0;
    virtual qint64 integer(int column) const = 0;
    virtual std::string_view blob(int column) const = 0;
};

enum class TransactionKind
{
    Snapshot, // reads that must all see one state of the data
    Write,
    WriteUnlessBusy // a write that is given up (DatabaseError) rather than wait for another writer
};

// One connection through the database's own C library. Statements are written with "?" for
// their parameters and prepared once per connection; the same statement text runs on SQLite and
// PostgreSQL. Used by one thread at a time. Failures raise DatabaseError.
class SqlConnection
{
public:
    virtual ~SqlConnection() = default;

    virtual std::unique_ptr<SqlCursor> run(std::string_view sql, std::span<const SqlValue> params = {}) = 0;
    // Rows changed by the last run of a statement that changes rows.
    virtual qint64 changes() const = 0;
    // Statements without parameters or rows (schema), not kept prepared.
    virtual void execute(std::string_view sql) = 0;

    virtual void begin(TransactionKind kind) = 0;
    virtual void commit() = 0;
    virtual void rollback() noexcept = 0;

    virtual bool isPostgres() const = 0;

    // Whether another connection (of this process or another) committed a change since the last
    // call, where the database can tell without reading a table; true when it cannot tell.
    virtual bool othersChanged() = 0;
};

// One transaction: rolled back unless committed, on every path.
class Transaction
{
public:
    Transaction(SqlConnection &connection, TransactionKind kind) : m_connection(connection)
    {
        m_connection.begin(kind);
        m_open = true;
    }
    ~Transaction()
    {
        if (m_open)
            m_connection.rollback();
    }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit()
    {
        m_open = false;
        m_connection.commit();
    }

private:
    SqlConnection &m_connection;
    bool m_open = false;
};

struct DatabaseConfig;

// Prepared statements kept by their text, looked up without copying the text.
struct SqlTextHash
{
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// Opens a connection as the configuration says; DatabaseError (connection lost) when it cannot.
std::unique_ptr<SqlConnection> openConnection(const DatabaseConfig &config);

// Whether a text holds U+0000, which no text column keeps as sent (PostgreSQL refuses it, and C
// strings end at it).
inline bool hasNul(std::string_view utf8)
{
    return utf8.find('\0') != std::string_view::npos;
}

} // namespace menucfg::server
