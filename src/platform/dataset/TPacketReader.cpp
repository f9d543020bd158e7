#include "TPacketDecoding.h"

#include <QJsonDocument>
#include <QVarLengthArray>
#include <charconv>
#include <cstring>
#include <vector>

// Reads a data packet straight from its JSON bytes into rows, without building a QJsonDocument
// first: the answers of the server are read at every log-in, and menus reach 100,000 rows.
//
// The reader takes only the plain shape: strict JSON, an object whose "fields" come before its
// "rows", each key once. Anything else, and every fault, is handed to the QJsonDocument reader,
// which has the last word on what is accepted and on the message of a refusal. So the two ways
// of reading can never disagree: this one only makes the common case fast.

namespace {

struct TNotPlain
{
};

constexpr int MaxDepth = 1024; // as QJsonDocument

class TPacketReader
{
public:
    explicit TPacketReader(const QByteArray &json) : m_p(json.constData()), m_end(m_p + json.size()) {}

    TPacketTable read()
    {
        TPacketTable table;
        bool haveFields = false;
        bool haveRows = false;
        ws();
        expect('{');
        QString key;
        while (true) {
            ws();
            parseString(key);
            ws();
            expect(':');
            ws();
            if (key == QLatin1String("fields")) {
                if (haveFields)
                    notPlain();
                const char *start = m_p;
                skipValue();
                const QJsonDocument document =
                    QJsonDocument::fromJson(QByteArray::fromRawData(start, m_p - start));
                if (!document.isArray())
                    notPlain();
                table.fields = decodeFieldDefs(document.array());
                haveFields = true;
            } else if (key == QLatin1String("rows")) {
                if (haveRows || !haveFields)
                    notPlain();
                readRows(table);
                haveRows = true;
            } else {
                skipValue();
            }
            ws();
            if (peek() == ',') {
                ++m_p;
                continue;
            }
            expect('}');
            break;
        }
        ws();
        if (m_p != m_end || !haveRows)
            notPlain();
        return table;
    }

private:
    [[noreturn]] static void notPlain() { throw TNotPlain(); }

    char peek() const { return m_p < m_end ? *m_p : '\0'; }

    void expect(char c)
    {
        if (peek() != c)
            notPlain();
        ++m_p;
    }

    void ws()
    {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }

    void readRows(TPacketTable &table)
    {
        expect('[');
        ws();
        if (peek() == ']') {
            ++m_p;
            return;
        }
        table.rows.reserve(size_t(m_end - m_p) / 64);
        std::vector<TJsonScalar> cells;
        cells.reserve(size_t(table.fields.size()));
        qsizetype row = 0;
        while (true) {
            ws();
            if (peek() != '[') {
                TJsonScalar other;
                parseValue(other);
                refuseRowNotList(row, other.kind);
            }
            ++m_p;
            cells.clear();
            ws();
            if (peek() == ']') {
                ++m_p;
            } else {
                while (true) {
                    ws();
                    parseValue(cells.emplace_back());
                    ws();
                    if (peek() == ',') {
                        ++m_p;
                        continue;
                    }
                    expect(']');
                    break;
                }
            }
            decodeRowCells(cells, row++, table.fields, table.rows.emplace_back());
            ws();
            if (peek() == ',') {
                ++m_p;
                continue;
            }
            expect(']');
            return;
        }
    }

    void parseValue(TJsonScalar &value)
    {
        switch (peek()) {
        case '"':
            value.kind = TJsonScalar::String;
            parseString(value.text);
            return;
        case '[':
            value.kind = TJsonScalar::Array;
            skipValue();
            return;
        case '{':
            value.kind = TJsonScalar::Object;
            skipValue();
            return;
        default:
            parseScalar(value);
        }
    }

    // null, true, false, numbers and strings.
    void parseScalar(TJsonScalar &value)
    {
        const char c = peek();
        if (c == '"') {
            value.kind = TJsonScalar::String;
            parseString(value.text);
        } else if (c == 'n') {
            literal("null", 4);
            value.kind = TJsonScalar::Null;
        } else if (c == 't') {
            literal("true", 4);
            value.kind = TJsonScalar::Bool;
        } else if (c == 'f') {
            literal("false", 5);
            value.kind = TJsonScalar::Bool;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            value.kind = TJsonScalar::Number;
            value.number = parseNumber();
        } else {
            notPlain();
        }
    }

    void literal(const char *word, qsizetype length)
    {
        if (m_end - m_p < length || std::memcmp(m_p, word, size_t(length)) != 0)
            notPlain();
        m_p += length;
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    double parseNumber()
    {
        const char *start = m_p;
        if (peek() == '-')
            ++m_p;
        const char *digits = m_p;
        if (peek() == '0') {
            ++m_p;
        } else if (isDigit(peek())) {
            while (isDigit(peek()))
                ++m_p;
        } else {
            notPlain();
        }
        const qsizetype digitCount = m_p - digits;
        bool integral = true;
        if (peek() == '.') {
            ++m_p;
            if (!isDigit(peek()))
                notPlain();
            while (isDigit(peek()))
                ++m_p;
            integral = false;
        }
        if (peek() == 'e' || peek() == 'E') {
            ++m_p;
            if (peek() == '+' || peek() == '-')
                ++m_p;
            if (!isDigit(peek()))
                notPlain();
            while (isDigit(peek()))
                ++m_p;
            integral = false;
        }
        if (integral && digitCount <= 15) {
            qint64 magnitude = 0;
            for (const char *d = digits; d < digits + digitCount; ++d)
                magnitude = magnitude * 10 + (*d - '0');
            return double(*start == '-' ? -magnitude : magnitude);
        }
        double number = 0;
        const auto [end, error] = std::from_chars(start, m_p, number);
        if (error != std::errc() || end != m_p)
            notPlain();
        return number;
    }

    void parseString(QString &out)
    {
        expect('"');
        const char *start = m_p;
        while (m_p < m_end) {
            const unsigned char c = static_cast<unsigned char>(*m_p);
            if (c == '"') {
                out = QString::fromLatin1(start, m_p - start);
                ++m_p;
                return;
            }
            if (c < 0x20 || c >= 0x80 || c == '\\')
                break;
            ++m_p;
        }
        parseStringSlow(start, out);
    }

    // Escapes or non-ASCII: decode unit by unit, strictly (QJsonDocument refuses bad UTF-8 too).
    void parseStringSlow(const char *start, QString &out)
    {
        QVarLengthArray<char16_t, 256> units;
        for (const char *a = start; a < m_p; ++a)
            units.append(char16_t(*a));
        while (true) {
            if (m_p >= m_end)
                notPlain();
            const unsigned char c = static_cast<unsigned char>(*m_p++);
            if (c == '"')
                break;
            if (c < 0x20)
                notPlain();
            if (c == '\\') {
                units.append(parseEscape());
            } else if (c < 0x80) {
                units.append(char16_t(c));
            } else {
                const char32_t u = parseUtf8(c);
                if (u > 0xFFFF) {
                    units.append(QChar::highSurrogate(u));
                    units.append(QChar::lowSurrogate(u));
                } else {
                    units.append(char16_t(u));
                }
            }
        }
        out = QString(reinterpret_cast<const QChar *>(units.constData()), units.size());
    }

    char16_t parseEscape()
    {
        if (m_p >= m_end)
            notPlain();
        switch (*m_p++) {
        case '"':
            return u'"';
        case '\\':
            return u'\\';
        case '/':
            return u'/';
        case 'b':
            return u'\b';
        case 'f':
            return u'\f';
        case 'n':
            return u'\n';
        case 'r':
            return u'\r';
        case 't':
            return u'\t';
        case 'u': {
            if (m_end - m_p < 4)
                notPlain();
            char16_t unit = 0;
            for (int i = 0; i < 4; ++i) {
                const char h = *m_p++;
                int v = 0;
                if (h >= '0' && h <= '9')
                    v = h - '0';
                else if (h >= 'a' && h <= 'f')
                    v = h - 'a' + 10;
                else if (h >= 'A' && h <= 'F')
                    v = h - 'A' + 10;
                else
                    notPlain();
                unit = char16_t(unit << 4 | v);
            }
            return unit; // surrogates stay as they are written, as QJsonDocument keeps them
        }
        default:
            notPlain();
        }
    }

    char32_t continuation()
    {
        if (m_p >= m_end)
            notPlain();
        const unsigned char c = static_cast<unsigned char>(*m_p++);
        if ((c & 0xC0) != 0x80)
            notPlain();
        return c & 0x3F;
    }

    char32_t parseUtf8(unsigned char lead)
    {
        if (lead >= 0xC2 && lead <= 0xDF)
            return (char32_t(lead & 0x1F) << 6) | continuation();
        if (lead >= 0xE0 && lead <= 0xEF) {
            const char32_t u = (char32_t(lead & 0x0F) << 12) | (continuation() << 6) | continuation();
            if (u < 0x800 || (u >= 0xD800 && u <= 0xDFFF))
                notPlain(); // overlong, or a surrogate written as UTF-8
            return u;
        }
        if (lead >= 0xF0 && lead <= 0xF4) {
            const char32_t u = (char32_t(lead & 0x07) << 18) | (continuation() << 12) |
                               (continuation() << 6) | continuation();
            if (u < 0x10000 || u > 0x10FFFF)
                notPlain();
            return u;
        }
        notPlain();
    }

    // Walks over one value of any kind, checking its syntax, without keeping it.
    void skipValue()
    {
        std::vector<char> open; // the closing bracket of every container we are inside
        QString scratch;
        while (true) {
            ws();
            const char c = peek();
            bool opened = false;
            if (c == '[' || c == '{') {
                ++m_p;
                ws();
                const char close = c == '[' ? ']' : '}';
                if (peek() == close) {
                    ++m_p;
                } else {
                    open.push_back(close);
                    if (open.size() > MaxDepth)
                        notPlain();
                    if (close == '}')
                        objectKey(scratch);
                    opened = true;
                }
            } else {
                TJsonScalar value;
                parseScalar(value);
            }
            if (opened)
                continue;
            // After a value: separators and closings until the next value or the end.
            while (!open.empty()) {
                ws();
                if (peek() == ',') {
                    ++m_p;
                    if (open.back() == '}')
                        objectKey(scratch);
                    break;
                }
                expect(open.back());
                open.pop_back();
            }
            if (open.empty())
                return;
        }
    }

    void objectKey(QString &scratch)
    {
        ws();
        parseString(scratch);
        ws();
        expect(':');
    }

    const char *m_p;
    const char *const m_end;
};

} // namespace

TPacketTable decodeDataPacket(const QByteArray &packetJson)
{
    try {
        return TPacketReader(packetJson).read();
    } catch (const TNotPlain &) {
    } catch (const EDatabaseError &) {
        // Refused here; the document reader gives the refusal its canonical message (a syntax
        // fault further on is reported before a bad value, as it always has been).
    }
    return decodeDataPacketDocument(packetJson);
}
