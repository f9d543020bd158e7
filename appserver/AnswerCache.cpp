#include "AnswerCache.h"

#include <mutex>

namespace menucfg::server {

AnswerCache::AnswerCache(qsizetype maxBytes) : m_maxBytes(maxBytes) {}

std::optional<RemoteResult> AnswerCache::find(const QString &key, qint64 version) const
{
    std::shared_lock lock(m_mutex);
    if (version != m_version)
        return std::nullopt;
    const auto found = m_answers.constFind(key);
    if (found == m_answers.constEnd())
        return std::nullopt;
    return *found;
}

void AnswerCache::store(const QString &key, qint64 version, const RemoteResult &answer)
{
    std::unique_lock lock(m_mutex);
    if (version < m_version)
        return; // built from data older than what the cache already holds
    if (version > m_version) {
        m_answers.clear();
        m_bytes = 0;
        m_version = version;
    }
    if (answer.json().size() > m_maxBytes)
        return;
    if (m_bytes + answer.json().size() > m_maxBytes) {
        // Rarely reached: the whole menus of a site fit many times over. Starting afresh keeps
        // this simple and bounded.
        m_answers.clear();
        m_bytes = 0;
    }
    const auto previous = m_answers.constFind(key);
    if (previous != m_answers.constEnd())
        m_bytes -= previous->json().size();
    m_answers.insert(key, answer);
    m_bytes += answer.json().size();
}

void AnswerCache::clear()
{
    std::unique_lock lock(m_mutex);
    m_answers.clear();
    m_bytes = 0;
    m_version = -1;
}

} // namespace menucfg::server
