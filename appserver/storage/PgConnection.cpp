/*
 * Implements SqlConnection on libpq. run() turns each "?" statement into $n form, prepares each
 * distinct text once per connection, sends the parameters, asks for binary rows, records the
 * affected-row count and hands the result to a PgCursor that walks it forward. Every failed call
 * goes through checked() and fail() into a DatabaseError, flagged as a lost connection when libpq
 * reports the connection itself as no longer OK. Transactions are plain SQL commands, and a failed
 * COMMIT is rolled back before the error goes on.
 */
#include "PgConnection.h"

#include <QtEndian>
#include <charconv>
#include <libpq-fe.h>
#include <vector>

namespace menucfg::server {

namespace {

using ResultPtr = std::unique_ptr<PGresult, decltype(&PQclear)>;

// The server's primary message only: its other parts may quote the statement.
QString primaryMessage(const PGresult *result, PGconn *conn)
{
    // A null result (lost connection, no memory) has no fields, so the connection's message is
    // used instead, cut to its first line.
    const char *primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    if (primary)
        return QString::fromUtf8(primary);
    const QString text = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    return text.section(u'\n', 0, 0);
}

[[noreturn]] void fail(const PGresult *result, PGconn *conn)
{
    // The flag is true only when the connection itself has broken, which lets callers tell a lost
    // server from a failed statement.
    throw DatabaseError(QStringLiteral("falha no banco de dados: ") + primaryMessage(result, conn),
                        PQstatus(conn) != CONNECTION_OK);
}

ResultPtr checked(PGresult *raw, PGconn *conn)
{
    ResultPtr result(raw, &PQclear);
    // A null result counts as a fatal error, so it too throws instead of returning an empty
    // pointer.
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        fail(result.get(), conn);
    return result;
}

void ignoreNotice(void *, const char *) {}

class PgCursor final : public SqlCursor
{
public:
    // The row starts at -1: the first next() moves to row 0, and on zero rows it returns false at
    // once.
    explicit PgCursor(ResultPtr result) : m_result(std::move(result)), m_rows(PQntuples(m_result.get())) {}

    bool next() override { return ++m_row < m_rows; }
    bool isNull(int column) const override { return PQgetisnull(m_result.get(), m_row, column); }
    std::string_view text(int column) const override { return blob(column); }
    std::string_view blob(int column) const override
    {
        return {PQgetvalue(m_result.get(), m_row, column),
                size_t(PQgetlength(m_result.get(), m_row, column))};
    }
    qint64 integer(int column) const override
    {
        const char *bytes = PQgetvalue(m_result.get(), m_row, column);
        // Rows come in binary form, so an integer arrives as big-endian bytes of its column's
        // width: 2, 4 or 8. For example, 00 00 00 05 in an INTEGER column gives 5. A null cell has
        // length 0 and throws here, so isNull() must be checked first.
        switch (PQgetlength(m_result.get(), m_row, column)) {
        case 2:
            return qFromBigEndian<qint16>(bytes);
        case 4:
            return qFromBigEndian<qint32>(bytes);
        case 8:
            return qFromBigEndian<qint64>(bytes);
        default:
            throw DatabaseError(
                QStringLiteral("falha no banco de dados: valor inteiro em formato inesperado"));
        }
    }

private:
    ResultPtr m_result;
    int m_rows;
    int m_row = -1;
};

} // namespace

PgConnection::PgConnection(const QByteArray &conninfo, const QString &description)
    : m_conn(PQconnectdb(conninfo.constData()))
{
    // The constructor throws, so the destructor never runs: the handle is freed here first.
    if (!m_conn || PQstatus(m_conn) != CONNECTION_OK) {
        const QString reason = m_conn ? QString::fromUtf8(PQerrorMessage(m_conn)).trimmed() : QString();
        PQfinish(m_conn);
        throw DatabaseError(
            QStringLiteral("não foi possível abrir o banco de dados %1: %2").arg(description, reason), true);
    }
    // "already exists, skipping" at every start is no news.
    PQsetNoticeProcessor(m_conn, ignoreNotice, nullptr);
    if (PQsetClientEncoding(m_conn, "UTF8") != 0) {
        PQfinish(m_conn);
        throw DatabaseError(QStringLiteral("o banco de dados %1 não aceita textos em UTF-8").arg(description),
                            true);
    }
}

PgConnection::~PgConnection()
{
    PQfinish(m_conn);
}

// A quote closes only at the same character, so a doubled quote closes and reopens it. "SELECT
// 'it''s ?', ?" becomes "SELECT 'it''s ?', $1".
std::string PgConnection::numberedPlaceholders(std::string_view sql)
{
    std::string out;
    out.reserve(sql.size() + 16);
    int number = 0;
    char quote = 0;
    for (const char c : sql) {
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '?') {
            out += '$';
            out += std::to_string(++number);
            continue;
        }
        out += c;
    }
    return out;
}

const std::string &PgConnection::prepared(std::string_view sql, int parameterCount)
{
    const auto found = m_statements.find(sql);
    if (found != m_statements.end())
        return found->second;
    // Names s1, s2 ... follow the count of kept statements, so each new text gets an unused name.
    std::string name = "s" + std::to_string(m_statements.size() + 1);
    const std::string text = numberedPlaceholders(sql);
    // A failed prepare throws before the text is kept, so the same text is prepared again on its
    // next run.
    checked(PQprepare(m_conn, name.c_str(), text.c_str(), parameterCount, nullptr), m_conn);
    return m_statements.emplace(std::string(sql), std::move(name)).first->second;
}

std::unique_ptr<SqlCursor> PgConnection::run(std::string_view sql, std::span<const SqlValue> params)
{
    const std::string &name = prepared(sql, int(params.size()));

    // Texts and numbers go in text form (libpq wants them ended by a zero byte), blobs in binary.
    std::vector<std::string> texts(params.size());
    std::vector<const char *> values(params.size(), nullptr);
    std::vector<int> lengths(params.size(), 0);
    std::vector<int> formats(params.size(), 0);
    for (size_t i = 0; i < params.size(); ++i) {
        const SqlValue &value = params[i];
        switch (value.kind) {
        // The value pointer stays null, which libpq sends as SQL NULL.
        case SqlValue::Kind::Null:
            break;
        case SqlValue::Kind::Text:
            // A text parameter ends at its first zero byte, so an embedded one would cut the value
            // short without warning.
            if (hasNul(value.bytes))
                throw DatabaseError(
                    QStringLiteral("texto com o caractere nulo (U+0000) não pode ser gravado"));
            texts[i].assign(value.bytes);
            values[i] = texts[i].c_str();
            break;
        case SqlValue::Kind::Integer:
            texts[i] = std::to_string(value.number);
            values[i] = texts[i].c_str();
            break;
        case SqlValue::Kind::Blob:
            // The pointer refers to the caller's bytes, and it is only read during PQexecPrepared
            // below.
            values[i] = value.bytes.data();
            lengths[i] = int(value.bytes.size());
            formats[i] = 1;
            break;
        }
    }
    // The last argument asks for binary results, which PgCursor::integer decodes.
    ResultPtr result = checked(PQexecPrepared(m_conn, name.c_str(), int(params.size()), values.data(),
                                              lengths.data(), formats.data(), 1),
                               m_conn);
    // The count comes as text and is empty for statements that change no rows. The reset to 0
    // stays when from_chars finds no digits; after an UPDATE of three rows it is "3".
    const char *affected = PQcmdTuples(result.get());
    m_changes = 0;
    std::from_chars(affected, affected + std::strlen(affected), m_changes);
    return std::make_unique<PgCursor>(std::move(result));
}

void PgConnection::execute(std::string_view sql)
{
    const std::string text(sql);
    checked(PQexec(m_conn, text.c_str()), m_conn);
}

void PgConnection::begin(TransactionKind kind)
{
    // A snapshot, so that an answer and the version it is cached under come from one state.
    execute(kind == TransactionKind::Snapshot ? "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY" : "BEGIN");
    // SET LOCAL lasts until the transaction ends. If it fails, the transaction is rolled back here
    // because Transaction's constructor throws and its destructor never runs.
    if (kind == TransactionKind::WriteUnlessBusy) {
        try {
            execute("SET LOCAL lock_timeout = 50");
        } catch (...) {
            rollback();
            throw;
        }
    }
}

void PgConnection::commit()
{
    try {
        execute("COMMIT");
    } catch (...) {
        rollback();
        throw;
    }
}

void PgConnection::rollback() noexcept
{
    // With no transaction open there is nothing to undo. The result is dropped unchecked, so that
    // rollback() can never throw.
    if (PQtransactionStatus(m_conn) == PQTRANS_IDLE)
        return;
    PQclear(PQexec(m_conn, "ROLLBACK"));
}

} // namespace menucfg::server
