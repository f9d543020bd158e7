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
#include <vector>

namespace menucfg::server {

// What a configured menu needs of its system's default menu: the screens in the order of their
// first item, and the caption of that first item (null when it has none).
struct DefaultScreens
{
    static constexpr size_t NotFound = size_t(-1);

    bool empty = true; // the system has no default menu in that language
    std::vector<std::string> screens;
    std::vector<std::optional<std::string>> captions; // parallel to screens

    // The position of a screen in screens; NotFound when the menu has no such screen.
    size_t find(std::string_view screen) const;

    // Rows of item code, caption and screen code, ordered by item code.
    static DefaultScreens read(SqlCursor &rows);

private:
    void add(std::string_view screen, std::optional<std::string> caption);
    size_t slotOf(std::string_view screen) const;

    // Looked up once per row of every configured menu: an open-addressing table of positions in
    // screens (plus one; 0 is a free slot), in one block instead of a node per screen.
    std::vector<quint32> m_slots;
};

// The default screens of the systems, by language and system, each with the version of its
// system's default menu that it was read at: a reader asks with the version it reads in its own
// snapshot and gets nothing when the menu has changed since, whichever server changed it.
class DefaultScreensCache
{
public:
    std::shared_ptr<const DefaultScreens> find(const QString &language, const QString &system,
                                               qint64 version) const;
    void store(const QString &language, const QString &system, std::shared_ptr<const DefaultScreens> screens,
               qint64 version);

private:
    struct Entry
    {
        qint64 version = -1;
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
// number in decimal, level 0, every other column null. *storedRows: the number of rows read.
QByteArray configuredMenuPacket(SqlCursor &rows, const DefaultScreens &defaults,
                                qsizetype expectedBytes = FirstPacketBytes,
                                std::optional<qint64> revision = std::nullopt,
                                qsizetype *storedRows = nullptr);

// Any rows, their columns in the order and types of the fields.
QByteArray packetOfRows(SqlCursor &rows, const QList<TFieldDef> &fields);

} // namespace menucfg::server
