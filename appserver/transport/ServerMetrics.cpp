/*
 * Keeps the server's counters and writes them out in the Prometheus text format. Calls, answer
 * statuses and refusals go into fixed arrays of relaxed atomics, so any thread can record without
 * a lock. Per-method counters are found by a case-insensitive name lookup that sends unknown names
 * to a trailing "other" slot. render() reads the counters and the gauges its caller passes in,
 * then asks the optional cache and stored-answer callbacks for their figures. It appends each of
 * those sections only when its callback is set.
 */
#include "ServerMetrics.h"

namespace menucfg::server {

namespace {

// Upper bounds of the latency buckets, in seconds.
constexpr std::array<double, 12> Buckets{0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                         0.1,   0.25,   0.5,   1.0,  2.5,   10.0};

// Label text for each refusal reason; Count is not a reason, so it and any value outside the enum
// fall through to "other".
const char *refusalName(Refusal kind)
{
    switch (kind) {
    case Refusal::Unauthorized:
        return "unauthorized";
    case Refusal::TooLarge:
        return "too_large";
    case Refusal::Timeout:
        return "timeout";
    case Refusal::ClientLimit:
        return "client_limit";
    case Refusal::BadRequest:
        return "bad_request";
    case Refusal::MethodNotAllowed:
        return "method_not_allowed";
    case Refusal::NotFound:
        return "not_found";
    case Refusal::Busy:
        return "busy";
    case Refusal::Count:
        break;
    }
    return "other";
}

// Writes one sample line, name{labels} value, or name value when labels is empty; 12 significant
// digits print counters below 10^12 without an exponent, e.g. 1234567 stays 1234567.
void appendLine(QByteArray &out, const char *name, const QByteArray &labels, double value)
{
    out.append(name);
    if (!labels.isEmpty())
        out.append('{').append(labels).append('}');
    out.append(' ').append(QByteArray::number(value, 'g', 12)).append('\n');
}

} // namespace

// One method's figures: the two outcomes, a count per latency bucket (not yet cumulative), and
// total time in whole microseconds so the sum can stay an integer atomic.
struct ServerMetrics::MethodCounters
{
    std::atomic<std::uint64_t> ok{0};
    std::atomic<std::uint64_t> failed{0};
    std::array<std::atomic<std::uint64_t>, Buckets.size()> buckets{};
    std::atomic<std::uint64_t> microseconds{0};
};

ServerMetrics::ServerMetrics(const QStringList &methods) : m_methods(methods)
{
    // The extra "other" entry gives unknown method names a slot of their own; the loop then
    // creates one counter set per name, so m_counters ends up with methods.size() + 1 entries.
    m_methods.append(QStringLiteral("other"));
    for (qsizetype i = 0; i < m_methods.size(); ++i)
        m_counters.push_back(std::make_unique<MethodCounters>());
}

ServerMetrics::~ServerMetrics() = default;

ServerMetrics::MethodCounters &ServerMetrics::countersOf(const QString &method)
{
    // Stops before the last entry, so "other" is reached only as the fallback: with methods
    // {"GetMenu"}, "getmenu" matches index 0 and "Foo" lands on "other".
    for (qsizetype i = 0; i + 1 < m_methods.size(); ++i) {
        if (m_methods.at(i).compare(method, Qt::CaseInsensitive) == 0)
            return *m_counters[std::size_t(i)];
    }
    return *m_counters.back();
}

void ServerMetrics::recordCall(const QString &method, bool ok, double seconds)
{
    MethodCounters &counters = countersOf(method);
    (ok ? counters.ok : counters.failed).fetch_add(1, std::memory_order_relaxed);
    // Truncated to whole microseconds: 0.0123456 s adds 12345.
    counters.microseconds.fetch_add(std::uint64_t(seconds * 1e6), std::memory_order_relaxed);
    // Counts the call in the first bucket whose bound holds it, e.g. 0.003 s in the 0.005 bucket;
    // a call over 10 s fills no bucket and shows only in the +Inf line, which render derives from
    // ok + failed.
    for (std::size_t i = 0; i < Buckets.size(); ++i) {
        if (seconds <= Buckets[i]) {
            counters.buckets[i].fetch_add(1, std::memory_order_relaxed);
            break;
        }
    }
}

void ServerMetrics::recordStatus(int httpStatus)
{
    // Integer division picks the class: 404 gives 4; a status outside 100..599, such as 600 or 42,
    // goes to slot 0, "other".
    const int statusClass = httpStatus / 100;
    m_statusClasses[statusClass >= 1 && statusClass <= 5 ? std::size_t(statusClass) : 0].fetch_add(
        1, std::memory_order_relaxed);
}

void ServerMetrics::recordRefusal(Refusal kind)
{
    // Refusal values index the array directly; Count only sizes it.
    m_refusals[std::size_t(kind)].fetch_add(1, std::memory_order_relaxed);
}

QByteArray ServerMetrics::render(const Gauges &gauges) const
{
    QByteArray out;
    out.reserve(8192);
    out.append("# HELP menucfg_rpc_calls_total Remote calls answered, by method and outcome.\n"
               "# TYPE menucfg_rpc_calls_total counter\n");
    // Two lines per method, ok and error, including the trailing "other" slot.
    for (std::size_t m = 0; m < m_counters.size(); ++m) {
        const QByteArray method = "method=\"" + m_methods.at(qsizetype(m)).toUtf8() + '"';
        appendLine(out, "menucfg_rpc_calls_total", method + ",outcome=\"ok\"", double(m_counters[m]->ok));
        appendLine(out, "menucfg_rpc_calls_total", method + ",outcome=\"error\"",
                   double(m_counters[m]->failed));
    }
    out.append("# HELP menucfg_rpc_duration_seconds Time from a complete request to its answer, by method.\n"
               "# TYPE menucfg_rpc_duration_seconds histogram\n");
    for (std::size_t m = 0; m < m_counters.size(); ++m) {
        const MethodCounters &counters = *m_counters[m];
        const QByteArray method = "method=\"" + m_methods.at(qsizetype(m)).toUtf8() + '"';
        // Prometheus buckets are cumulative, so each bound's line adds the stored counts of every
        // smaller bound: stored 2 at 0.001 and 1 at 0.0025 print as 2 and 3.
        std::uint64_t cumulative = 0;
        for (std::size_t i = 0; i < Buckets.size(); ++i) {
            cumulative += counters.buckets[i];
            appendLine(out, "menucfg_rpc_duration_seconds_bucket",
                       method + ",le=\"" + QByteArray::number(Buckets[i]) + '"', double(cumulative));
        }
        // The +Inf bucket and _count both use ok + failed, which also covers calls slower than the
        // last bound.
        const std::uint64_t count = counters.ok + counters.failed;
        appendLine(out, "menucfg_rpc_duration_seconds_bucket", method + ",le=\"+Inf\"", double(count));
        // Converted back to seconds for the _sum line.
        appendLine(out, "menucfg_rpc_duration_seconds_sum", method, double(counters.microseconds) / 1e6);
        appendLine(out, "menucfg_rpc_duration_seconds_count", method, double(count));
    }
    out.append("# HELP menucfg_http_responses_total HTTP answers by status class.\n"
               "# TYPE menucfg_http_responses_total counter\n");
    // Indexes line up with m_statusClasses: 0 is other, then 1xx to 5xx.
    static const char *const classes[] = {"other", "1xx", "2xx", "3xx", "4xx", "5xx"};
    for (std::size_t i = 0; i < m_statusClasses.size(); ++i)
        appendLine(out, "menucfg_http_responses_total", QByteArray("code=\"") + classes[i] + '"',
                   double(m_statusClasses[i]));
    out.append("# HELP menucfg_refusals_total Requests and connections refused before any call ran, by "
               "reason.\n# TYPE menucfg_refusals_total counter\n");
    for (std::size_t i = 0; i < m_refusals.size(); ++i)
        appendLine(out, "menucfg_refusals_total", QByteArray("reason=\"") + refusalName(Refusal(i)) + '"',
                   double(m_refusals[i]));
    out.append(
        "# HELP menucfg_workers Threads that run calls on the database.\n# TYPE menucfg_workers gauge\n");
    appendLine(out, "menucfg_workers", {}, gauges.workers);
    out.append(
        "# HELP menucfg_workers_busy Workers running a call now.\n# TYPE menucfg_workers_busy gauge\n");
    appendLine(out, "menucfg_workers_busy", {}, gauges.workersBusy);
    out.append("# HELP menucfg_work_queued Calls waiting for a worker.\n# TYPE menucfg_work_queued gauge\n");
    appendLine(out, "menucfg_work_queued", {}, gauges.workQueued);
    out.append("# HELP menucfg_database_connections_max Database connections this server may hold "
               "(one per worker).\n# TYPE menucfg_database_connections_max gauge\n");
    appendLine(out, "menucfg_database_connections_max", {}, gauges.databaseConnectionsMax);
    out.append("# HELP menucfg_connections_open Client connections open now.\n"
               "# TYPE menucfg_connections_open gauge\n");
    appendLine(out, "menucfg_connections_open", {}, gauges.connectionsOpen);
    // The optional sections come last and are left out when no source was set.
    renderCache(out);
    renderStoredAnswers(out);
    return out;
}

void ServerMetrics::renderCache(QByteArray &out) const
{
    // With no cache source the cache lines are omitted entirely rather than printed as zeros.
    if (!m_cacheSource)
        return;
    // One call to the source supplies all five figures.
    const CacheGauges cache = m_cacheSource();
    out.append("# HELP menucfg_cache_hits_total Answers served from the cache.\n"
               "# TYPE menucfg_cache_hits_total counter\n");
    appendLine(out, "menucfg_cache_hits_total", {}, double(cache.hits));
    out.append("# HELP menucfg_cache_misses_total Answers that had to be read from the database.\n"
               "# TYPE menucfg_cache_misses_total counter\n");
    appendLine(out, "menucfg_cache_misses_total", {}, double(cache.misses));
    out.append("# HELP menucfg_cache_bytes Bytes the cache holds, keys and bookkeeping included.\n"
               "# TYPE menucfg_cache_bytes gauge\n");
    appendLine(out, "menucfg_cache_bytes", {}, double(cache.bytes));
    out.append("# HELP menucfg_cache_entries Answers the cache holds.\n# TYPE menucfg_cache_entries gauge\n");
    appendLine(out, "menucfg_cache_entries", {}, double(cache.entries));
    out.append("# HELP menucfg_cache_max_bytes The cache's limit.\n# TYPE menucfg_cache_max_bytes gauge\n");
    appendLine(out, "menucfg_cache_max_bytes", {}, double(cache.maxBytes));
}

void ServerMetrics::renderStoredAnswers(QByteArray &out) const
{
    if (!m_storedAnswerSource)
        return;
    // One call to the source supplies all four outcome counts.
    const StoredAnswerCounts counts = m_storedAnswerSource();
    out.append("# HELP menucfg_stored_answers_total Configured menus answered from the answers kept in "
               "the database (read) or built from their rows (built), and built answers kept (saved) or "
               "not kept because another writer was in the way (skipped).\n"
               "# TYPE menucfg_stored_answers_total counter\n");
    // One labelled line per outcome, in a fixed order.
    const std::pair<const char *, quint64> outcomes[] = {
        {"read", counts.read}, {"built", counts.built}, {"saved", counts.saved}, {"skipped", counts.skipped}};
    for (const auto &[outcome, count] : outcomes)
        appendLine(out, "menucfg_stored_answers_total", QByteArray("outcome=\"") + outcome + '"',
                   double(count));
}

} // namespace menucfg::server
