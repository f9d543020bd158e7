/*
 * Turns SQL cursors of menu rows into the binary packets clients receive, all through
 * PacketWriter. DefaultScreens reads a system's default menu once: each distinct screen code
 * (column 2) and its caption (column 1) go into an open-addressing hash table. DefaultScreensCache
 * keeps one of these per language and system and hands it out only while the version matches.
 * configuredMenuPacket writes a configuration's stored rows, filling a missing caption from the
 * defaults. It then adds one "XXX_" mark row for each default screen the configuration lacks, plus
 * a VERSAO row when a revision is given, keeping all rows in code order.
 */
#include "storage/MenuPackets.h"

#include "MenuLayouts.h"
#include "storage/PacketWriter.h"

#include <algorithm>

namespace menucfg::server {

namespace {

// More systems than any site has; a bound all the same, since system codes come from clients.
constexpr qsizetype MaxCachedSystems = 512;

// Columns of the configuration rows as MenuRepository::configuration selects them.
enum StoredColumn
{
    // The enum values are cursor column indices, so their order must match the select in
    // MenuRepository::configuration.
    StoredCodigo,
    StoredCaption,
    StoredBpl,
    StoredTipoMenu,
    StoredAtalho,
    StoredNivel,
    StoredPosBotao,
    StoredGrupo,
    StoredImagem
};

constexpr std::string_view MarkPrefix = "XXX_";
constexpr std::string_view VersionCode = "VERSAO";

// NULL and empty text look the same to callers, so a row with a NULL screen code is treated as
// having none.
std::string_view textOrEmpty(const SqlCursor &rows, int column)
{
    return rows.isNull(column) ? std::string_view() : rows.text(column);
}

// Writes nine cells in the packet's field order: VERSAO, then the revision as decimal text in the
// caption column, four nulls, the integer 0 and two nulls.
void writeVersion(PacketWriter &out, qint64 revision)
{
    out.beginRow();
    out.text(VersionCode);
    out.text(std::to_string(revision));
    for (int i = 0; i < 4; ++i)
        out.null();
    out.integer(0);
    out.null();
    out.null();
    out.endRow();
}

// One mark row: the loader reads the screen code from the fifth character of the item code.
// The version row sorts among the marks and is written here too.
void writeMark(PacketWriter &out, std::string_view code, qint64 revision)
{
    if (code == VersionCode) {
        writeVersion(out, revision);
        return;
    }
    out.beginRow();
    out.text(code);
    out.null();
    // The screen code, meaning everything after the four-character prefix, goes in the third
    // (screen) column; every other column is null.
    out.text(code.substr(MarkPrefix.size()));
    for (int i = 0; i < 6; ++i)
        out.null();
    out.endRow();
}

// Holds offsets into the concatenated codes string rather than views, because codes.append may
// reallocate and would leave views dangling. begin and end bound the row's bytes in the writer.
struct StoredRow
{
    qsizetype begin;
    qsizetype end;
    size_t code; // offset in the codes text
    size_t codeLength;
};

} // namespace

// Any row at all clears empty, even one without a screen code. Rows with no screen code are
// skipped, and for a repeated screen the first row's caption wins.
DefaultScreens DefaultScreens::read(SqlCursor &rows)
{
    DefaultScreens result;
    while (rows.next()) {
        result.empty = false;
        const std::string_view bpl = textOrEmpty(rows, 2);
        if (bpl.empty() || result.find(bpl) != NotFound)
            continue;
        result.add(bpl, rows.isNull(1) ? std::nullopt : std::optional<std::string>(rows.text(1)));
    }
    return result;
}

// FNV-1a, with the high half folded into the low before masking. The table size is always a power
// of two (16, then doubled), so the mask works. Linear probing stops at an empty slot (0) or at
// the matching screen; slots hold index + 1.
size_t DefaultScreens::slotOf(std::string_view screen) const
{
    // FNV-1a: screen codes are a few bytes long.
    quint64 hash = 14695981039346656037ull;
    for (const char c : screen)
        hash = (hash ^ quint8(c)) * 1099511628211ull;
    const size_t mask = m_slots.size() - 1;
    size_t slot = size_t(hash ^ (hash >> 32)) & mask;
    while (m_slots[slot] != 0 && screens[m_slots[slot] - 1] != screen)
        slot = (slot + 1) & mask;
    return slot;
}

// The table is empty until the first add, and then there is nothing to probe.
size_t DefaultScreens::find(std::string_view screen) const
{
    if (m_slots.empty())
        return NotFound;
    const quint32 position = m_slots[slotOf(screen)];
    return position == 0 ? NotFound : position - 1;
}

// The caller must make sure the screen is not yet present, as read does with find. Example: with 8
// screens in 16 slots, the 9th makes 18 > 16, so the table grows to 32 and all 9 are placed again.
void DefaultScreens::add(std::string_view screen, std::optional<std::string> caption)
{
    screens.emplace_back(screen);
    captions.push_back(std::move(caption));
    // At most half full, so that a probe ends soon.
    if (screens.size() * 2 > m_slots.size()) {
        m_slots.assign(std::max<size_t>(16, m_slots.size() * 2), 0);
        for (size_t i = 0; i < screens.size(); ++i)
            m_slots[slotOf(screens[i])] = quint32(i + 1);
        return;
    }
    m_slots[slotOf(screen)] = quint32(screens.size());
}

std::shared_ptr<const DefaultScreens> DefaultScreensCache::find(const QString &language,
                                                                const QString &system, qint64 version) const
{
    std::lock_guard lock(m_mutex);
    // The unit separator keeps "ab"/"c" and "a"/"bc" as different keys. A stale version returns
    // null, and the caller rebuilds.
    const auto found = m_entries.constFind(language + u'\x1f' + system);
    return found == m_entries.cend() || found->version != version ? nullptr : found->screens;
}

void DefaultScreensCache::store(const QString &language, const QString &system,
                                std::shared_ptr<const DefaultScreens> screens, qint64 version)
{
    std::lock_guard lock(m_mutex);
    // Reaching the bound drops every entry instead of choosing one to evict; they are rebuilt on
    // demand.
    if (m_entries.size() >= MaxCachedSystems)
        m_entries.clear();
    m_entries.insert(language + u'\x1f' + system, Entry{version, std::move(screens)});
}

// Copies each column as its field declares it; *count, when asked for, receives the number of rows
// written.
static QByteArray packetOfRows(SqlCursor &rows, const QList<TFieldDef> &fields, qsizetype *count,
                               qsizetype expectedBytes)
{
    PacketWriter out(fields, expectedBytes);
    qsizetype written = 0;
    while (rows.next()) {
        out.beginRow();
        for (qsizetype c = 0; c < fields.size(); ++c)
            out.cell(rows, int(c), fields.at(c).type);
        out.endRow();
        ++written;
    }
    if (count)
        *count = written;
    return out.finish();
}

QByteArray packetOfRows(SqlCursor &rows, const QList<TFieldDef> &fields)
{
    return packetOfRows(rows, fields, nullptr, FirstPacketBytes);
}

QByteArray defaultMenuPacket(SqlCursor &rows, qsizetype *count, qsizetype expectedBytes)
{
    return packetOfRows(rows, menuDataSetFields(), count, expectedBytes);
}

// One pass writes each stored row, notes which default screens appear and whether the codes came
// in ascending order. The missing screens then become marks, with VERSAO among them when a
// revision is given. Either the marks are appended, or everything is merged by code into a second
// writer.
QByteArray configuredMenuPacket(SqlCursor &rows, const DefaultScreens &defaults, qsizetype expectedBytes,
                                std::optional<qint64> revision, qsizetype *storedRows)
{
    PacketWriter out(menuDataSetFields(), expectedBytes);
    std::vector<char> present(defaults.screens.size(), 0);
    std::vector<StoredRow> stored;
    std::string codes;
    bool ordered = true;
    while (rows.next()) {
        const std::string_view code = rows.text(StoredCodigo);
        if (!stored.empty() &&
            code < std::string_view(codes).substr(stored.back().code, stored.back().codeLength))
            ordered = false;
        const std::string_view bpl = textOrEmpty(rows, StoredBpl);
        const size_t screen = bpl.empty() ? DefaultScreens::NotFound : defaults.find(bpl);
        if (screen != DefaultScreens::NotFound)
            present[screen] = 1;

        // beginRow returns the row's start offset, which is kept so the merge below can copy the
        // finished bytes.
        StoredRow row{out.beginRow(), 0, codes.size(), code.size()};
        codes.append(code);
        out.text(code);
        // Caption precedence: the configuration's own caption, then the default screen's caption,
        // then NULL.
        if (!rows.isNull(StoredCaption))
            out.ownCaption(rows.text(StoredCaption));
        else if (screen != DefaultScreens::NotFound && defaults.captions[screen])
            out.text(*defaults.captions[screen]);
        else
            out.null();
        // Cells follow the packet's field order, not the StoredColumn order: level comes after
        // group, and button position comes last.
        out.cell(rows, StoredBpl, TFieldType::String);
        out.cell(rows, StoredTipoMenu, TFieldType::Integer);
        out.cell(rows, StoredAtalho, TFieldType::Integer);
        out.cell(rows, StoredGrupo, TFieldType::Integer);
        out.cell(rows, StoredNivel, TFieldType::Integer);
        out.cell(rows, StoredImagem, TFieldType::Graphic);
        out.cell(rows, StoredPosBotao, TFieldType::Integer);
        out.endRow();
        row.end = out.position();
        stored.push_back(row);
    }
    if (storedRows)
        *storedRows = qsizetype(stored.size());
    // An empty configuration yields a packet with no rows at all, neither marks nor a version row.
    if (stored.empty())
        return out.finish();

    std::vector<std::string> marks;
    for (size_t i = 0; i < defaults.screens.size(); ++i) {
        if (!present[i])
            marks.push_back(std::string(MarkPrefix) + defaults.screens[i]);
    }
    if (revision)
        marks.emplace_back(VersionCode);
    std::sort(marks.begin(), marks.end());

    // Usually every mark sorts after the last item: the rows written stay where they are.
    const std::string_view lastCode =
        std::string_view(codes).substr(stored.back().code, stored.back().codeLength);
    // Fast path: if the codes were ascending and the smallest mark is not before the last code,
    // appending the marks keeps the order and nothing is rewritten.
    if (ordered && (marks.empty() || std::string_view(marks.front()) >= lastCode)) {
        for (const std::string &mark : marks)
            writeMark(out, mark, revision.value_or(0));
        return out.finish();
    }

    // Otherwise items and marks are merged by code (items first among equal codes).
    struct Place
    {
        std::string_view code;
        // Example: mark 0 is stored as -1 and mark 1 as -2, so marks never clash with item index
        // 0.
        qsizetype item; // index in stored, or -1 - index in marks
    };
    std::vector<Place> places;
    places.reserve(stored.size() + marks.size());
    for (size_t i = 0; i < stored.size(); ++i)
        places.push_back(
            {std::string_view(codes).substr(stored[i].code, stored[i].codeLength), qsizetype(i)});
    for (size_t i = 0; i < marks.size(); ++i)
        places.push_back({marks[i], -1 - qsizetype(i)});
    // Items are pushed before marks, and the sort is stable, so among equal codes items come first
    // and keep their stored order.
    std::stable_sort(places.begin(), places.end(),
                     [](const Place &a, const Place &b) { return a.code < b.code; });
    // The capacity is a guess of 64 bytes per mark on top of the rows already written.
    PacketWriter merged(menuDataSetFields(), out.position() + qsizetype(marks.size()) * 64);
    for (const Place &place : places) {
        if (place.item >= 0)
            merged.rawRow(out.written(stored[size_t(place.item)].begin, stored[size_t(place.item)].end));
        else
            writeMark(merged, marks[size_t(-1 - place.item)], revision.value_or(0));
    }
    return merged.finish();
}

} // namespace menucfg::server
