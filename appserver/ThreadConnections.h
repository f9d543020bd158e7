#pragma once

#include "DatabaseConfig.h"
#include "storage/DatabaseError.h"
#include "storage/SqlConnection.h"

namespace menucfg::server {

// One database connection per thread: a connection serves one statement at a time, and the
// server answers on several threads at once. A connection is opened on the first use in a thread
// and closed when that thread ends (or when this object goes, for the calling thread). Its
// prepared statements stay with it.
class ThreadConnections
{
public:
    explicit ThreadConnections(DatabaseConfig config);
    ~ThreadConnections();
    ThreadConnections(const ThreadConnections &) = delete;
    ThreadConnections &operator=(const ThreadConnections &) = delete;

    const DatabaseConfig &config() const { return m_config; }

    // The open connection of the calling thread; DatabaseError when it cannot be opened.
    SqlConnection &current();

    // Drops the calling thread's connection, so that the next use opens a fresh one (after the
    // database went away under an open connection).
    void discardCurrent();

private:
    DatabaseConfig m_config;
    quint64 m_id;
};

} // namespace menucfg::server
