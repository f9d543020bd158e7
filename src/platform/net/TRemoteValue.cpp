/*
 * Wraps one remote result as text, data packet or plain value. fromJson sorts a parsed value by
 * its shape, and fromPacketBytes keeps a packet as its JSON bytes. Every accessor reads m_packet
 * when it is filled and m_json otherwise, so parsing or serializing happens only when asked for.
 */
#include "TRemoteValue.h"

#include "TClientDataSet.h"

#include <QJsonDocument>

// Only the two keys are tested and both must hold arrays; other keys are ignored, so
// {"fields":[],"rows":{}} counts as a plain value.
bool isDataPacketJson(const QJsonValue &value)
{
    if (!value.isObject())
        return false;
    const QJsonObject object = value.toObject();
    return object.value(QLatin1String("fields")).isArray() && object.value(QLatin1String("rows")).isArray();
}

TRemoteValue TRemoteValue::fromJson(const QJsonValue &value)
{
    TRemoteValue result;
    result.m_json = value;
    if (value.isString())
        result.m_kind = Kind::Text;
    else if (isDataPacketJson(value))
        result.m_kind = Kind::DataPacket;
    else
        result.m_kind = Kind::Value;
    return result;
}

TRemoteValue TRemoteValue::fromPacketBytes(QByteArray packetJson)
{
    TRemoteValue result;
    result.m_kind = Kind::DataPacket;
    result.m_packet = std::move(packetJson);
    return result;
}

bool TRemoteValue::isNull() const
{
    // A default-made value is null, and so is fromJson of null or undefined; a packet held as
    // bytes is null only when its bytes are empty.
    return m_packet.isEmpty() && (m_json.isNull() || m_json.isUndefined());
}

QString TRemoteValue::text() const
{
    return isText() ? m_json.toString() : QString();
}

QJsonObject TRemoteValue::packet() const
{
    if (!isDataPacket())
        return {};
    // The held bytes are parsed again at every call; bytes that are not a JSON object give an
    // empty object.
    if (!m_packet.isEmpty())
        return QJsonDocument::fromJson(m_packet).object();
    return m_json.toObject();
}

QByteArray TRemoteValue::packetBytes() const
{
    if (!isDataPacket())
        return {};
    if (!m_packet.isEmpty())
        return m_packet;
    // Serialized compactly, so the result need not match the text the value arrived as.
    return QJsonDocument(m_json.toObject()).toJson(QJsonDocument::Compact);
}

void TRemoteValue::assignTo(TClientDataSet &dataSet) const
{
    // Bytes are only ever set by fromPacketBytes, so this branch is always a data packet; a Text
    // or Value hands the dataset an empty object.
    if (!m_packet.isEmpty())
        dataSet.setData(m_packet);
    else
        dataSet.setData(isDataPacket() ? m_json.toObject() : QJsonObject());
}

QVariant TRemoteValue::value() const
{
    return json().toVariant();
}

QJsonValue TRemoteValue::json() const
{
    // A packet held as bytes is parsed here, so value() and json() pay for a full parse of a large
    // packet.
    return m_packet.isEmpty() ? m_json : QJsonValue(packet());
}
