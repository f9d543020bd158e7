#pragma once

#include <mutex>
#include <string>
#include <unordered_map>

namespace menucfg::server {

// How many connections each client address holds, so that one address cannot take every
// connection the server is willing to keep.
class ClientQuota
{
public:
    explicit ClientQuota(int maxPerAddress) : m_maxPerAddress(maxPerAddress) {}

    // False when the address already holds its share; otherwise counted until release().
    bool acquire(const std::string &address);
    void release(const std::string &address);
    int total() const;

private:
    mutable std::mutex m_mutex;
    std::unordered_map<std::string, int> m_counts;
    int m_total = 0;
    int m_maxPerAddress;
};

} // namespace menucfg::server
