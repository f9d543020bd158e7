#pragma once

#include "TPacketDecoding.h"

#include <QByteArray>
#include <QString>
#include <initializer_list>

// Raised by TJsonScanner as soon as the bytes leave the plain shape it takes (strict JSON, no
// byte-order mark, moderate nesting, numbers that a double holds). The caller then hands the
// same bytes to QJsonDocument, which has the last word on what is accepted and on the message of
// a refusal: a fast reader built on the scanner can never accept what the document refuses.
struct TJsonNotPlain
{
};

// Where the JSON number that starts at p ends (the grammar of RFC 8259: sign, integer part
// without leading zeros, fraction, exponent), or null when no number starts there; *integral
// tells whether it has neither fraction nor exponent.
const char *JsonNumberEnd(const char *p, const char *end, bool *integral = nullptr);

// A forward-only walk over JSON bytes, for the readers that must not build a QJsonDocument of a
// large answer. Values are either read (scalars, keys) or skipped with their syntax checked,
// without building any text on the way.
class TJsonScanner
{
public:
    TJsonScanner(const char *begin, const char *end) : m_p(begin), m_end(end) {}
    explicit TJsonScanner(const QByteArray &json)
        : TJsonScanner(json.constData(), json.constData() + json.size())
    {
    }

    [[noreturn]] static void notPlain() { throw TJsonNotPlain(); }

    const char *position() const { return m_p; }
    bool atEnd() const { return m_p == m_end; }
    qsizetype remaining() const { return m_end - m_p; }
    char peek() const { return m_p < m_end ? *m_p : '\0'; }
    void advance() { ++m_p; }
    void expect(char c)
    {
        if (peek() != c)
            notPlain();
        ++m_p;
    }
    // Skips white space and answers whether the next character is c, taking it when it is.
    bool take(char c)
    {
        ws();
        if (peek() != c)
            return false;
        ++m_p;
        return true;
    }
    void ws()
    {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }

    void parseString(QString &out);
    // An object key and its colon: the position of the key among the known ones, -1 for any
    // other. A plain key is compared in place, without making a text of it.
    int readKey(std::initializer_list<QLatin1String> known);
    void parseValue(TJsonScalar &value); // scalars are read, containers skipped
    void parseScalar(TJsonScalar &value);
    void skipValue();

private:
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    void literal(const char *word, qsizetype length);
    double parseNumber();
    void skipString();
    void skipScalar();
    const char *plainStringEnd() const;
    void parseStringSlow(const char *start, QString *out);
    bool checkUnescaped(); // to the closing quote; false at the first escape
    char16_t parseEscape();
    char32_t continuation();
    char32_t parseUtf8(unsigned char lead);

    const char *m_p;
    const char *const m_end;
};
