#pragma once

#include "DatabaseConfig.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <stdexcept>

namespace menucfg::server {

// A database failure, with a Portuguese message naming what was being done.
class DatabaseError : public std::runtime_error
{
public:
    DatabaseError(const QString &message, bool connectionLost = false)
        : std::runtime_error(message.toStdString()), m_connectionLost(connectionLost)
    {
    }
    QString message() const { return QString::fromStdString(what()); }
    bool connectionLost() const { return m_connectionLost; }

private:
    bool m_connectionLost;
};

// One database connection per thread: a QSqlDatabase may only be used by the thread that made
// it, and the server answers on many threads at once. A connection is opened on the first use in
// a thread and removed when that thread ends (or when this object goes, for the calling thread).
class ThreadConnections
{
public:
    explicit ThreadConnections(DatabaseConfig config);
    ~ThreadConnections();
    ThreadConnections(const ThreadConnections &) = delete;
    ThreadConnections &operator=(const ThreadConnections &) = delete;

    const DatabaseConfig &config() const { return m_config; }

    // The open connection of the calling thread; DatabaseError when it cannot be opened.
    QSqlDatabase current();

    // Drops the calling thread's connection, so that the next use opens a fresh one (after the
    // database went away under an open connection).
    void discardCurrent();

private:
    QString connectionName() const;
    void configure(QSqlDatabase &db) const;

    DatabaseConfig m_config;
    quint64 m_id;
};

} // namespace menucfg::server
