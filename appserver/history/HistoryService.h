#pragma once

#include "RemoteResult.h"
#include "history/HistoryRepository.h"

#include <QString>

namespace menucfg::server {

class ThreadConnections;

// The remote methods of the history: the revisions of one configuration, one revision as a menu
// dataset, and the audit log of every store. Read-only; the revisions are written by the store.
class HistoryService
{
public:
    explicit HistoryService(ThreadConnections &connections) : m_connections(connections) {}

    // Newest first: NRREVISAO, CDAUTOR, NMAUTOR, DTREVISAO (ISO 8601, UTC), DSENDERECO, NRITENS and
    // the summary's counts NRINCLUIDOS, NREXCLUIDOS, NRMOVIDOS, NRALTERADOS, NRHABILITADOS,
    // NRDESABILITADOS, NRBARRA. No rows when nothing was kept.
    RemoteResult revisions(const QString &kind, const QString &code, const QString &system);

    // The configuration as that revision stored it, in the menu dataset form of a configured
    // menu (marks of the default screens it lacks, default captions), without a version row:
    // loading it is a change to be stored as a new revision.
    RemoteResult revision(const QString &kind, const QString &code, const QString &system,
                          const QString &number);

    // Every store of the period (ISO dates or date-times; a date alone is a whole day, UTC; empty:
    // unbounded), of the author, of the operator's or group's configurations and of the system
    // given (empty: any); newest first, at most 5000 rows. Columns TPCONFIG, CDDONO, CDSISTEMA
    // and those of revisions().
    RemoteResult audit(const QString &author, const QString &operatorCode, const QString &group,
                       const QString &system, const QString &from, const QString &until);

    // Renews the caller's light lease on a configuration (edition: the editor's own identifier),
    // good for LeaseSeconds, and answers the others that hold one: CDOPERADOR, NMOPERADOR,
    // DSENDERECO. An editor renews well within that time; one that crashed is gone after it.
    static constexpr int LeaseSeconds = 45;
    RemoteResult renewLease(const QString &kind, const QString &code, const QString &system,
                            const QString &edition, const RevisionAuthor &holder);
    RemoteResult releaseLease(const QString &kind, const QString &code, const QString &system,
                              const QString &edition);

    // The command-line pruning; answers how many revisions went, -1 with *error on failure.
    static qint64 prune(ThreadConnections &connections, std::optional<qint64> keep,
                        std::optional<qint64> olderThanDays, QString *error);

private:
    ThreadConnections &m_connections;
};

} // namespace menucfg::server
