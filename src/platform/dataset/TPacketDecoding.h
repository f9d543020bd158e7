#pragma once

#include "TDataPacket.h"

#include <QJsonArray>

// What the two readers of a data packet (the QJsonObject one and the one over raw bytes) share,
// so that both accept and refuse exactly the same packets with the same messages.

// One JSON value as far as a cell cares: its kind, and the number or text it carries.
struct TJsonScalar
{
    enum Kind : quint8
    {
        Null,
        Bool,
        Number,
        String,
        Array,
        Object,
    };
    Kind kind = Null;
    double number = 0;
    QString text;
};

// A value of a parsed document as a cell sees it.
TJsonScalar toScalar(const QJsonValue &value);

[[noreturn]] void refusePacket(const QString &detail);
QString describe(TJsonScalar::Kind kind);
QList<TFieldDef> decodeFieldDefs(const QJsonArray &fieldArray);
[[noreturn]] void refuseRowNotList(qsizetype row, TJsonScalar::Kind kind);

// Checks one row's values against the fields and moves them into out.
void decodeRowCells(std::vector<TJsonScalar> &cells, qsizetype row, const QList<TFieldDef> &fields,
                    TRow &out);

// The plain way: QJsonDocument, then the object reader.
TPacketTable decodeDataPacketDocument(const QByteArray &packetJson);
