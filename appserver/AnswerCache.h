#pragma once

#include "RemoteResult.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <functional>
#include <list>
#include <optional>
#include <shared_mutex>
#include <unordered_map>

namespace menucfg::server {

// What changed in the stored data since the version a cache knew: the scopes of the changed
// configurations and default menus, or everything.
struct DataChanges
{
    bool all = false;
    QStringList scopes;

    bool touches(const QStringList &entryScopes) const;
};

// Encoded answers of the read methods. Menus are read at every log-in and written rarely, so an
// answer stays until a store changes what it was built from: each answer names the scopes it
// depends on (a configuration, a system's default menu), and a store invalidates only those.
// Other server processes may store into the same database: their changes are read from the
// database's change counter at most once per check interval (and at once after this process's
// own store), never on every hit. The cache is bounded by the bytes of its answers and keys.
class AnswerCache
{
public:
    struct Stats
    {
        quint64 hits = 0;
        quint64 misses = 0;
        qsizetype bytes = 0; // answers, keys and bookkeeping
        qsizetype entries = 0;
        qsizetype maxBytes = 0;
    };

    // Keys longer than this are never kept: a key comes from a client's arguments.
    static constexpr qsizetype MaxKeyLength = 256;

    explicit AnswerCache(qsizetype maxBytes = qsizetype(256) * 1024 * 1024,
                         std::chrono::milliseconds checkInterval = std::chrono::milliseconds(200));

    // Whether the change counter must be read before the answers are trusted again; true for
    // one caller at a time, who then calls synchronize() or abandonCheck().
    bool beginCheck();
    void abandonCheck();
    // The next request reads the counter (another process told that it stored something).
    void expireCheck();
    // Takes the counter read from the database (to) and what changed since the counter known
    // before (from, as knownVersion() gave it); the database is queried outside the cache's lock.
    // Returns what was invalidated.
    DataChanges synchronize(qint64 from, qint64 to, const DataChanges &changes);
    // The counter as last read; -1 before the first reading.
    qint64 knownVersion() const;

    std::optional<RemoteResult> find(const QString &key);
    // version: the counter read in the same snapshot as the answer's data. An answer built from
    // data older than what the cache knows is not kept.
    void store(const QString &key, const QStringList &scopes, qint64 version, const RemoteResult &answer);
    void clear();

    Stats stats() const;

private:
    struct Entry
    {
        Entry(QString k, RemoteResult a, QStringList s, qsizetype c)
            : key(std::move(k)), answer(std::move(a)), scopes(std::move(s)), cost(c)
        {
        }
        QString key;
        RemoteResult answer;
        QStringList scopes;
        qsizetype cost = 0;
        mutable std::atomic<bool> used{false};
    };
    using Order = std::list<Entry>;

    void remove(Order::iterator entry);
    void makeRoom(qsizetype cost);

    mutable std::shared_mutex m_mutex;
    Order m_order; // oldest first; a used entry gets a second turn before it goes
    std::unordered_map<QString, Order::iterator> m_entries;
    qsizetype m_bytes = 0;
    qint64 m_version = -1;
    const qsizetype m_maxBytes;
    const std::chrono::nanoseconds m_checkInterval;
    std::atomic<qint64> m_checkedAt{std::numeric_limits<qint64>::min() / 2};
    std::atomic<bool> m_checking{false};
    std::atomic<quint64> m_hits{0};
    std::atomic<quint64> m_misses{0};
};

} // namespace menucfg::server
