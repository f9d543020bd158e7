/*
 * Opens the SQLite file named by databaseName when configured for SQLite, and a PostgreSQL
 * connection otherwise.
 */
#include "SqlConnection.h"

#include "DatabaseConfig.h"
#include "PgConnection.h"
#include "SqliteConnection.h"

namespace menucfg::server {

std::unique_ptr<SqlConnection> openConnection(const DatabaseConfig &config)
{
    if (config.isSqlite())
        return std::make_unique<SqliteConnection>(config.databaseName);
    return std::make_unique<PgConnection>(config.libpqConnInfo(), config.describe());
}

} // namespace menucfg::server
