#include "PacketWriter.h"

#include "SqlConnection.h"
#include "Utf8.h"

#include <QtEndian>
#include <array>
#include <bit>
#include <cstring>
#include <limits>

namespace menucfg::server {

namespace {

constexpr char Hex[] = "0123456789abcdef";
constexpr char Base64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view Replacement = "\xEF\xBF\xBD"; // U+FFFD

char *escape(char *p, unsigned char c)
{
    char shortForm = 0;
    switch (c) {
    case '"':
        shortForm = '"';
        break;
    case '\\':
        shortForm = '\\';
        break;
    case '\n':
        shortForm = 'n';
        break;
    case '\r':
        shortForm = 'r';
        break;
    case '\t':
        shortForm = 't';
        break;
    case '\b':
        shortForm = 'b';
        break;
    case '\f':
        shortForm = 'f';
        break;
    default:
        *p++ = '\\';
        *p++ = 'u';
        *p++ = '0';
        *p++ = '0';
        *p++ = Hex[c >> 4];
        *p++ = Hex[c & 0xF];
        return p;
    }
    *p++ = '\\';
    *p++ = shortForm;
    return p;
}

// Marks the bytes of eight (the first in the lowest bits) that are control characters, quotes, backslashes or
// parts of multi-byte sequences: the lowest mark is exact, those above it may not be.
quint64 careMarks(quint64 eight)
{
    constexpr quint64 Ones = ~quint64(0) / 255;
    constexpr quint64 Highs = Ones * 0x80;
    const auto zeros = [](quint64 x) { return (x - Ones) & ~x & Highs; };
    const quint64 below20 = (eight - Ones * 0x20) & ~eight & Highs;
    return below20 | zeros(eight ^ (Ones * '"')) | zeros(eight ^ (Ones * '\\')) | (eight & Highs);
}

} // namespace

PacketWriter::PacketWriter(const QList<TFieldDef> &fields, qsizetype expectedBytes)
{
    // The field list is written by the dataset's own writer; only the rows are written here.
    const QByteArray head = encodeDataPacketBytes(fields, {});
    m_out.resize(std::max(expectedBytes, head.size() + 64));
    m_used = head.size() - 2; // without the closing "]}"
    std::memcpy(m_out.data(), head.constData(), size_t(m_used));
}

char *PacketWriter::reserve(qsizetype bytes)
{
    if (m_used + bytes > m_out.size())
        m_out.resize(std::max(m_out.size() * 2, m_used + bytes));
    return m_out.data() + m_used;
}

qsizetype PacketWriter::beginRow()
{
    char *p = reserve(2);
    if (!m_firstRow)
        *p++ = ',', ++m_used;
    *p = '[';
    const qsizetype start = m_used++;
    m_firstRow = false;
    m_firstCell = true;
    return start;
}

void PacketWriter::endRow()
{
    *reserve(1) = ']';
    ++m_used;
}

char *PacketWriter::beginCell(qsizetype bytes)
{
    // One reservation per cell, for the separator and the cell's largest form.
    char *p = reserve(bytes + 1);
    if (!m_firstCell)
        *p++ = ',';
    m_firstCell = false;
    return p;
}

void PacketWriter::endCell(const char *end)
{
    m_used = end - m_out.constData();
}

void PacketWriter::null()
{
    char *p = beginCell(4);
    std::memcpy(p, "null", 4);
    endCell(p + 4);
}

void PacketWriter::integer(qint64 value)
{
    char digits[24];
    char *end = digits + sizeof digits;
    char *d = end;
    const bool negative = value < 0;
    quint64 magnitude = negative ? quint64(0) - quint64(value) : quint64(value);
    do {
        *--d = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative)
        *--d = '-';
    char *p = beginCell(end - d);
    std::memcpy(p, d, size_t(end - d));
    endCell(p + (end - d));
}

// Room for the quoted form of utf8: every byte written as \u00XX at worst.
static qsizetype quotedBytes(std::string_view utf8)
{
    return qsizetype(utf8.size()) * 6 + 2;
}

char *PacketWriter::quoted(char *p, std::string_view utf8)
{
    const auto *s = reinterpret_cast<const unsigned char *>(utf8.data());
    const auto *const end = s + utf8.size();
    while (s < end) {
        // Up to eight plain bytes at a time: most of a menu's texts need no escape. All eight are
        // copied (the room is there); only the plain ones count.
        if (end - s >= 8) {
            // The first byte in memory as the lowest: borrows run from earlier bytes to later ones.
            const quint64 marks = careMarks(qFromLittleEndian<quint64>(s));
            const int plain = marks == 0 ? 8 : std::countr_zero(marks) / 8;
            std::memcpy(p, s, 8);
            p += plain;
            s += plain;
            if (plain == 8)
                continue;
        }
        const unsigned char c = *s;
        if (c < 0x80) {
            if (c >= 0x20 && c != '"' && c != '\\')
                *p++ = char(c);
            else
                p = escape(p, c);
            ++s;
            continue;
        }
        const int length = utf8SequenceLength(s, end);
        if (length == 0) {
            // Bytes that are no UTF-8 (written into the file by some other program) still give
            // valid JSON.
            std::memcpy(p, Replacement.data(), Replacement.size());
            p += Replacement.size();
            ++s;
            continue;
        }
        std::memcpy(p, s, size_t(length));
        p += length;
        s += length;
    }
    return p;
}

void PacketWriter::text(std::string_view utf8)
{
    char *p = beginCell(quotedBytes(utf8));
    *p++ = '"';
    p = quoted(p, utf8);
    *p++ = '"';
    endCell(p);
}

void PacketWriter::ownCaption(std::string_view utf8)
{
    char *p = beginCell(quotedBytes(utf8) + 2);
    std::memcpy(p, "\"\xC2\xA4", 3); // '"' and U+00A4
    p = quoted(p + 3, utf8);
    *p++ = '"';
    endCell(p);
}

void PacketWriter::graphic(std::string_view bytes)
{
    // Two output characters per 12 bits: half the lookups of one per 6 bits.
    static const auto pairs = [] {
        std::array<char, 4096 * 2> table{};
        for (size_t i = 0; i < 4096; ++i) {
            table[2 * i] = Base64[i >> 6];
            table[2 * i + 1] = Base64[i & 0x3F];
        }
        return table;
    }();
    char *p = beginCell(qsizetype((bytes.size() + 2) / 3 * 4 + 2));
    *p++ = '"';
    const auto *s = reinterpret_cast<const unsigned char *>(bytes.data());
    size_t left = bytes.size();
    for (; left >= 3; left -= 3, s += 3) {
        const quint32 triple = (quint32(s[0]) << 16) | (quint32(s[1]) << 8) | s[2];
        std::memcpy(p, &pairs[2 * (triple >> 12)], 2);
        std::memcpy(p + 2, &pairs[2 * (triple & 0xFFF)], 2);
        p += 4;
    }
    if (left > 0) {
        const quint32 triple = (quint32(s[0]) << 16) | (left > 1 ? quint32(s[1]) << 8 : 0);
        *p++ = Base64[(triple >> 18) & 0x3F];
        *p++ = Base64[(triple >> 12) & 0x3F];
        *p++ = left > 1 ? Base64[(triple >> 6) & 0x3F] : '=';
        *p++ = '=';
    }
    *p++ = '"';
    endCell(p);
}

void PacketWriter::cell(const SqlCursor &cursor, int column, TFieldType type)
{
    if (cursor.isNull(column)) {
        null();
        return;
    }
    switch (type) {
    case TFieldType::String:
        text(cursor.text(column));
        return;
    case TFieldType::Integer: {
        const qint64 number = cursor.integer(column);
        if (number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<qint32>::max())
            throw DatabaseError(
                QStringLiteral("valor %1 armazenado não cabe num inteiro de 32 bits").arg(number));
        integer(number);
        return;
    }
    case TFieldType::Graphic:
        graphic(cursor.blob(column));
        return;
    }
}

void PacketWriter::rawRow(std::string_view rowJson)
{
    char *p = reserve(qsizetype(rowJson.size()) + 1);
    if (!m_firstRow)
        *p++ = ',', ++m_used;
    std::memcpy(p, rowJson.data(), rowJson.size());
    m_used += qsizetype(rowJson.size());
    m_firstRow = false;
}

QByteArray PacketWriter::finish()
{
    std::memcpy(reserve(2), "]}", 2);
    m_used += 2;
    m_out.truncate(m_used);
    // Kept in the answer cache: what the buffer holds beyond the answer would count for nothing.
    if (m_out.capacity() - m_used > m_used / 8)
        m_out.squeeze();
    return std::move(m_out);
}

} // namespace menucfg::server
