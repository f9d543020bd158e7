#pragma once

#include "TDataPacket.h"
#include "TPacketDecoding.h"

#include <QByteArrayView>
#include <string>
#include <vector>

namespace menucfg::server {

// Reads a data packet from its JSON bytes one row at a time, so that a store of any size holds
// one row beside the request's bytes, never the whole packet in another form. Strict JSON; the
// keys "fields" and "rows" in either order, each once. The cells are checked as the dataset's
// reader checks them (same refusals, same messages); a text that is no valid UTF-8 or holds a
// lone surrogate is refused, never stored altered. Faults raise EDatabaseError.
class PacketRowReader
{
public:
    explicit PacketRowReader(QByteArrayView json);

    const QList<TFieldDef> &fields() const { return m_fields; }

    // The next row, checked against the fields; false after the last one.
    bool next(TRow &row);

private:
    struct Range
    {
        const char *begin = nullptr;
        const char *end = nullptr;
    };

    [[noreturn]] void malformed(const char *what) const;
    [[noreturn]] void refuseLoneSurrogate() const;
    void ws();
    void expect(char c);
    void literal(const char *word);
    char peek() const { return m_p < m_end ? *m_p : '\0'; }
    Range skipValue(int depth);
    // Checks a text (and decodes it into *out unless out is null).
    void readString(std::string *out);
    void readEscape(std::string *out);
    char32_t readHex4();
    double readNumber();
    TJsonScalar readCell();

    const char *m_start;
    const char *m_p;
    const char *m_end;
    QList<TFieldDef> m_fields;
    qsizetype m_row = 0;
    bool m_done = false;
    std::string m_text;
    std::vector<TJsonScalar> m_cells;
};

} // namespace menucfg::server
