#pragma once

#include <QByteArray>
#include <QString>

namespace menucfg::server {

// The one value that a remote method answers, already in its wire form (a JSON value): a text
// (an error text, or the list of systems), a data packet, or a plain value.
class RemoteResult
{
public:
    enum class Kind
    {
        Text,
        Packet,
        Value
    };

    static RemoteResult text(const QString &text);
    static RemoteResult packet(QByteArray packetJson);
    static RemoteResult value(bool value);
    static RemoteResult number(qint64 value);

    Kind kind() const { return m_kind; }
    bool isText() const { return m_kind == Kind::Text; }
    const QByteArray &json() const { return m_json; }

    // The text of a Text result; empty for the other kinds.
    QString textValue() const;

private:
    RemoteResult(Kind kind, QByteArray json) : m_kind(kind), m_json(std::move(json)) {}

    Kind m_kind;
    QByteArray m_json;
};

// A text beginning with "ERRO", the form in which the server reports what it could not do.
RemoteResult errorText(const QString &detail);

} // namespace menucfg::server
