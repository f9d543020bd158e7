#pragma once

#include "TClientDataSet.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <variant>
#include <vector>

// The data packet: the one place that knows how a dataset crosses the wire.
//
//   {"fields": [{"name": "CDMENUITEM", "type": "string", "size": 20, "nullable": true},
//               {"name": "NRNIVEL", "type": "integer", "nullable": true},
//               {"name": "FGIMAGEM", "type": "graphic", "nullable": true}],
//    "rows": [["01", "&Arquivo", 0, null], ...]}
//
// Rows are arrays in field order, null is JSON null, integers are integral JSON numbers of
// 32 bits, graphic values are base64 of the stored bytes. A packet is read whole or refused
// whole: the first fault raises EDatabaseError naming the row and the column.

using TRow = std::vector<TCell>;

struct TPacketTable
{
    QList<TFieldDef> fields;
    std::vector<TRow> rows;
    // Whether the rows came in the order of their first field (a menu's item code), noted while
    // each row was still at hand: a dataset indexed on that field then needs no pass to check it.
    bool firstFieldInOrder = true;
};

// Notes, after a row is appended, whether it keeps the rows in the order of their first field.
void noteRowOrder(TPacketTable &table);

QJsonObject encodeDataPacket(const QList<TFieldDef> &fields, const std::vector<TRow> &rows);

// The same packet as compact JSON text, written directly (much faster than going through
// QJsonDocument); what the server keeps in its answer cache.
QByteArray encodeDataPacketBytes(const QList<TFieldDef> &fields, const std::vector<TRow> &rows);

TPacketTable decodeDataPacket(const QJsonObject &packet);
TPacketTable decodeDataPacket(const QByteArray &packetJson);

// A JSON object that carries a data packet (as opposed to a plain value of a remote call).
bool isDataPacket(const QJsonObject &object);

// Refuses field lists that no dataset can hold: empty or repeated names (letter case ignored),
// texts without a positive size.
void checkFieldDefs(const QList<TFieldDef> &fields);

QString fieldTypeName(TFieldType type); // "string", "integer", "graphic"

// Number of characters (code points) of a text, the unit of a String field's size.
qsizetype characterCount(QStringView text);
