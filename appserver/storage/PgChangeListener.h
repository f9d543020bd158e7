#pragma once

#include "DatabaseConfig.h"

#include <atomic>
#include <functional>
#include <thread>

namespace menucfg::server {

// Listens on one connection of its own for the notification that every store sends when it
// commits on PostgreSQL, and calls onChange at once: servers sharing the database see each
// other's stores without waiting for the next check of the change counter. When the connection
// is lost it calls onChange as well and connects again after a second.
class PgChangeListener
{
public:
    static constexpr const char *Channel = "menucfg_versao";

    PgChangeListener(const DatabaseConfig &config, std::function<void()> onChange);
    ~PgChangeListener();
    PgChangeListener(const PgChangeListener &) = delete;
    PgChangeListener &operator=(const PgChangeListener &) = delete;

private:
    void run();
    bool waitForStop(int timeoutMs);

    QByteArray m_conninfo;
    std::function<void()> m_onChange;
    int m_wake[2] = {-1, -1};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace menucfg::server
