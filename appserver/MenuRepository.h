#pragma once

#include "AnswerCache.h"
#include "MenuLayouts.h"
#include "QueryCatalog.h"
#include "TDataPacket.h"
#include "storage/SqlConnection.h"

#include <QString>
#include <memory>
#include <vector>

namespace menucfg::server {

struct SystemEntry
{
    QString code;
    QString name;
};

// What a store changes, named so that a cache can drop just the answers built from it.
QString configurationScope(OwnerKind kind, const QString &owner, const QString &system);
QString defaultMenuScope(const QString &system);

// Rows in the order of the columns of one table, written a chunk of rows per statement (one round
// trip per chunk instead of one per row); only one chunk is held at a time.
class RowInserter
{
public:
    RowInserter(SqlConnection &db, const QString &table, const QStringList &columns);

    void add(const TRow &row);
    void finish(); // writes the rows still held

private:
    void flush();

    SqlConnection &m_db;
    QString m_head;
    QString m_tuple;
    qsizetype m_columns;
    std::string m_fullChunkSql;
    std::vector<QByteArray> m_bytes; // what the values of the chunk point into
    std::vector<SqlValue> m_values;
    size_t m_rows = 0;
};

// Every SQL statement of the server. The same statements run on SQLite and PostgreSQL; texts are
// ordered by their code points (collation "C") on both. Failures raise DatabaseError.
class MenuRepository
{
public:
    explicit MenuRepository(SqlConnection &db);

    SqlConnection &connection() { return m_db; }

    void createSchema();

    // A counter that every store raises; with the scope of each change, so that a cache can tell
    // what changed since the counter it last saw.
    qint64 version();
    DataChanges changesSince(qint64 version);
    void recordChange(const QString &scope);
    // The counter value of the last change of either scope or of all data (0 when none changed).
    qint64 lastChange(const QString &scope, const QString &otherScope);
    qint64 lastChange(const QString &scope) { return lastChange(scope, scope); }

    // The default menu of a system in one language (POR, ESP, ING) in the menu dataset layout,
    // ordered by item code.
    std::unique_ptr<SqlCursor> defaultMenu(const QString &language, const QString &system);
    // Item code, caption and screen code of the same rows.
    std::unique_ptr<SqlCursor> defaultScreens(const QString &language, const QString &system);
    // A stored configuration, ordered by item code: item code, caption, screen code, kind,
    // shortcut, level, toolbar position, group, image.
    std::unique_ptr<SqlCursor> configuration(const ConfigLayout &layout, const QString &owner,
                                             const QString &system);

    // The rows of every configuration of a system, of operators or of groups: owner code, owner
    // name, screen code and stored caption (null for the default one), ordered by owner and
    // item code.
    std::unique_ptr<SqlCursor> configurationScreens(const ConfigLayout &layout, const QString &system);

    std::vector<SystemEntry> systemsWithMenu(const QString &language);
    bool systemExists(const QString &system);
    bool ownerExists(const ConfigLayout &layout, const QString &owner);
    bool hasRows(const QString &table);

    // Locks the owner's row until the transaction ends, so that two stores of the same owner
    // follow each other; false when there is no such owner.
    bool lockOwner(const ConfigLayout &layout, const QString &owner);
    void deleteConfiguration(const ConfigLayout &layout, const QString &owner, const QString &system);

    // The enabled items with a screen code of all configurations of a group, except those of the
    // composite product: columns 0 to 9 of the group layout, ordered by system and item code.
    std::vector<TRow> groupScreens(const QString &group);

    std::unique_ptr<SqlCursor> runQuery(const AllowedQuery &query, const std::vector<SqlValue> &params);

    void insertRows(const QString &table, const QStringList &columns, const std::vector<TRow> &rows);
    void execute(const QString &sql);

private:
    std::unique_ptr<SqlCursor> run(const QString &sql, std::initializer_list<SqlValue> params);

    SqlConnection &m_db;
};

} // namespace menucfg::server
