#include "AnswerCache.h"

#include <mutex>

namespace menucfg::server {

namespace {

// Hash node, list node and the two strings' headers: what an entry costs beyond its texts.
constexpr qsizetype EntryOverhead = 160;

qint64 now()
{
    return std::chrono::steady_clock::now().time_since_epoch().count();
}

qsizetype costOf(const QString &key, const QStringList &scopes, const RemoteResult &answer)
{
    qsizetype cost = EntryOverhead + key.size() * qsizetype(sizeof(QChar)) + answer.json().size();
    for (const QString &scope : scopes)
        cost += 32 + scope.size() * qsizetype(sizeof(QChar));
    return cost;
}

} // namespace

bool DataChanges::touches(const QStringList &entryScopes) const
{
    if (all)
        return true;
    for (const QString &scope : entryScopes) {
        if (scopes.contains(scope))
            return true;
    }
    return false;
}

AnswerCache::AnswerCache(qsizetype maxBytes, std::chrono::milliseconds checkInterval)
    : m_maxBytes(maxBytes), m_checkInterval(checkInterval)
{
}

bool AnswerCache::beginCheck()
{
    if (now() - m_checkedAt.load(std::memory_order_relaxed) < m_checkInterval.count())
        return false;
    return !m_checking.exchange(true, std::memory_order_acquire);
}

void AnswerCache::expireCheck()
{
    m_checkedAt.store(std::numeric_limits<qint64>::min() / 2, std::memory_order_relaxed);
}

void AnswerCache::abandonCheck()
{
    m_checking.store(false, std::memory_order_release);
}

qint64 AnswerCache::knownVersion() const
{
    std::shared_lock lock(m_mutex);
    return m_version;
}

DataChanges AnswerCache::synchronize(qint64 from, qint64 to, const DataChanges &changes)
{
    std::unique_lock lock(m_mutex);
    DataChanges applied;
    if (to != m_version) {
        // Changes since an older counter cover those since a newer one. A counter that went back,
        // or none known, belongs to another database (or a restored one): nothing kept holds.
        const bool covered = from >= 0 && from <= m_version && to > m_version;
        applied = covered ? changes : DataChanges{true, {}};
        if (to > m_version || !covered) {
            for (auto entry = m_order.begin(); entry != m_order.end();) {
                const auto current = entry++;
                if (applied.touches(current->scopes))
                    remove(current);
            }
            m_version = to;
        }
    }
    m_checkedAt.store(now(), std::memory_order_relaxed);
    m_checking.store(false, std::memory_order_release);
    return applied;
}

std::optional<RemoteResult> AnswerCache::find(const QString &key)
{
    {
        std::shared_lock lock(m_mutex);
        const auto found = m_entries.find(key);
        if (found != m_entries.end()) {
            found->second->used.store(true, std::memory_order_relaxed);
            m_hits.fetch_add(1, std::memory_order_relaxed);
            return found->second->answer;
        }
    }
    m_misses.fetch_add(1, std::memory_order_relaxed);
    return std::nullopt;
}

void AnswerCache::store(const QString &key, const QStringList &scopes, qint64 version,
                        const RemoteResult &answer)
{
    if (key.size() > MaxKeyLength)
        return;
    const qsizetype cost = costOf(key, scopes, answer);
    if (cost > m_maxBytes / 4)
        return; // one answer never pushes out most of the others
    std::unique_lock lock(m_mutex);
    if (version < m_version || m_version < 0)
        return; // built from data older than what the cache already knows
    if (const auto previous = m_entries.find(key); previous != m_entries.end())
        remove(previous->second);
    makeRoom(cost);
    m_order.emplace_back(key, answer, scopes, cost);
    m_entries.emplace(key, std::prev(m_order.end()));
    m_bytes += cost;
}

void AnswerCache::remove(Order::iterator entry)
{
    m_bytes -= entry->cost;
    m_entries.erase(entry->key);
    m_order.erase(entry);
}

void AnswerCache::makeRoom(qsizetype cost)
{
    while (!m_order.empty() && m_bytes + cost > m_maxBytes) {
        const auto oldest = m_order.begin();
        if (oldest->used.exchange(false, std::memory_order_relaxed)) {
            m_order.splice(m_order.end(), m_order, oldest);
            continue;
        }
        remove(oldest);
    }
}

void AnswerCache::clear()
{
    std::unique_lock lock(m_mutex);
    m_entries.clear();
    m_order.clear();
    m_bytes = 0;
    m_version = -1;
    m_checkedAt.store(std::numeric_limits<qint64>::min() / 2, std::memory_order_relaxed);
}

AnswerCache::Stats AnswerCache::stats() const
{
    std::shared_lock lock(m_mutex);
    return Stats{m_hits.load(std::memory_order_relaxed), m_misses.load(std::memory_order_relaxed), m_bytes,
                 qsizetype(m_entries.size()), m_maxBytes};
}

} // namespace menucfg::server
