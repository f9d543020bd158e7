#pragma once

#include <QByteArray>
#include <QString>

namespace menucfg::server {

// One line per answered request on stderr. Only what an operator needs to follow the traffic:
// never a header value, a token, a password or a byte of the body.
struct RequestLogEntry
{
    QByteArray client;     // address:port
    QByteArray httpMethod; // "POST"
    QByteArray path;       // without the query
    QString rpcMethod;     // "GetMenu", "-" when none
    int status = 0;
    double seconds = 0;
    qint64 bytes = 0; // body bytes answered
};

class RequestLog
{
public:
    explicit RequestLog(bool enabled) : m_enabled(enabled) {}
    void write(const RequestLogEntry &entry) const;

private:
    bool m_enabled;
};

} // namespace menucfg::server
