/*
 * Writes one timestamped access line to stderr for each event. Texts taken from the client are cut
 * to a fixed length, and their unprintable characters and double quotes become '?', so an entry
 * cannot break its line or its quoted operator field.
 */
#include "AccessLog.h"

#include <QDateTime>
#include <cstdio>

namespace menucfg::server {

namespace {

QString printable(const QString &text, qsizetype max)
{
    QString out = text.left(max);
    for (QChar &c : out) {
        // Double quotes are replaced because the operator code is printed between them.
        if (!c.isPrint() || c == u'"')
            c = u'?';
    }
    return out;
}

} // namespace

void logAccess(const QString &event, const QByteArray &address, const QString &operatorCode,
               const QString &detail)
{
    // UTC with milliseconds, so lines from several servers sort by time.
    const QByteArray when = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toLatin1();
    const QString who = operatorCode.isEmpty() ? QStringLiteral("-") : printable(operatorCode, 20);
    const QByteArray line =
        QStringLiteral("%1 %2 operador \"%3\": %4")
            .arg(event, QString::fromLatin1(address.left(64)), who, printable(detail, 300))
            .toUtf8();
    std::fprintf(stderr, "%s %s\n", when.constData(), line.constData());
}

} // namespace menucfg::server
