#pragma once

#include "TDataPacket.h"

#include <QByteArray>
#include <string_view>

namespace menucfg::server {

class SqlCursor;

// Writes a data packet as compact JSON straight from the database's UTF-8 bytes into one buffer:
// the same bytes as encodeDataPacketBytes would write for the same rows, without a QString or a
// variant per cell on the way.
class PacketWriter
{
public:
    explicit PacketWriter(const QList<TFieldDef> &fields, qsizetype expectedBytes = 16 * 1024);

    // Returns where the row begins (its '['), for putting rows in another order afterwards.
    qsizetype beginRow();
    void endRow();

    void null();
    void integer(qint64 value);
    void text(std::string_view utf8);
    // The own-caption marker followed by the text.
    void ownCaption(std::string_view utf8);
    void graphic(std::string_view bytes);

    // The cell of one column as its field type says; DatabaseError for an integer beyond 32 bits.
    void cell(const SqlCursor &cursor, int column, TFieldType type);

    qsizetype position() const { return m_used; }
    std::string_view written(qsizetype from, qsizetype to) const
    {
        return {m_out.constData() + from, size_t(to - from)};
    }
    // Appends rows taken from another writer's output (each with its leading comma handled here).
    void rawRow(std::string_view rowJson);

    QByteArray finish();

private:
    char *reserve(qsizetype bytes);
    // Reserves room for the separator and a cell of at most that many bytes; where the cell goes.
    char *beginCell(qsizetype bytes);
    void endCell(const char *end);
    static char *quoted(char *p, std::string_view utf8);

    QByteArray m_out;
    qsizetype m_used = 0;
    bool m_firstRow = true;
    bool m_firstCell = true;
};

} // namespace menucfg::server
