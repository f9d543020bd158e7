/*
 * Builds and parses the byte form of one revision's rows. The layout is a header of four marker
 * bytes and a little-endian row count, then one tag byte per cell followed by a zigzag varint, a
 * length-prefixed run of bytes, or an offset and length pointing back at an earlier run. Rows come
 * from a SQL cursor through read() or from configuration packet rows through
 * addConfigurationRow(). Each add* call appends to m_plain and records in its Cell where the bytes
 * lie, so bytes() views them without copying. encode() patches the row count that the constructor
 * left at zero, and decode() walks the same layout, checking every bound.
 */
#include "history/RevisionContent.h"

#include "MenuLayouts.h"

#include <QStringEncoder>
#include <QtEndian>
#include <cstring>

namespace menucfg::server {

namespace {

// Not compressed: the store waits for it, and a zlib pass costs a store of 2,000 items about a
// tenth of its time. Images are kept once and numbers in a byte or two instead.
constexpr char Magic[4] = {'M', 'R', 'V', '3'};
// Eight bytes: the four marker bytes and a 32-bit row count. decode() rejects anything shorter.
constexpr size_t HeaderBytes = sizeof Magic + sizeof(quint32); // magic, number of rows

enum Tag : char
{
    TagNull = 0,
    TagNumber = 1,
    TagBytes = 2,
    // decode() accepts the reference only when the whole range lies before the reference itself.
    TagSame = 3 // the bytes of an earlier cell: its offset and length
};

// Writes sizeof(T) bytes, low byte first, whatever the host's byte order.
template <typename T> void put(std::string &out, T value)
{
    const T little = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&little), sizeof little);
}

// Kinds, levels, shortcuts and positions are small: a number takes one byte or two.
void putNumber(std::string &out, qint64 value)
{
    // Zigzag keeps small negatives small (0→0, -1→1, 1→2, -2→3), then 7 bits go out per byte,
    // lowest first, with the high bit meaning more follows: 300 becomes 600, written as 0xD8 0x04.
    quint64 zigzag = (quint64(value) << 1) ^ quint64(value >> 63);
    while (zigzag >= 0x80) {
        out.push_back(char(zigzag | 0x80));
        zigzag >>= 7;
    }
    out.push_back(char(zigzag));
}

// Every malformed-input path ends here; being noreturn lets callers skip a return after it.
[[noreturn]] void damaged()
{
    throw DatabaseError(QStringLiteral("conteúdo de revisão danificado no banco de dados"));
}

template <typename T> T take(const std::string &bytes, size_t &at)
{
    // Written as a subtraction so it cannot overflow; it relies on at never passing the size,
    // which every caller keeps. memcpy is used because at has no alignment.
    if (bytes.size() - at < sizeof(T))
        damaged();
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof(T));
    at += sizeof(T);
    return qFromLittleEndian(value);
}

qint64 takeNumber(const std::string &bytes, size_t &at)
{
    quint64 zigzag = 0;
    // At most ten bytes (shifts 0 to 63). Longer runs of continuation bytes count as damage. The
    // return undoes zigzag: 3 gives 1 ^ -1 = -2.
    for (int shift = 0; shift < 64; shift += 7) {
        if (at >= bytes.size())
            damaged();
        const auto byte = quint8(bytes[at++]);
        zigzag |= quint64(byte & 0x7f) << shift;
        if (!(byte & 0x80))
            return qint64(zigzag >> 1) ^ -qint64(zigzag & 1);
    }
    damaged();
}

// These columns are read with integer() and kept as varints; every other column is kept as bytes.
bool isNumberColumn(int column)
{
    return column == RevisionContent::TipoMenu || column == RevisionContent::Atalho ||
           column == RevisionContent::Nivel || column == RevisionContent::PosBotao ||
           column == RevisionContent::Grupo;
}

// Holds a reference, so the content must outlive the cursor. m_at starts at -1 so that the first
// next() lands on row 0.
class ContentCursor final : public SqlCursor
{
public:
    explicit ContentCursor(const RevisionContent &content) : m_content(content) {}
    bool next() override { return ++m_at < qsizetype(m_content.rows().size()); }
    bool isNull(int column) const override { return cell(column).null; }
    std::string_view text(int column) const override { return m_content.bytes(cell(column)); }
    qint64 integer(int column) const override { return cell(column).number; }
    std::string_view blob(int column) const override { return m_content.bytes(cell(column)); }

private:
    const RevisionContent::Cell &cell(int column) const
    {
        return m_content.rows()[size_t(m_at)][size_t(column)];
    }
    const RevisionContent &m_content;
    qsizetype m_at = -1;
};

// The configuration layout's column behind each column of a revision.
constexpr int FromLayout[RevisionContent::ColumnCount] = {
    CfgCodigo, CfgCaption, CfgBpl, CfgTipoMenu, CfgAtalho, CfgNivel, CfgPosBotao, CfgGrupo, CfgImagem};

} // namespace

RevisionContent::RevisionContent()
{
    // The reservation only saves reallocations. The zero count is a placeholder that encode()
    // overwrites.
    m_plain.reserve(64 * 1024);
    m_plain.append(Magic, sizeof Magic);
    put<quint32>(m_plain, 0);
}

void RevisionContent::addNull(Cell &cell)
{
    // A fresh Cell keeps offset and length at zero, so bytes() of a null cell is an empty view.
    cell.null = true;
    m_plain.push_back(TagNull);
}

void RevisionContent::addNumber(Cell &cell, qint64 number)
{
    cell.null = false;
    cell.number = number;
    m_plain.push_back(TagNumber);
    putNumber(m_plain, number);
}

void RevisionContent::addBytes(Cell &cell, std::string_view value, bool image)
{
    cell.null = false;
    // Only images are looked up. A hash match is confirmed by comparing the bytes, since different
    // images can share a hash. A hit copies the earlier cell, so both cells view the same bytes
    // and only a reference is written.
    const size_t hash = image ? std::hash<std::string_view>{}(value) : 0;
    if (image) {
        const auto [first, last] = m_images.equal_range(hash);
        for (auto same = first; same != last; ++same) {
            if (bytes(same->second) != value)
                continue;
            cell = same->second;
            m_plain.push_back(TagSame);
            put<quint32>(m_plain, cell.offset);
            put<quint32>(m_plain, cell.length);
            return;
        }
    }
    m_plain.push_back(TagBytes);
    put<quint32>(m_plain, quint32(value.size()));
    // The offset points past the length prefix, straight at the value's bytes.
    cell.offset = quint32(m_plain.size());
    cell.length = quint32(value.size());
    m_plain.append(value);
    if (image)
        m_images.emplace(hash, cell);
}

void RevisionContent::addText(Cell &cell, QStringView text)
{
    // Written as UTF-8 straight into the content: no text of its own per cell.
    cell.null = false;
    m_plain.push_back(TagBytes);
    const size_t lengthAt = m_plain.size();
    put<quint32>(m_plain, 0);
    cell.offset = quint32(m_plain.size());
    // Three bytes per UTF-16 unit is the most UTF-8 can need, so the encoder cannot overrun. The
    // content is then cut to the real length and the zero prefix patched: "Menu" reserves 12 bytes
    // and keeps 4.
    m_plain.resize(cell.offset + size_t(text.size()) * 3);
    QStringEncoder utf8(QStringEncoder::Utf8);
    char *end = utf8.appendToBuffer(m_plain.data() + cell.offset, text);
    cell.length = quint32(end - (m_plain.data() + cell.offset));
    m_plain.resize(cell.offset + cell.length);
    const quint32 little = qToLittleEndian(cell.length);
    std::memcpy(m_plain.data() + lengthAt, &little, sizeof little);
}

RevisionContent RevisionContent::read(SqlCursor &rows)
{
    RevisionContent content;
    while (rows.next()) {
        Row &row = content.m_rows.emplace_back();
        for (int c = 0; c < ColumnCount; ++c) {
            // Null is checked first for every column. The image column is read as a blob and the
            // other byte columns as text.
            if (rows.isNull(c))
                content.addNull(row[size_t(c)]);
            else if (isNumberColumn(c))
                content.addNumber(row[size_t(c)], rows.integer(c));
            else
                content.addBytes(row[size_t(c)], c == Imagem ? rows.blob(c) : rows.text(c), c == Imagem);
        }
    }
    return content;
}

void RevisionContent::addConfigurationRow(const TRow &source)
{
    Row &row = m_rows.emplace_back();
    for (int c = 0; c < ColumnCount; ++c) {
        // FromLayout picks the packet column. The variant's alternative, not the column, decides
        // the encoding, except that only the image column is deduplicated; any other alternative
        // becomes null.
        const TCell &value = source[size_t(FromLayout[c])];
        Cell &cell = row[size_t(c)];
        if (const auto *text = std::get_if<QString>(&value)) {
            addText(cell, *text);
        } else if (const auto *number = std::get_if<qint32>(&value)) {
            addNumber(cell, *number);
        } else if (const auto *blob = std::get_if<QByteArray>(&value)) {
            addBytes(cell, {blob->constData(), size_t(blob->size())}, c == Imagem);
        } else {
            addNull(cell);
        }
    }
}

QByteArray RevisionContent::encode() const
{
    // Works on a copy because the method is const, so m_plain itself keeps the zero count.
    QByteArray plain(m_plain.data(), qsizetype(m_plain.size()));
    const quint32 count = qToLittleEndian(quint32(m_rows.size()));
    std::memcpy(plain.data() + sizeof Magic, &count, sizeof count);
    return plain;
}

RevisionContent RevisionContent::decode(const QByteArray &stored)
{
    RevisionContent content;
    // The decoded content keeps the stored bytes as its own m_plain, so cell offsets index them
    // directly.
    content.m_plain.assign(stored.constData(), size_t(stored.size()));
    const std::string &plain = content.m_plain;
    if (plain.size() < HeaderBytes || std::memcmp(plain.data(), Magic, sizeof Magic) != 0)
        damaged();
    size_t at = sizeof Magic;
    const quint32 count = take<quint32>(plain, at);
    // The cap stops a damaged count from forcing a huge allocation, since every row takes at least
    // nine tag bytes.
    content.m_rows.reserve(std::min<size_t>(count, plain.size()));
    for (quint32 r = 0; r < count; ++r) {
        Row &row = content.m_rows.emplace_back();
        for (Cell &cell : row) {
            const auto tag = char(take<quint8>(plain, at));
            cell.null = tag == TagNull;
            if (tag == TagNumber) {
                cell.number = takeNumber(plain, at);
            } else if (tag == TagBytes) {
                cell.length = take<quint32>(plain, at);
                cell.offset = quint32(at);
                if (plain.size() - at < cell.length)
                    damaged();
                at += cell.length;
            } else if (tag == TagSame) {
                cell.offset = take<quint32>(plain, at);
                cell.length = take<quint32>(plain, at);
                // Both checks avoid overflow: the range must end at or before the current
                // position.
                if (cell.offset > at || cell.length > at - cell.offset)
                    damaged();
            } else if (tag != TagNull) {
                damaged();
            }
        }
    }
    // Trailing bytes after the last row are also damage.
    if (at != plain.size())
        damaged();
    return content;
}

std::unique_ptr<SqlCursor> RevisionContent::cursor() const
{
    return std::make_unique<ContentCursor>(*this);
}

} // namespace menucfg::server
