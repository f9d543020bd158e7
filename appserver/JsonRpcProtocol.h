#pragma once

#include "RpcDispatcher.h"

#include <QByteArray>
#include <QJsonValue>

namespace menucfg::server {

// The JSON-RPC 2.0 envelope: reads one call from a request body, checks it, has the dispatcher
// run it and writes the answer. Knows nothing of sockets, so it is tested without them.
class JsonRpcProtocol
{
public:
    explicit JsonRpcProtocol(const RpcDispatcher &dispatcher);

    // The answer body for a request body (always a JSON-RPC answer, result or error).
    QByteArray handle(const QByteArray &body) const;

    static QByteArray errorResponse(const RpcError &error, const QJsonValue &id = QJsonValue::Null);
    static QByteArray resultResponse(const QJsonValue &id, const QByteArray &resultJson);

private:
    const RpcDispatcher &m_dispatcher;
};

} // namespace menucfg::server
