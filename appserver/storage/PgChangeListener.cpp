#include "storage/PgChangeListener.h"

#include <fcntl.h>
#include <libpq-fe.h>
#include <memory>
#include <poll.h>
#include <unistd.h>

namespace menucfg::server {

namespace {

using ConnectionPtr = std::unique_ptr<PGconn, decltype(&PQfinish)>;

ConnectionPtr listen(const QByteArray &conninfo)
{
    ConnectionPtr conn(PQconnectdb(conninfo.constData()), &PQfinish);
    if (!conn || PQstatus(conn.get()) != CONNECTION_OK)
        return ConnectionPtr(nullptr, &PQfinish);
    const std::unique_ptr<PGresult, decltype(&PQclear)> result(
        PQexec(conn.get(), (std::string("LISTEN ") + PgChangeListener::Channel).c_str()), &PQclear);
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK)
        return ConnectionPtr(nullptr, &PQfinish);
    return conn;
}

} // namespace

PgChangeListener::PgChangeListener(const DatabaseConfig &config, std::function<void()> onChange)
    : m_conninfo(config.libpqConnInfo() + " connect_timeout=2"), m_onChange(std::move(onChange))
{
    // The last value of a key holds: a short wait for the connection, so that stopping the
    // listener never waits long for a database that does not answer.
    if (pipe2(m_wake, O_CLOEXEC) != 0)
        return; // no listener: the periodic check of the counter still holds
    m_thread = std::thread([this] { run(); });
}

PgChangeListener::~PgChangeListener()
{
    m_stop = true;
    if (m_thread.joinable()) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t written = write(m_wake[1], &byte, 1);
        m_thread.join();
    }
    for (int fd : m_wake) {
        if (fd >= 0)
            close(fd);
    }
}

bool PgChangeListener::waitForStop(int timeoutMs)
{
    pollfd wake{m_wake[0], POLLIN, 0};
    poll(&wake, 1, timeoutMs);
    return m_stop;
}

void PgChangeListener::run()
{
    while (!m_stop) {
        ConnectionPtr conn = listen(m_conninfo);
        if (!conn) {
            m_onChange(); // changes may be missed while not listening
            if (waitForStop(1000))
                return;
            continue;
        }
        while (!m_stop) {
            pollfd fds[2] = {{PQsocket(conn.get()), POLLIN, 0}, {m_wake[0], POLLIN, 0}};
            if (poll(fds, 2, -1) < 0)
                continue;
            if (fds[1].revents)
                return;
            if (!PQconsumeInput(conn.get()))
                break;
            bool notified = false;
            while (PGnotify *notice = PQnotifies(conn.get())) {
                PQfreemem(notice);
                notified = true;
            }
            if (notified)
                m_onChange();
        }
        m_onChange();
        if (waitForStop(1000))
            return;
    }
}

} // namespace menucfg::server
