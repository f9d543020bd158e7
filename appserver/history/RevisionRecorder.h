#pragma once

#include "history/HistoryRepository.h"

#include <optional>

namespace menucfg::server {

class MenuRepository;
struct ConfigLayout;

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

    // Call after the owner's row is locked and before the old rows are deleted.
    RevisionRecorder(MenuRepository &repo, const ConfigurationKey &key);

    // The refusal of a version row, if the stored revision is newer than the one it names.
    std::optional<QString> checkVersion(const TRow &row) const;
    bool sawVersion() const { return m_sawVersion; }
    void add(const TRow &row) { m_after.addConfigurationRow(row); }

    // Writes the new revision; answers its number.
    qint64 finish(const RevisionAuthor &author);

private:
    QString refusal(qint64 claimed) const;

    HistoryRepository m_history;
    ConfigurationKey m_key;
    RevisionInfo m_current; // as clients read it: 0 for a configuration older than its history
    qint64 m_latest = 0;    // the newest revision kept
    RevisionContent m_before;
    RevisionContent m_after;
    mutable bool m_sawVersion = false;
};

} // namespace menucfg::server
