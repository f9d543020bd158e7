#pragma once

#include "RemoteResult.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>
#include <shared_mutex>

namespace menucfg::server {

// Encoded answers of the read methods, valid for one version of the stored data. Menus are read
// at every log-in and written rarely; a store changes the version and with it every answer, also
// when another server process shares the database.
class AnswerCache
{
public:
    explicit AnswerCache(qsizetype maxBytes = qsizetype(256) * 1024 * 1024);

    std::optional<RemoteResult> find(const QString &key, qint64 version) const;
    void store(const QString &key, qint64 version, const RemoteResult &answer);
    void clear();

private:
    mutable std::shared_mutex m_mutex;
    qint64 m_version = -1;
    QHash<QString, RemoteResult> m_answers;
    qsizetype m_bytes = 0;
    qsizetype m_maxBytes;
};

} // namespace menucfg::server
