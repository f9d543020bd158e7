#pragma once

#include <QString>

namespace menucfg::server {

// One line on stderr about a sign-in or a refused call: who (address, operator) and what, never a
// password or a token. Texts that came from the client are cut short and kept printable.
void logAccess(const QString &event, const QByteArray &address, const QString &operatorCode,
               const QString &detail);

} // namespace menucfg::server
