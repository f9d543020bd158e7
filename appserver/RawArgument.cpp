/*
 * Finds one positional argument of a JSON-RPC call in the raw request bytes without building a
 * JSON tree. A private Scanner moves one cursor forward over the bytes. element steps through the
 * "params" list and records the byte span of the wanted item, and findRawArgument walks the
 * top-level object, reading "method" and handing "params" to element. Any shape it does not expect
 * makes it answer nothing, and the caller then falls back to the full parse.
 */
#include "RawArgument.h"

#include <vector>

namespace menucfg::server {

namespace {

// A forward reader over JSON bytes that knows just enough to step over values; whether the
// values are sound is for the real readers to say.
class Scanner
{
public:
    explicit Scanner(QByteArrayView bytes) : m_bytes(bytes) {}

    qsizetype pos() const { return m_pos; }
    char peek()
    {
        skipSpace();
        return m_pos < m_bytes.size() ? m_bytes[m_pos] : '\0';
    }
    bool take(char c)
    {
        if (peek() != c)
            return false;
        ++m_pos;
        return true;
    }

    // A string at the cursor: its raw bytes between the quotes, and whether it had escapes.
    bool string(QByteArrayView *raw, bool *escaped)
    {
        if (!take('"'))
            return false;
        const qsizetype start = m_pos;
        *escaped = false;
        while (m_pos < m_bytes.size()) {
            // The cursor moves past each byte before it is tested, so when the closing quote is
            // found m_pos already points one past it.
            const char c = m_bytes[m_pos++];
            if (c == '\\') {
                *escaped = true;
                // The backslash and the byte after it are both stepped over, so an escaped quote
                // does not end the string; a backslash as the last byte ends the loop and the
                // string counts as unterminated.
                ++m_pos;
            } else if (c == '"') {
                *raw = m_bytes.sliced(start, m_pos - 1 - start);
                return true;
            }
        }
        return false;
    }

    // Steps over one value of any kind; containers are kept on a stack, not by recursion, since
    // a hostile body may nest deeply.
    bool skipValue()
    {
        // Each entry is the closing character of a container still open; a value is complete only
        // when this stack is empty again.
        std::vector<char> closers;
        for (;;) {
            const char c = peek();
            bool complete = false;
            if (c == '{' || c == '[') {
                ++m_pos;
                closers.push_back(c == '{' ? '}' : ']');
                // An empty container such as {} or [] is complete as soon as it opens.
                if (take(closers.back())) {
                    closers.pop_back();
                    complete = true;
                } else if (c == '{' && !member()) {
                    return false;
                }
            } else if (!scalar()) {
                return false;
            } else {
                complete = true;
            }
            // A finished value may close several containers at once: in [[1]], reading 1 pops both
            // closers before returning true.
            while (complete) {
                if (closers.empty())
                    return true;
                if (take(',')) {
                    // Inside an object, a comma must be followed by another key and colon before
                    // the next value.
                    if (closers.back() == '}' && !member())
                        return false;
                    complete = false;
                } else if (take(closers.back())) {
                    closers.pop_back();
                } else {
                    return false;
                }
            }
        }
    }

    // A key and its colon, inside an object.
    bool member()
    {
        QByteArrayView key;
        bool escaped = false;
        return string(&key, &escaped) && take(':');
    }

private:
    void skipSpace()
    {
        while (m_pos < m_bytes.size() && (m_bytes[m_pos] == ' ' || m_bytes[m_pos] == '\n' ||
                                          m_bytes[m_pos] == '\r' || m_bytes[m_pos] == '\t'))
            ++m_pos;
    }
    bool scalar()
    {
        if (peek() == '"') {
            QByteArrayView raw;
            bool escaped = false;
            return string(&raw, &escaped);
        }
        const qsizetype start = m_pos;
        while (m_pos < m_bytes.size()) {
            const char d = m_bytes[m_pos];
            if (d == ',' || d == '}' || d == ']' || d == ' ' || d == '\n' || d == '\r' || d == '\t')
                break;
            ++m_pos;
        }
        // Any run of bytes up to a delimiter counts as a scalar, so true, 12 and even misspelt
        // literals pass; only an empty run fails.
        return m_pos > start;
    }

    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
};

// The elements of "params" up to the one wanted; its place when it is an object.
std::optional<std::pair<qsizetype, qsizetype>> element(Scanner &scanner, int index)
{
    if (!scanner.take('['))
        return std::nullopt;
    std::optional<std::pair<qsizetype, qsizetype>> found;
    // At the end of the bytes peek gives '\0', so a list that is never closed fails on the comma
    // or on skipValue and answers nothing.
    for (int i = 0; scanner.peek() != ']'; ++i) {
        if (i > 0 && !scanner.take(','))
            return std::nullopt;
        // Whether this is the wanted object is decided before skipping, since skipValue moves the
        // cursor past it.
        const bool wanted = i == index && scanner.peek() == '{';
        const qsizetype begin = scanner.pos();
        if (!scanner.skipValue())
            return std::nullopt;
        // Only an object at the index is recorded; a non-object, or an index past the end of the
        // list, leaves found empty and the caller gives up.
        if (wanted)
            found.emplace(begin, scanner.pos());
    }
    scanner.take(']');
    return found;
}

} // namespace

std::optional<RawArgument> findRawArgument(QByteArrayView body, int index)
{
    Scanner scanner(body);
    if (!scanner.take('{'))
        return std::nullopt;
    RawArgument raw;
    bool sawMethod = false;
    bool sawParams = false;
    while (scanner.peek() != '}') {
        QByteArrayView key;
        bool escaped = false;
        if (!scanner.string(&key, &escaped) || !scanner.take(':'))
            return std::nullopt;
        if (key == "method") {
            QByteArrayView name;
            // The method must be a plain string with no escapes, and must appear only once;
            // anything else sends the caller to the ordinary parse.
            if (sawMethod || scanner.peek() != '"' || !scanner.string(&name, &escaped) || escaped)
                return std::nullopt;
            raw.method = QString::fromUtf8(name);
            sawMethod = true;
        } else if (key == "params") {
            // A second "params" key is refused, so the span always comes from the one list.
            const auto found = sawParams ? std::nullopt : element(scanner, index);
            if (!found)
                return std::nullopt;
            raw.begin = found->first;
            raw.end = found->second;
            sawParams = true;
        } else if (!scanner.skipValue()) {
            return std::nullopt;
        }
        // Members must be separated by commas; the closing brace ends the loop.
        if (scanner.peek() != '}' && !scanner.take(','))
            return std::nullopt;
    }
    if (!sawMethod || !sawParams)
        return std::nullopt;
    return raw;
}

} // namespace menucfg::server
