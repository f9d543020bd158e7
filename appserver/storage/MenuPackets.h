#pragma once

#include "TDataPacket.h"
#include "storage/SqlConnection.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace menucfg::server {

struct DataChanges;

// What a configured menu needs of its system's default menu: the screens in the order of their
// first item, and the caption of that first item (null when it has none).
struct DefaultScreens
{
    bool empty = true; // the system has no default menu in that language
    std::vector<std::string> screens;
    std::vector<std::optional<std::string>> captions; // parallel to screens
    std::unordered_map<std::string, size_t, SqlTextHash, std::equal_to<>> index;

    // Rows of item code, caption and screen code, ordered by item code.
    static DefaultScreens read(SqlCursor &rows);
};

// The default screens of the systems, by language and system, kept while the counter of the
// stored data says they still hold. Default menus change only when the demo data is loaded.
class DefaultScreensCache
{
public:
    std::shared_ptr<const DefaultScreens> find(const QString &language, const QString &system) const;
    // version: the counter read in the same snapshot as the rows; knownVersion: the counter that
    // the answer cache last read. Nothing older than what is known is kept.
    void store(const QString &language, const QString &system, std::shared_ptr<const DefaultScreens> screens,
               qint64 version, qint64 knownVersion);
    void apply(const DataChanges &changes);

private:
    struct Entry
    {
        QString system;
        std::shared_ptr<const DefaultScreens> screens;
    };
    mutable std::mutex m_mutex;
    QHash<QString, Entry> m_entries; // by language and system
};

// The buffer of a packet is reserved once for this many bytes (the size of the last answer of
// its kind is a good guess) and grows only when the guess was short.
inline constexpr qsizetype FirstPacketBytes = 64 * 1024;

// Rows of a default menu (the menu dataset columns) written as a data packet; the number of rows
// in *count.
QByteArray defaultMenuPacket(SqlCursor &rows, qsizetype *count, qsizetype expectedBytes = FirstPacketBytes);

// Rows of a stored configuration (item code, caption, screen code, kind, shortcut, level,
// toolbar position, group, image; ordered by item code) in the menu dataset form: own captions
// behind the own-caption marker, missing captions from the default screen, and one "XXX_" mark
// per default screen that the configuration lacks, all in item code order. Empty rows give an
// empty packet. With a revision, a version row: item code "VERSAO", caption the revision's
// number in decimal, level 0, every other column null.
QByteArray configuredMenuPacket(SqlCursor &rows, const DefaultScreens &defaults,
                                qsizetype expectedBytes = FirstPacketBytes,
                                std::optional<qint64> revision = std::nullopt);

// Any rows, their columns in the order and types of the fields.
QByteArray packetOfRows(SqlCursor &rows, const QList<TFieldDef> &fields);

} // namespace menucfg::server
