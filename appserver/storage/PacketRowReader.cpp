/*
 * Reads a data packet's JSON in two stages. The constructor makes one full syntax pass with
 * skipValue, noting where the values of "fields" and "rows" lie. It decodes the small field list
 * through QJsonDocument and then narrows m_p and m_end to the rows list. Each call to next parses
 * one row's cells into m_cells with readCell and hands them to decodeRowCells with the row's
 * index. Every fault ends in malformed or refusePacket, which do not return, so a packet with
 * broken syntax is refused before any row is read.
 */
#include "storage/PacketRowReader.h"

#include "TJsonScanner.h"
#include "TPacketDecoding.h"
#include "storage/Utf8.h"

#include <QJsonDocument>
#include <charconv>
#include <cstring>

namespace menucfg::server {

namespace {

// Bounds the recursion of skipValue, so a deeply nested value is refused with a message instead of
// using up the stack.
constexpr int MaxDepth = 512;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Encodes one code point as UTF-8. For example, U+00E9 takes the two-byte branch: 0xE9 >> 6 is 3,
// giving 0xC3, and 0xE9 & 0x3F is 0x29, giving 0xA9. readEscape passes no surrogates, so each
// value here has a valid UTF-8 form.
void appendUtf8(std::string &out, char32_t u)
{
    if (u < 0x80) {
        out += char(u);
    } else if (u < 0x800) {
        out += char(0xC0 | (u >> 6));
        out += char(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += char(0xE0 | (u >> 12));
        out += char(0x80 | ((u >> 6) & 0x3F));
        out += char(0x80 | (u & 0x3F));
    } else {
        out += char(0xF0 | (u >> 18));
        out += char(0x80 | ((u >> 12) & 0x3F));
        out += char(0x80 | ((u >> 6) & 0x3F));
        out += char(0x80 | (u & 0x3F));
    }
}

} // namespace

PacketRowReader::PacketRowReader(QByteArrayView json)
    : m_start(json.data()), m_p(json.data()), m_end(json.data() + json.size())
{
    // First pass over the whole packet: its syntax, and where its two lists are.
    Range fields, rows;
    ws();
    expect('{');
    ws();
    if (peek() != '}') {
        std::string key;
        while (true) {
            ws();
            readString(&key);
            ws();
            expect(':');
            ws();
            // Every value is checked whole, even under keys that are ignored. Only the ranges of
            // the two lists are kept.
            const Range value = skipValue(0);
            if (key == "fields" || key == "rows") {
                Range &range = key == "fields" ? fields : rows;
                // A non-null begin means this key has already been seen.
                if (range.begin)
                    refusePacket(QStringLiteral("chave \"%1\" repetida").arg(QString::fromStdString(key)));
                range = value;
            }
            ws();
            if (peek() != ',')
                break;
            ++m_p;
        }
    }
    expect('}');
    ws();
    if (m_p != m_end)
        malformed("texto depois do pacote");
    // The value is already known to be well-formed; here it must also be a list and not a scalar
    // or an object.
    if (!fields.begin || *fields.begin != '[')
        refusePacket(QStringLiteral("falta a lista \"fields\""));
    if (!rows.begin || *rows.begin != '[')
        refusePacket(QStringLiteral("falta a lista \"rows\""));

    // The field list is small: the plain reader does.
    m_fields = decodeFieldDefs(
        QJsonDocument::fromJson(QByteArray::fromRawData(fields.begin, fields.end - fields.begin)).array());

    // The second stage starts just inside the rows list. m_end becomes one past the list's closing
    // ']', which next expects after the last row.
    m_p = rows.begin + 1;
    m_end = rows.end;
    ws();
    // An empty rows list leaves nothing for next, which then returns false at once.
    if (peek() == ']')
        m_done = true;
}

void PacketRowReader::malformed(const char *what) const
{
    refusePacket(
        QStringLiteral("JSON malformado na posição %1 (%2)").arg(m_p - m_start).arg(QLatin1String(what)));
}

void PacketRowReader::ws()
{
    while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
        ++m_p;
}

void PacketRowReader::expect(char c)
{
    // peek gives '\0' at the end of input, so the bound is checked as well.
    if (peek() != c || m_p >= m_end)
        malformed(c == '"' ? "esperado um texto" : "caractere inesperado");
    ++m_p;
}

void PacketRowReader::literal(const char *word)
{
    const size_t length = std::strlen(word);
    // The length is checked before memcmp, so the comparison never reads past m_end.
    if (size_t(m_end - m_p) < length || std::memcmp(m_p, word, length) != 0)
        malformed("valor desconhecido");
    m_p += length;
}

PacketRowReader::Range PacketRowReader::skipValue(int depth)
{
    if (depth > MaxDepth)
        malformed("aninhamento profundo demais");
    const char *begin = m_p;
    const char c = peek();
    if (c == '{' || c == '[') {
        const char close = c == '{' ? '}' : ']';
        ++m_p;
        ws();
        if (peek() == close) {
            ++m_p;
            return {begin, m_p};
        }
        while (true) {
            ws();
            if (c == '{') {
                readString(nullptr);
                ws();
                expect(':');
                ws();
            }
            skipValue(depth + 1);
            ws();
            if (peek() != ',')
                break;
            ++m_p;
        }
        expect(close);
    } else if (c == '"') {
        readString(nullptr);
    } else if (c == 't') {
        literal("true");
    } else if (c == 'f') {
        literal("false");
    } else if (c == 'n') {
        literal("null");
    } else {
        readNumber();
    }
    return {begin, m_p};
}

// Plain bytes are appended as one run up to the next quote or backslash. Each multi-byte sequence
// is checked with utf8SequenceLength, where a length of 0 means the bytes are not UTF-8.
void PacketRowReader::readString(std::string *out)
{
    expect('"');
    if (out)
        out->clear();
    while (true) {
        const char *run = m_p;
        while (m_p < m_end) {
            const auto c = static_cast<unsigned char>(*m_p);
            if (c == '"' || c == '\\')
                break;
            if (c < 0x80) {
                ++m_p;
                continue;
            }
            const int length = utf8SequenceLength(reinterpret_cast<const unsigned char *>(m_p),
                                                  reinterpret_cast<const unsigned char *>(m_end));
            if (length == 0)
                malformed("texto que não é UTF-8");
            m_p += length;
        }
        if (out)
            out->append(run, size_t(m_p - run));
        // Control characters pass as they are, as the dataset's reader lets them.
        if (m_p >= m_end)
            malformed("texto não terminado");
        if (*m_p++ == '"')
            return;
        readEscape(out);
    }
}

void PacketRowReader::readEscape(std::string *out)
{
    const char c = peek();
    ++m_p;
    char plain = 0;
    switch (c) {
    case '"':
    case '\\':
    case '/':
        plain = c;
        break;
    case 'b':
        plain = '\b';
        break;
    case 'f':
        plain = '\f';
        break;
    case 'n':
        plain = '\n';
        break;
    case 'r':
        plain = '\r';
        break;
    case 't':
        plain = '\t';
        break;
    case 'u': {
        char32_t unit = readHex4();
        if (unit >= 0xD800 && unit <= 0xDBFF && m_end - m_p >= 2 && m_p[0] == '\\' && m_p[1] == 'u') {
            m_p += 2;
            const char32_t low = readHex4();
            if (low < 0xDC00 || low > 0xDFFF)
                refuseLoneSurrogate();
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            refuseLoneSurrogate();
        }
        if (out)
            appendUtf8(*out, unit);
        return;
    }
    default:
        malformed("escape inválido");
    }
    if (out)
        *out += plain;
}

char32_t PacketRowReader::readHex4()
{
    if (m_end - m_p < 4)
        malformed("escape \\u incompleto");
    char32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = hexValue(*m_p++);
        if (digit < 0)
            malformed("escape \\u inválido");
        value = (value << 4) | char32_t(digit);
    }
    return value;
}

void PacketRowReader::refuseLoneSurrogate() const
{
    // No UTF-8 form holds it: stored, it would come back as another text.
    refusePacket(QStringLiteral("linha %1: texto com um substituto UTF-16 isolado").arg(m_row + 1));
}

double PacketRowReader::readNumber()
{
    const char *begin = m_p;
    // A null end means no number begins here. The code after it only chooses which message to
    // give.
    const char *end = JsonNumberEnd(m_p, m_end);
    if (!end) {
        // A number that begins well and then breaks is malformed; anything else is no value.
        const char *first = begin < m_end && *begin == '-' ? begin + 1 : begin;
        malformed(first < m_end && isDigit(*first) ? "número malformado" : "valor desconhecido");
    }
    m_p = end;
    double value = 0;
    // JsonNumberEnd has already accepted the text, so from_chars parses exactly these bytes.
    std::from_chars(begin, m_p, value);
    return value;
}

bool PacketRowReader::next(TRow &row)
{
    if (m_done)
        return false;
    ws();
    // Each row must be a list. Any other value is refused with its kind, as the dataset's reader
    // refuses it.
    switch (peek()) {
    case '[':
        break;
    case '{':
        refuseRowNotList(m_row, TJsonScalar::Object);
    case '"':
        refuseRowNotList(m_row, TJsonScalar::String);
    case 't':
    case 'f':
        refuseRowNotList(m_row, TJsonScalar::Bool);
    case 'n':
        refuseRowNotList(m_row, TJsonScalar::Null);
    default:
        refuseRowNotList(m_row, TJsonScalar::Number);
    }
    ++m_p;
    m_cells.clear();
    ws();
    if (peek() == ']') {
        ++m_p;
    } else {
        while (true) {
            ws();
            m_cells.push_back(readCell());
            ws();
            if (peek() != ',')
                break;
            ++m_p;
        }
        expect(']');
    }
    // m_row counts the rows handed out, so it is the index given to decodeRowCells for its
    // messages.
    decodeRowCells(m_cells, m_row++, m_fields, row);
    ws();
    // A comma means another row follows. Otherwise the list must close here, and m_done makes the
    // next call return false.
    if (peek() == ',') {
        ++m_p;
    } else {
        expect(']');
        m_done = true;
    }
    return true;
}

TJsonScalar PacketRowReader::readCell()
{
    TJsonScalar cell;
    switch (peek()) {
    case '"':
        // m_text is reused for every cell, so its capacity carries over from row to row.
        readString(&m_text);
        cell.kind = TJsonScalar::String;
        cell.text = QString::fromUtf8(m_text.data(), qsizetype(m_text.size()));
        break;
    case 'n':
        literal("null");
        break;
    case 't':
    case 'f':
        // Only the kind is kept for a bool, list or object; decodeRowCells decides whether that
        // kind fits the field. Depth 1 because the value lies inside a row.
        skipValue(1);
        cell.kind = TJsonScalar::Bool;
        break;
    case '[':
        skipValue(1);
        cell.kind = TJsonScalar::Array;
        break;
    case '{':
        skipValue(1);
        cell.kind = TJsonScalar::Object;
        break;
    default:
        cell.kind = TJsonScalar::Number;
        cell.number = readNumber();
        break;
    }
    return cell;
}

} // namespace menucfg::server
