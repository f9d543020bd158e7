/*
 * Counts open connections per client address under one mutex: acquire adds one unless the address
 * is at its limit, release removes one and drops the entry at zero, and total reports the sum
 * across all addresses.
 */
#include "ClientQuota.h"

namespace menucfg::server {

bool ClientQuota::acquire(const std::string &address)
{
    std::lock_guard lock(m_mutex);
    int &count = m_counts[address];
    if (count >= m_maxPerAddress) {
        // operator[] has just created this entry, so with a limit of zero or less the refusal
        // removes it again instead of leaving an empty count behind.
        if (count == 0)
            m_counts.erase(address);
        return false;
    }
    ++count;
    ++m_total;
    return true;
}

void ClientQuota::release(const std::string &address)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_counts.find(address);
    if (found == m_counts.end())
        return;
    --m_total;
    if (--found->second <= 0)
        m_counts.erase(found);
}

int ClientQuota::total() const
{
    std::lock_guard lock(m_mutex);
    return m_total;
}

} // namespace menucfg::server
