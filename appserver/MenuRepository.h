#pragma once

#include "MenuLayouts.h"
#include "ParamText.h"
#include "QueryCatalog.h"
#include "TDataPacket.h"

#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <vector>

namespace menucfg::server {

// One transaction on a connection: rolled back unless committed.
class Transaction
{
public:
    explicit Transaction(QSqlDatabase db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();

private:
    QSqlDatabase m_db;
    bool m_open = false;
};

struct SystemEntry
{
    QString code;
    QString name;
};

// Every SQL statement of the server. The same statements run on SQLite and PostgreSQL; texts
// are compared and ordered in the program, so that the database's collation does not matter.
// Failures raise DatabaseError.
class MenuRepository
{
public:
    explicit MenuRepository(QSqlDatabase db);

    void createSchema();

    // A number that every store changes; answers built from the same number are the same.
    qint64 version();
    void bumpVersion();

    // The default menu of a system in one language (POR, ESP, ING), in the menu dataset layout,
    // ordered by item code.
    std::vector<TRow> defaultMenu(const QString &language, const QString &system);

    // The same rows with only their first three columns (item code, caption, screen code).
    std::vector<TRow> defaultScreens(const QString &language, const QString &system);

    // A stored configuration in the layout of the editor's dataset, ordered by item code.
    std::vector<TRow> configuration(const ConfigLayout &layout, const QString &owner, const QString &system);

    std::vector<SystemEntry> systemsWithMenu(const QString &language);
    bool systemExists(const QString &system);
    bool ownerExists(const ConfigLayout &layout, const QString &owner);

    // Locks the owner's row until the transaction ends, so that two stores of the same owner
    // follow each other; false when there is no such owner.
    bool lockOwner(const ConfigLayout &layout, const QString &owner);

    // Deletes the configuration and inserts the given rows (in the layout of the editor's dataset).
    void replaceConfiguration(const ConfigLayout &layout, const QString &owner, const QString &system,
                              const std::vector<TRow> &rows);

    // The enabled items with a screen code of all configurations of a group, except those of the
    // composite product: columns 0 to 9 of the group layout, ordered by system and item code.
    std::vector<TRow> groupScreens(const QString &group);

    std::vector<TRow> runQuery(const AllowedQuery &query, const QList<QueryParam> &params);

    // Bulk insert of rows given in the order of the columns.
    void insertRows(const QString &table, const QStringList &columns, const QList<TFieldType> &types,
                    const std::vector<TRow> &rows);
    void execute(const QString &sql);

    QSqlDatabase database() const { return m_db; }

private:
    QSqlDatabase m_db;
};

} // namespace menucfg::server
