#include "RequestLog.h"

#include <QDateTime>
#include <cstdio>

namespace menucfg::server {

namespace {

// The request line is the client's text: keep it printable and short in the log.
QByteArray printable(const QByteArray &text, qsizetype max)
{
    QByteArray out = text.left(max);
    for (char &c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F || c == '"')
            c = '?';
    }
    return out;
}

} // namespace

void RequestLog::write(const RequestLogEntry &entry) const
{
    if (!m_enabled)
        return;
    const QByteArray when = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toLatin1();
    // One call: stdio locks the stream around it, so lines of different threads do not mix.
    std::fprintf(stderr, "%s %s \"%s %s\" %s %d %.2fms %lld\n", when.constData(), entry.client.constData(),
                 printable(entry.httpMethod, 16).constData(), printable(entry.path, 200).constData(),
                 printable(entry.rpcMethod.toUtf8(), 40).constData(), entry.status, entry.seconds * 1000.0,
                 static_cast<long long>(entry.bytes));
}

} // namespace menucfg::server
