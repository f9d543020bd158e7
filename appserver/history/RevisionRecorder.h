#pragma once

#include "history/HistoryRepository.h"

#include <QHash>
#include <memory>
#include <mutex>
#include <optional>

namespace menucfg::server {

class MenuRepository;
struct ConfigLayout;

// The newest revision's content of the configurations stored last, so that the next store of
// one of them compares with it without reading and decoding it again. A revision's content never
// changes: an entry holds as long as its number is the configuration's newest.
class RevisionCache
{
public:
    std::shared_ptr<const RevisionContent> find(const ConfigurationKey &key, qint64 number) const;
    void store(const ConfigurationKey &key, qint64 number, std::shared_ptr<const RevisionContent> content);

private:
    static constexpr qsizetype MaxEntries = 32;
    struct Entry
    {
        qint64 number;
        std::shared_ptr<const RevisionContent> content;
    };
    mutable std::mutex m_mutex;
    QHash<QString, Entry> m_entries;
};

// The history's part of one store, inside the store's transaction: what the configuration was,
// the check of the version row that the client sent back, and the new revision with its summary.
//
// The version row: item code "VERSAO", caption the number of the revision that the client read
// ("0" for a configuration kept before its history began), every other column but the owner and
// the system null. Without the row the store goes through unchecked. With an empty caption the
// client says it read the configuration without rows: the store is refused when rows came since.
class RevisionRecorder
{
public:
    static inline const QString VersionCode = QStringLiteral("VERSAO");

    // Call after the owner's row is locked and before the old rows are deleted. cache may be null.
    RevisionRecorder(MenuRepository &repo, const ConfigurationKey &key, RevisionCache *cache = nullptr);

    // The refusal of a version row, if the stored revision is newer than the one it names.
    std::optional<QString> checkVersion(const TRow &row);
    bool sawVersion() const { return m_sawVersion; }
    void add(const TRow &row) { m_after->addConfigurationRow(row); }

    // Writes the new revision; answers its number.
    qint64 finish(const RevisionAuthor &author);
    // Once the store's transaction committed: the next store of the configuration starts here.
    void committed();

private:
    QString refusal(qint64 claimed) const;

    HistoryRepository m_history;
    ConfigurationKey m_key;
    RevisionInfo m_current; // as clients read it: 0 for a configuration older than its history
    qint64 m_latest = 0;    // the newest revision kept
    qint64 m_stored = 0;    // the revision that finish() wrote
    RevisionCache *m_cache;
    std::shared_ptr<const RevisionContent> m_before;
    std::shared_ptr<RevisionContent> m_after = std::make_shared<RevisionContent>();
    bool m_sawVersion = false;
};

} // namespace menucfg::server
