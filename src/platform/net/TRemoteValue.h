#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariant>

// The one value a remote method returns. A text (for every method but the list of systems, an
// error text written by the server), a data packet (assign it to a TClientDataSet with setData),
// or any other plain value (true when a configuration was stored, a number, null).
class TRemoteValue
{
public:
    enum class Kind
    {
        Text,
        DataPacket,
        Value,
    };

    TRemoteValue() = default; // a plain null value
    static TRemoteValue fromJson(const QJsonValue &value);

    Kind kind() const { return m_kind; }
    bool isText() const { return m_kind == Kind::Text; }
    bool isDataPacket() const { return m_kind == Kind::DataPacket; }
    bool isValue() const { return m_kind == Kind::Value; }
    bool isNull() const { return m_json.isNull() || m_json.isUndefined(); }

    QString text() const;       // the text; empty for the other kinds
    QJsonObject packet() const; // the data packet; empty for the other kinds
    QVariant value() const;     // the value as received, whatever its kind
    QJsonValue json() const { return m_json; }

private:
    Kind m_kind = Kind::Value;
    QJsonValue m_json;
};

// An object is a data packet when it carries the field list and the rows; any other object is a
// plain value, so that a caller never assigns something a dataset would refuse.
bool isDataPacketJson(const QJsonValue &value);
