/*
 * Handles the history side of one store. The constructor captures the configuration as it was:
 * from RevisionCache, from the stored revision, or, when no revision exists yet, from the live
 * rows, which it then writes as revision 1. The caller passes the version row to checkVersion()
 * and each new row to add(). finish() then writes revision m_latest + 1 with a summary against the
 * earlier content. committed() puts that content into the cache only after the transaction
 * succeeded, so a rolled-back store leaves no cached revision.
 */
#include "history/RevisionRecorder.h"

#include "MenuRepository.h"

#include <QDateTime>

namespace menucfg::server {

namespace {

QString cacheKey(const ConfigurationKey &key)
{
    // The 0x1F separator keeps the three parts from running into one another.
    return kindCode(key.kind) + u'\x1f' + key.owner + u'\x1f' + key.system;
}

} // namespace

std::shared_ptr<const RevisionContent> RevisionCache::find(const ConfigurationKey &key, qint64 number) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_entries.constFind(cacheKey(key));
    // A cached entry counts only when its number is the newest one asked for; a stale entry gives
    // null, and the caller reads from the store instead.
    return found != m_entries.cend() && found->number == number ? found->content : nullptr;
}

void RevisionCache::store(const ConfigurationKey &key, qint64 number,
                          std::shared_ptr<const RevisionContent> content)
{
    std::lock_guard lock(m_mutex);
    // When full, the whole cache is emptied rather than evicting one entry. insert replaces any
    // entry already under the key.
    if (m_entries.size() >= MaxEntries)
        m_entries.clear();
    m_entries.insert(cacheKey(key), Entry{number, std::move(content)});
}

RevisionRecorder::RevisionRecorder(MenuRepository &repo, const ConfigurationKey &key, RevisionCache *cache)
    : m_history(repo.connection()), m_key(key), m_current(m_history.current(key)), m_cache(cache)
{
    m_latest = m_current.number;
    if (m_current.number > 0) {
        if (m_cache)
            m_before = m_cache->find(key, m_current.number);
        if (m_before)
            return;
        // If the stored content is missing, an empty content stands as the before state.
        const std::optional<QByteArray> stored = m_history.content(key, m_current.number);
        m_before = std::make_shared<const RevisionContent>(stored ? RevisionContent::decode(*stored)
                                                                  : RevisionContent());
        return;
    }
    const auto cursor = repo.configuration(configLayout(key.kind), key.owner, key.system);
    m_before = std::make_shared<const RevisionContent>(RevisionContent::read(*cursor));
    // A configuration kept before its history began is its first revision, so that the store
    // about to replace it can be undone like any other.
    if (!m_before->empty()) {
        m_latest = 1;
        m_history.add(key, m_latest, {}, QDateTime::currentMSecsSinceEpoch(),
                      RevisionSummary::between({}, *m_before), m_before->encode());
    }
}

std::optional<QString> RevisionRecorder::checkVersion(const TRow &row)
{
    m_sawVersion = true;
    const auto *caption = std::get_if<QString>(&row[CfgCaption]);
    // An empty caption passes only when nothing was there before; otherwise the refusal says the
    // client read it without items.
    if (!caption || caption->isEmpty()) {
        if (m_before->empty())
            return std::nullopt;
        return refusal(-1);
    }
    bool ok = false;
    const qint64 claimed = caption->toLongLong(&ok);
    if (!ok || claimed < 0)
        return QStringLiteral("linha VERSAO do pacote: \"%1\" não é um número de revisão")
            .arg(caption->left(20));
    // With the current revision at 7, a claim of 5 is refused naming 7, while 7 or more passes.
    if (claimed < m_current.number)
        return refusal(claimed);
    return std::nullopt;
}

QString RevisionRecorder::refusal(qint64 claimed) const
{
    // Falls back from "code (name)" to the code alone, then to a fixed phrase when no author was
    // recorded.
    const QString who = m_current.author.isEmpty() ? QStringLiteral("um acesso sem operador identificado")
                        : m_current.authorName.isEmpty()
                            ? m_current.author
                            : QStringLiteral("%1 (%2)").arg(m_current.author, m_current.authorName);
    const QString when = QDateTime::fromMSecsSinceEpoch(m_current.whenMs)
                             .toLocalTime()
                             .toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    const QString base =
        claimed < 0 ? QStringLiteral("lida sem itens") : QStringLiteral("na revisão %1").arg(claimed);
    // The editor reads the number after "VERSAO " to store over exactly this revision.
    return QStringLiteral("VERSAO %1: a configuração foi gravada por %2 em %3 (revisão %1) depois de "
                          "ser lida por esta edição (%4); nada foi gravado")
        .arg(m_current.number)
        .arg(who, when, base);
}

qint64 RevisionRecorder::finish(const RevisionAuthor &author)
{
    // Must come after every add(), since it encodes m_after as it stands. m_stored lets
    // committed() know a revision was written.
    const qint64 number = m_latest + 1;
    m_history.add(m_key, number, author, QDateTime::currentMSecsSinceEpoch(),
                  RevisionSummary::between(*m_before, *m_after), m_after->encode());
    m_stored = number;
    return number;
}

void RevisionRecorder::committed()
{
    // Does nothing without a cache or before finish() ran.
    if (m_cache && m_stored > 0)
        m_cache->store(m_key, m_stored, m_after);
}

} // namespace menucfg::server
