#include "TRemoteValue.h"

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

QString TRemoteValue::text() const
{
    return isText() ? m_json.toString() : QString();
}

QJsonObject TRemoteValue::packet() const
{
    return isDataPacket() ? m_json.toObject() : QJsonObject();
}

QVariant TRemoteValue::value() const
{
    return m_json.toVariant();
}
