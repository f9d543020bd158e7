#pragma once

#include <QString>
#include <optional>

namespace menucfg::server {

// Where the server keeps its tables, read from a URL:
//   sqlite:PATH                                  an SQLite file (created when missing)
//   postgresql://user[:password]@host[:port]/db  a PostgreSQL database (postgres:// as well);
//                                                query items become libpq connection options
struct DatabaseConfig
{
    QString driver; // QSQLITE or QPSQL
    QString databaseName;
    QString host;
    int port = -1;
    QString user;
    QString password;
    QString connectOptions;

    bool isSqlite() const { return driver == QLatin1String("QSQLITE"); }
    QString describe() const; // for messages: never shows the password
    // The connection text for libpq; holds the password, so it is kept in memory only.
    QByteArray libpqConnInfo() const;
};

inline const QString DefaultDatabaseUrl = QStringLiteral("sqlite:menucfg.db");

std::optional<DatabaseConfig> parseDatabaseUrl(const QString &url, QString *error);

} // namespace menucfg::server
