/*
 * Builds the wire form of remote answers. Each factory stores a finished JSON value with its kind,
 * and textValue reads a Text result back into a string.
 */
#include "RemoteResult.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace menucfg::server {

RemoteResult RemoteResult::text(const QString &text)
{
    // Qt serialises only arrays and objects as documents, so the text goes into a one-element
    // array and the brackets are cut off: a becomes ["a"], then "a" with its quotes and escapes.
    QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return RemoteResult(Kind::Text, json.mid(1, json.size() - 2));
}

RemoteResult RemoteResult::packet(QByteArray packetJson)
{
    return RemoteResult(Kind::Packet, std::move(packetJson));
}

RemoteResult RemoteResult::value(bool value)
{
    return RemoteResult(Kind::Value, value ? QByteArrayLiteral("true") : QByteArrayLiteral("false"));
}

RemoteResult RemoteResult::number(qint64 value)
{
    return RemoteResult(Kind::Value, QByteArray::number(value));
}

QString RemoteResult::textValue() const
{
    if (m_kind != Kind::Text)
        return {};
    // The stored value is wrapped in brackets again so that it parses as a one-element array.
    const QJsonDocument document = QJsonDocument::fromJson('[' + m_json + ']');
    return document.array().at(0).toString();
}

RemoteResult errorText(const QString &detail)
{
    return RemoteResult::text(QStringLiteral("ERRO: ") + detail);
}

} // namespace menucfg::server
