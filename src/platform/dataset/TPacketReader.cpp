#include "TJsonScanner.h"
#include "TPacketDecoding.h"

#include <QJsonDocument>
#include <vector>

// Reads a data packet straight from its JSON bytes into rows, without building a QJsonDocument
// first: the answers of the server are read at every log-in, and menus reach 100,000 rows.
//
// The reader takes only the plain shape: strict JSON, an object with "fields" and "rows", each
// key once. Anything else, and every fault, is handed to the QJsonDocument reader, which has the
// last word on what is accepted and on the message of a refusal. So the two ways of reading can
// never disagree: this one only makes the common case fast.

namespace {

class TPacketReader
{
public:
    TPacketReader(const char *begin, const char *end) : m_json(begin, end) {}

    TPacketTable read()
    {
        TPacketTable table;
        bool haveFields = false;
        const char *rowsAt = nullptr; // rows written before the fields, read once these are known
        bool haveRows = false;
        m_json.ws();
        m_json.expect('{');
        do {
            const int key = m_json.readKey({QLatin1String("fields"), QLatin1String("rows")});
            if (key == 0) {
                if (haveFields)
                    TJsonScanner::notPlain();
                table.fields = readFields(m_json);
                haveFields = true;
            } else if (key == 1) {
                if (haveRows)
                    TJsonScanner::notPlain();
                haveRows = true;
                if (haveFields) {
                    readRows(m_json, table);
                } else {
                    rowsAt = m_json.position();
                    m_json.skipValue();
                }
            } else {
                m_json.skipValue();
            }
        } while (m_json.take(','));
        m_json.expect('}');
        m_json.ws();
        if (!m_json.atEnd() || !haveFields || !haveRows)
            TJsonScanner::notPlain();
        if (rowsAt) {
            TJsonScanner rows(rowsAt, m_json.position());
            readRows(rows, table);
        }
        return table;
    }

private:
    // The fields are few: QJsonDocument reads them, with every check of the object reader.
    static QList<TFieldDef> readFields(TJsonScanner &json)
    {
        const char *start = json.position();
        json.skipValue();
        const QJsonDocument document =
            QJsonDocument::fromJson(QByteArray::fromRawData(start, json.position() - start));
        if (!document.isArray())
            TJsonScanner::notPlain();
        return decodeFieldDefs(document.array());
    }

    static void readRows(TJsonScanner &json, TPacketTable &table)
    {
        json.expect('[');
        if (json.take(']'))
            return;
        // A row of a menu takes some 60 bytes or more: one allocation instead of a dozen.
        table.rows.reserve(size_t(json.remaining()) / 64);
        std::vector<TJsonScalar> cells;
        cells.reserve(size_t(table.fields.size()));
        qsizetype row = 0;
        do {
            json.ws();
            if (json.peek() != '[') {
                TJsonScalar other;
                json.parseValue(other);
                refuseRowNotList(row, other.kind);
            }
            json.advance();
            cells.clear();
            if (!json.take(']')) {
                do {
                    json.ws();
                    json.parseValue(cells.emplace_back());
                } while (json.take(','));
                json.expect(']');
            }
            decodeRowCells(cells, row++, table.fields, table.rows.emplace_back());
            noteRowOrder(table);
        } while (json.take(','));
        json.expect(']');
    }

    TJsonScanner m_json;
};

} // namespace

TPacketTable decodeDataPacket(const QByteArray &packetJson)
{
    try {
        return TPacketReader(packetJson.constData(), packetJson.constData() + packetJson.size()).read();
    } catch (const TJsonNotPlain &) {
    } catch (const EDatabaseError &) {
        // Refused here; the document reader gives the refusal its canonical message (a syntax
        // fault further on is reported before a bad value, as it always has been).
    }
    return decodeDataPacketDocument(packetJson);
}
