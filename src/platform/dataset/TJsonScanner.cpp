/*
 * Scans UTF-8 JSON bytes in place, without building a document, moving m_p towards m_end as it
 * reads or skips strings, keys, scalars and whole values. Plain ASCII strings go in one pass over
 * a byte table, while escapes and multi-byte characters go to a strict decoder. Malformed input,
 * and cases the scanner leaves alone, such as a leading byte-order mark or nesting beyond
 * MaxDepth, end in notPlain, which does not return, so the text is left to QJsonDocument. readKey
 * and skipValue walk objects and arrays for callers.
 */
#include "TJsonScanner.h"

#include <QVarLengthArray>
#include <array>
#include <charconv>
#include <cstring>
#include <vector>

namespace {

// Far below the nesting QJsonDocument allows: anything deeper is left to it.
constexpr std::size_t MaxDepth = 256;

// Bytes that end the plain run of a string: the quote, the backslash, control characters and
// every byte of a multi-byte character.
constexpr std::array<bool, 256> stringStops()
{
    std::array<bool, 256> stops{};
    for (int c = 0; c < 256; ++c)
        stops[std::size_t(c)] = c < 0x20 || c >= 0x80 || c == '"' || c == '\\';
    return stops;
}
// Built at compile time, so the scan loop costs one table lookup per byte.
constexpr std::array<bool, 256> StringStops = stringStops();

} // namespace

// Returns the first stop byte at or after m_p, or m_end, without moving m_p.
const char *TJsonScanner::plainStringEnd() const
{
    const char *p = m_p;
    while (p < m_end && !StringStops[static_cast<unsigned char>(*p)])
        ++p;
    return p;
}

void TJsonScanner::parseString(QString &out)
{
    expect('"');
    const char *start = m_p;
    m_p = plainStringEnd();
    // The run ended at the quote, so every byte is ASCII and Latin-1 conversion equals UTF-8
    // decoding.
    if (m_p < m_end && *m_p == '"') {
        out = QString::fromLatin1(start, m_p - start);
        ++m_p;
        return;
    }
    // m_p sits at the stop byte; the slow path gets start so it can keep the plain prefix.
    parseStringSlow(start, &out);
}

void TJsonScanner::skipString()
{
    expect('"');
    m_p = plainStringEnd();
    if (m_p < m_end && *m_p == '"') {
        ++m_p;
        return;
    }
    parseStringSlow(m_p, nullptr);
}

// Reads a key and its colon and leaves m_p at the value. It returns the key's position in known,
// or -1 when the key is absent or known is empty, as skipValue passes it. If known repeats a key,
// the last position wins.
int TJsonScanner::readKey(std::initializer_list<QLatin1String> known)
{
    ws();
    expect('"');
    const char *start = m_p;
    const char *end = plainStringEnd();
    int found = -1;
    if (end < m_end && *end == '"') {
        // Compared in place as Latin-1 bytes, with no string allocated.
        const QLatin1String key(start, end - start);
        m_p = end + 1;
        int i = 0;
        for (QLatin1String candidate : known) {
            if (candidate == key)
                found = i;
            ++i;
        }
    } else {
        m_p = end;
        QString key;
        parseStringSlow(start, &key);
        int i = 0;
        for (QLatin1String candidate : known) {
            if (key == candidate)
                found = i;
            ++i;
        }
    }
    ws();
    expect(':');
    ws();
    return found;
}

// Escapes or non-ASCII: decode unit by unit, strictly (QJsonDocument refuses bad UTF-8 too).
// Without a text to fill, the string is only checked.
void TJsonScanner::parseStringSlow(const char *start, QString *out)
{
    // Texts with accents but no escape (nearly all of them) are checked here, then converted by
    // Qt in one call.
    // A text that begins with a byte-order mark is left to QJsonDocument, which drops the mark
    // from values and keeps it in keys.
    if (out && m_end - start >= 3 && std::memcmp(start, "\xEF\xBB\xBF", 3) == 0)
        notPlain();
    // checkUnescaped moves m_p, so it is reset here if an escape turns up.
    const char *resume = m_p;
    // When a text is wanted and no backslash appears, checkUnescaped has validated the UTF-8 up to
    // the quote, so the span before the quote is converted in one call.
    if (out && checkUnescaped()) {
        *out = QString::fromUtf8(start, m_p - 1 - start);
        return;
    }
    m_p = resume;
    QVarLengthArray<char16_t, 256> units;
    const auto keep = [&units, out](char16_t unit) {
        if (out)
            units.append(unit);
    };
    // The plain prefix is ASCII, so each byte is already its UTF-16 unit.
    for (const char *a = start; a < m_p; ++a)
        keep(char16_t(*a));
    while (true) {
        if (m_p >= m_end)
            notPlain();
        const unsigned char c = static_cast<unsigned char>(*m_p++);
        if (c == '"')
            break;
        if (c < 0x20)
            notPlain();
        if (c == '\\') {
            keep(parseEscape());
        } else if (c < 0x80) {
            keep(char16_t(c));
        } else {
            // A code point above U+FFFF becomes a surrogate pair, so U+1F600 is stored as D83D
            // DE00.
            const char32_t u = parseUtf8(c);
            if (u > 0xFFFF) {
                keep(QChar::highSurrogate(u));
                keep(QChar::lowSurrogate(u));
            } else {
                keep(char16_t(u));
            }
        }
    }
    if (!out)
        return;
    if (!units.isEmpty() && units.front() == 0xFEFF) // written as an escape
        notPlain();
    *out = QString(reinterpret_cast<const QChar *>(units.constData()), units.size());
}

// Returns true at the closing quote and false just after a backslash; non-ASCII sequences on the
// way are checked but not kept.
bool TJsonScanner::checkUnescaped()
{
    while (true) {
        m_p = plainStringEnd();
        if (m_p >= m_end)
            notPlain();
        const unsigned char c = static_cast<unsigned char>(*m_p++);
        if (c == '"')
            return true;
        if (c < 0x20)
            notPlain();
        if (c == '\\')
            return false;
        parseUtf8(c);
    }
}

char16_t TJsonScanner::parseEscape()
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

char32_t TJsonScanner::continuation()
{
    if (m_p >= m_end)
        notPlain();
    const unsigned char c = static_cast<unsigned char>(*m_p++);
    // A continuation byte must match 10xxxxxx, and only its low six bits are returned.
    if ((c & 0xC0) != 0x80)
        notPlain();
    return c & 0x3F;
}

char32_t TJsonScanner::parseUtf8(unsigned char lead)
{
    // C0 and C1 are excluded because they could only encode overlong forms. Example: C3 A9 gives
    // (0x03 << 6) | 0x29 = 0xE9.
    if (lead >= 0xC2 && lead <= 0xDF)
        return (char32_t(lead & 0x1F) << 6) | continuation();
    if (lead >= 0xE0 && lead <= 0xEF) {
        const char32_t u = (char32_t(lead & 0x0F) << 12) | (continuation() << 6) | continuation();
        if (u < 0x800 || (u >= 0xD800 && u <= 0xDFFF))
            notPlain(); // overlong, or a surrogate written as UTF-8
        return u;
    }
    // The range test rejects overlong forms and anything past U+10FFFF. Any other lead, a stray
    // continuation byte or F5..FF, ends in notPlain.
    if (lead >= 0xF0 && lead <= 0xF4) {
        const char32_t u =
            (char32_t(lead & 0x07) << 18) | (continuation() << 12) | (continuation() << 6) | continuation();
        if (u < 0x10000 || u > 0x10FFFF)
            notPlain();
        return u;
    }
    notPlain();
}

// Containers are only walked and checked, so the caller learns their kind but not their content.
void TJsonScanner::parseValue(TJsonScalar &value)
{
    switch (peek()) {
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
void TJsonScanner::parseScalar(TJsonScalar &value)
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
    } else if (c == '-' || isDigit(c)) {
        value.kind = TJsonScalar::Number;
        value.number = parseNumber();
    } else {
        notPlain();
    }
}

void TJsonScanner::skipScalar()
{
    switch (peek()) {
    case '"':
        skipString();
        return;
    case 'n':
        literal("null", 4);
        return;
    case 't':
        literal("true", 4);
        return;
    case 'f':
        literal("false", 5);
        return;
    default:
        if (peek() != '-' && !isDigit(peek()))
            notPlain();
        parseNumber();
    }
}

void TJsonScanner::literal(const char *word, qsizetype length)
{
    if (m_end - m_p < length || std::memcmp(m_p, word, size_t(length)) != 0)
        notPlain();
    m_p += length;
}

// Follows the JSON number grammar: an optional minus, a single 0 or a run of digits, then an
// optional fraction and exponent, each needing a digit. It returns nullptr when that shape breaks.
// A leading zero ends the integer part, so for "012" the end falls after the 0.
const char *JsonNumberEnd(const char *p, const char *end, bool *integral)
{
    // Reading past end yields NUL, which no digit or sign test accepts.
    const auto at = [&p, end] { return p < end ? *p : '\0'; };
    const auto digit = [&at] { return at() >= '0' && at() <= '9'; };
    const auto digits = [&p, &digit] {
        while (digit())
            ++p;
    };
    bool whole = true;
    if (at() == '-')
        ++p;
    if (at() == '0')
        ++p;
    else if (digit())
        digits();
    else
        return nullptr;
    if (at() == '.') {
        ++p;
        if (!digit())
            return nullptr;
        digits();
        whole = false;
    }
    if (at() == 'e' || at() == 'E') {
        ++p;
        if (at() == '+' || at() == '-')
            ++p;
        if (!digit())
            return nullptr;
        digits();
        whole = false;
    }
    if (integral)
        *integral = whole;
    return p;
}

double TJsonScanner::parseNumber()
{
    const char *start = m_p;
    bool integral = true;
    const char *fim = JsonNumberEnd(m_p, m_end, &integral);
    if (!fim)
        notPlain();
    m_p = fim;
    const char *digits = start + (*start == '-' ? 1 : 0);
    const qsizetype digitCount = m_p - digits;
    // An integer of up to 15 digits is below 10^15, inside the range where a double is exact, so
    // it is built directly: "-42" gives magnitude 42 and returns -42.0.
    if (integral && digitCount <= 15) {
        qint64 magnitude = 0;
        for (const char *d = digits; d < digits + digitCount; ++d)
            magnitude = magnitude * 10 + (*d - '0');
        return double(*start == '-' ? -magnitude : magnitude);
    }
    double number = 0;
    const auto [end, error] = std::from_chars(start, m_p, number);
    // from_chars must consume exactly the span found, and an out-of-range value also ends in
    // notPlain.
    if (error != std::errc() || end != m_p)
        notPlain();
    return number;
}

// Walks over one value of any kind, checking its syntax, without keeping it.
void TJsonScanner::skipValue()
{
    // An explicit stack replaces recursion, and its depth is capped at MaxDepth.
    std::vector<char> open; // the closing bracket of every container we are inside
    while (true) {
        ws();
        const char c = peek();
        bool opened = false;
        if (c == '[' || c == '{') {
            ++m_p;
            ws();
            const char close = c == '[' ? ']' : '}';
            // An empty container closes at once and counts as a finished value, never pushed.
            if (peek() == close) {
                ++m_p;
            } else {
                open.push_back(close);
                if (open.size() > MaxDepth)
                    notPlain();
                // Each object member starts with a key, which readKey reads and discards.
                if (close == '}')
                    readKey({});
                opened = true;
            }
        } else {
            skipScalar();
        }
        if (opened)
            continue;
        // After a value: separators and closings until the next value or the end.
        while (!open.empty()) {
            ws();
            if (peek() == ',') {
                ++m_p;
                if (open.back() == '}')
                    readKey({});
                break;
            }
            // Without a comma, the innermost container must close here, and it becomes the value
            // just ended.
            expect(open.back());
            open.pop_back();
        }
        if (open.empty())
            return;
    }
}
