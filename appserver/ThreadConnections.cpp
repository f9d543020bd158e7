#include "ThreadConnections.h"

#include <atomic>
#include <map>
#include <memory>

namespace menucfg::server {

namespace {

std::atomic<quint64> nextId{1};

// The connections opened by one thread (by ThreadConnections id), closed when the thread ends.
thread_local std::map<quint64, std::unique_ptr<SqlConnection>> threadConnections;

} // namespace

ThreadConnections::ThreadConnections(DatabaseConfig config) : m_config(std::move(config)), m_id(nextId++) {}

ThreadConnections::~ThreadConnections()
{
    discardCurrent();
}

SqlConnection &ThreadConnections::current()
{
    std::unique_ptr<SqlConnection> &slot = threadConnections[m_id];
    if (!slot)
        slot = openConnection(m_config);
    return *slot;
}

void ThreadConnections::discardCurrent()
{
    threadConnections.erase(m_id);
}

} // namespace menucfg::server
