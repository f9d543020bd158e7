#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace menucfg::server {

// Why the server refused a request or a connection without running a call.
enum class Refusal
{
    Unauthorized,
    TooLarge,
    Timeout,
    ClientLimit,
    BadRequest,
    MethodNotAllowed,
    NotFound,
    Busy,
    Count
};

// Counters of the running server, written in the Prometheus text format. Updated from every
// thread without a lock; the set of method labels is fixed at start so that a caller cannot make
// it grow.
class ServerMetrics
{
public:
    struct Gauges
    {
        int workers = 0;
        int workersBusy = 0;
        int workQueued = 0;
        int databaseConnectionsMax = 0;
        int connectionsOpen = 0;
    };

    // The answer cache as /metrics shows it.
    struct CacheGauges
    {
        quint64 hits = 0;
        quint64 misses = 0;
        qint64 bytes = 0;
        qint64 entries = 0;
        qint64 maxBytes = 0;
    };

    // Configured menus answered from the answers kept in the database, or built and kept.
    struct StoredAnswerCounts
    {
        quint64 read = 0;
        quint64 built = 0;
        quint64 saved = 0;
        quint64 skipped = 0;
    };

    explicit ServerMetrics(const QStringList &methods);
    ~ServerMetrics();

    void recordCall(const QString &method, bool ok, double seconds);
    void recordStatus(int httpStatus);
    void recordRefusal(Refusal kind);

    QByteArray render(const Gauges &gauges) const;
    // Where the cache's figures come from; none: the server runs without a cache.
    void setCacheSource(std::function<CacheGauges()> source) { m_cacheSource = std::move(source); }
    // Where the stored answers' figures come from; none: the server keeps no answers in the database.
    void setStoredAnswerSource(std::function<StoredAnswerCounts()> source)
    {
        m_storedAnswerSource = std::move(source);
    }

private:
    struct MethodCounters;
    void renderCache(QByteArray &out) const;
    void renderStoredAnswers(QByteArray &out) const;
    MethodCounters &countersOf(const QString &method);

    QStringList m_methods; // the last entry gathers unknown names
    std::vector<std::unique_ptr<MethodCounters>> m_counters;
    std::array<std::atomic<std::uint64_t>, 6> m_statusClasses{}; // 0: other, 1xx to 5xx
    std::array<std::atomic<std::uint64_t>, std::size_t(Refusal::Count)> m_refusals{};
    std::function<CacheGauges()> m_cacheSource;
    std::function<StoredAnswerCounts()> m_storedAnswerSource;
};

} // namespace menucfg::server
