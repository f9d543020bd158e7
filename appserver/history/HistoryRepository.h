#pragma once

#include "MenuLayouts.h"
#include "history/RevisionContent.h"
#include "history/RevisionSummary.h"
#include "storage/SqlConnection.h"

#include <QString>
#include <optional>

namespace menucfg::server {

// One configuration: an operator's or a group's menu of one system.
struct ConfigurationKey
{
    OwnerKind kind;
    QString owner;
    QString system;
};

// Who stored a revision and from where; empty for a store that no session made (a trusted
// client, an open server).
struct RevisionAuthor
{
    QString operatorCode;
    QString address;
};

struct RevisionInfo
{
    qint64 number = 0; // 0: no revision kept (the configuration predates its history, or is new)
    QString author;
    QString authorName;
    qint64 whenMs = 0; // milliseconds since the epoch, UTC
};

// Filters of the audit log; an empty text filters nothing.
struct AuditFilter
{
    QString author;
    QString operatorCode; // configurations of this operator
    QString group;        // configurations of this group (either, when both are given)
    QString system;
    std::optional<qint64> fromMs;
    std::optional<qint64> untilMs; // exclusive
    qint64 limit = 5000;
};

// The revisions of every configuration: one row of who, when, where and what changed, and the
// content beside it. Written in the transaction of the store itself.
class HistoryRepository
{
public:
    explicit HistoryRepository(SqlConnection &db) : m_db(db) {}

    static QStringList schema();

    RevisionInfo current(const ConfigurationKey &key);
    std::optional<QByteArray> content(const ConfigurationKey &key, qint64 number);
    void add(const ConfigurationKey &key, qint64 number, const RevisionAuthor &author, qint64 whenMs,
             const RevisionSummary &summary, const QByteArray &content);

    // Number, author, author's name, when (ISO text, UTC), address and the summary's counts,
    // newest first.
    std::unique_ptr<SqlCursor> list(const ConfigurationKey &key);
    // Kind, owner, system and the columns of list(), newest first.
    std::unique_ptr<SqlCursor> audit(const AuditFilter &filter);

    // Drops the revisions beyond the newest `keep` of each configuration, or those older than
    // the time given; the newest revision of a configuration always stays. Answers how many.
    qint64 pruneKeeping(qint64 keep);
    qint64 pruneOlderThan(qint64 whenMs);

    // Light leases of the editors that have a configuration open: each editor renews its own
    // (edition: the editor's own identifier) until a time; one not renewed is gone by then.
    void renewLease(const ConfigurationKey &key, const QString &edition, const RevisionAuthor &holder,
                    qint64 untilMs, qint64 nowMs);
    void releaseLease(const ConfigurationKey &key, const QString &edition);
    // The other editors holding a live lease on the configuration: operator, his name, address.
    std::unique_ptr<SqlCursor> otherLeases(const ConfigurationKey &key, const QString &edition, qint64 nowMs);

private:
    qint64 dropOrphanContent();

    SqlConnection &m_db;
};

QString kindCode(OwnerKind kind);

} // namespace menucfg::server
