#pragma once

#include "RpcDispatcher.h"

#include <QByteArray>
#include <QJsonValue>
#include <array>
#include <optional>

namespace menucfg::server {

// One answer of the protocol, in three parts so that a stored packet goes out as it is: the
// envelope before the result, the result (shared with the answer cache, never copied) and the
// envelope after it. A notification has no answer at all.
struct RpcAnswer
{
    std::array<QByteArray, 3> parts;
    bool notification = false;
    QString method;    // as the call named it; empty when the envelope could not be read
    int errorCode = 0; // 0 for a result

    qsizetype size() const { return parts[0].size() + parts[1].size() + parts[2].size(); }
    QByteArray joined() const { return parts[0] + parts[1] + parts[2]; }
};

// The JSON-RPC 2.0 envelope: reads one call from a request body, checks it, has the dispatcher
// run it and writes the answer. Knows nothing of sockets, so it is tested without them.
class JsonRpcProtocol
{
public:
    explicit JsonRpcProtocol(const RpcDispatcher &dispatcher);

    RpcAnswer answer(const QByteArray &body, const CallContext &context = {}) const;
    // The answer body in one piece; empty for a notification.
    QByteArray handle(const QByteArray &body) const { return answer(body).joined(); }

    static QByteArray errorResponse(const RpcError &error, const QJsonValue &id = QJsonValue::Null);
    static QByteArray resultResponse(const QJsonValue &id, const QByteArray &resultJson);

    // Bodies from this size on may have their packet read where it lies in the bytes.
    static constexpr qsizetype RawBodyBytes = qsizetype(1) << 20;

private:
    struct RawPacket
    {
        QByteArrayView bytes;
    };
    RpcAnswer run(const QJsonObject &call, const CallContext &context,
                  std::optional<RawPacket> raw = std::nullopt) const;
    std::optional<RpcAnswer> answerWithRawPacket(const QByteArray &body, const CallContext &context) const;

    const RpcDispatcher &m_dispatcher;
};

} // namespace menucfg::server
