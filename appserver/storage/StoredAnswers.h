#pragma once

#include "history/HistoryRepository.h"
#include "storage/SqlConnection.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace menucfg::server {

// The encoded answer of each configured menu kept in the database, so that a server with no
// answer of its own in memory reads one row instead of every row of the configuration. An answer
// carries the stamp of the data it was built from (the change counter of the last change of its
// configuration, of its system's default menus or of all data); it is read only while that stamp
// is still the current one, so that no store, load or restore, by this server or another, can
// leave a stale answer readable. Answers are written after the read that built them, never in the
// way of a store.
class StoredAnswers
{
public:
    // Raised whenever the server writes an answer differently: answers of another form are then
    // built afresh.
    static constexpr qint64 Format = 1;

    explicit StoredAnswers(SqlConnection &db);

    static QStringList schema(bool postgres);

    // key.system is the system code as asked, with its language prefix.
    std::optional<QByteArray> find(const ConfigurationKey &key, qint64 stamp);
    // Keeps the answer unless one of a later stamp is there already.
    void save(const ConfigurationKey &key, qint64 stamp, const QByteArray &answer);
    // Drops the answers of a configuration under each of the system codes (as asked).
    void forget(OwnerKind kind, const QString &owner, const QStringList &systems);

private:
    SqlConnection &m_db;
};

} // namespace menucfg::server
