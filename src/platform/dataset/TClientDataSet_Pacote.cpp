/*
 * Moves the whole table in and out of the dataset as a data packet, either a JSON object or its
 * encoded bytes, and copies one dataset from another. Each path into the dataset ends in install
 * with the fields, the rows and the first-field order flag. Stored image bytes also get a small
 * little-endian header added or removed here.
 */
#include "TClientDataSetImpl.h"

// The dataset as a data packet and copied whole; the graphic header of stored images.

#include <QtEndian>

void TClientDataSet::setLogChanges(bool logChanges)
{
    d->logChanges = logChanges;
}

bool TClientDataSet::logChanges() const
{
    return d->logChanges;
}

QJsonObject TClientDataSet::data() const
{
    // Encoding needs an open dataset, and checkActive runs before any row is read.
    d->checkActive();
    return encodeDataPacket(d->fields, d->rows);
}

QByteArray TClientDataSet::dataBytes() const
{
    d->checkActive();
    return encodeDataPacketBytes(d->fields, d->rows);
}

void TClientDataSet::setData(const QJsonObject &packet)
{
    TPacketTable table = decodeDataPacket(packet);
    d->install(std::move(table.fields), std::move(table.rows), table.firstFieldInOrder);
}

void TClientDataSet::setData(const QByteArray &packetJson)
{
    TPacketTable table = decodeDataPacket(packetJson);
    d->install(std::move(table.fields), std::move(table.rows), table.firstFieldInOrder);
}

void TClientDataSet::copyFrom(const TClientDataSet &other)
{
    // Copying a dataset onto itself does nothing.
    if (&other == this)
        return;
    other.d->checkActive();
    d->install(other.d->fields, other.d->rows, other.d->firstFieldInOrder);
}

// ---------------------------------------------------------------------------------------------

QByteArray addGraphicHeader(const QByteArray &bitmap)
{
    // The first eight bytes hold a 16-bit count, a 16-bit type and the 32-bit length of the image,
    // all little-endian. The image bytes follow after GraphicHeaderSize.
    QByteArray stored(GraphicHeaderSize + bitmap.size(), Qt::Uninitialized);
    char *p = stored.data();
    qToLittleEndian<quint16>(GraphicHeaderCount, p);
    qToLittleEndian<quint16>(GraphicHeaderType, p + 2);
    qToLittleEndian<quint32>(quint32(bitmap.size()), p + 4);
    std::copy(bitmap.cbegin(), bitmap.cend(), p + GraphicHeaderSize);
    return stored;
}

QByteArray stripGraphicHeader(const QByteArray &stored)
{
    // Bytes too short for a header, or whose count, type or length does not match, are returned
    // unchanged, so data stored without a header still reads back as it was.
    if (stored.size() < GraphicHeaderSize)
        return stored;
    const char *p = stored.constData();
    const bool matches = qFromLittleEndian<quint16>(p) == GraphicHeaderCount &&
                         qFromLittleEndian<quint16>(p + 2) == GraphicHeaderType &&
                         qFromLittleEndian<quint32>(p + 4) == quint32(stored.size() - GraphicHeaderSize);
    return matches ? stored.mid(GraphicHeaderSize) : stored;
}
