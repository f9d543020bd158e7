#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariant>

class TClientDataSet;

// The one value a remote method returns. A text (for every method but the list of systems, an
// error text written by the server), a data packet (assign it to a TClientDataSet with
// assignTo), or any other plain value (true when a configuration was stored, a number, null).
//
// A data packet read from an answer is kept as the JSON text it came in, so that a dataset reads
// it straight from the bytes; the JSON object is made only when a caller asks for it.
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
    // A result already known to be a data packet, as the JSON text of its object.
    static TRemoteValue fromPacketBytes(QByteArray packetJson);

    Kind kind() const { return m_kind; }
    bool isText() const { return m_kind == Kind::Text; }
    bool isDataPacket() const { return m_kind == Kind::DataPacket; }
    bool isValue() const { return m_kind == Kind::Value; }
    bool isNull() const;

    QString text() const;           // the text; empty for the other kinds
    QJsonObject packet() const;     // the data packet; empty for the other kinds
    QByteArray packetBytes() const; // the data packet as JSON text; empty for the other kinds
    // Fills a dataset with the data packet, from the bytes it came in when it came so, from the
    // JSON object otherwise (a text made of an object may read differently). EDatabaseError for a
    // packet the dataset refuses, or for any other kind of value; the dataset then stays as it was.
    void assignTo(TClientDataSet &dataSet) const;
    QVariant value() const; // the value as received, whatever its kind
    QJsonValue json() const;

private:
    Kind m_kind = Kind::Value;
    QJsonValue m_json;   // every value but a data packet held as bytes
    QByteArray m_packet; // a data packet as it came in; empty when held in m_json
};

// An object is a data packet when it carries the field list and the rows; any other object is a
// plain value, so that a caller never assigns something a dataset would refuse.
bool isDataPacketJson(const QJsonValue &value);
