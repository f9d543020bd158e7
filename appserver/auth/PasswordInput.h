#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace menucfg::server {

// Reads a new password for the passwd command: from the terminal without echo, asked twice, or
// as the first line of standard input when that is not a terminal. Never from the command line.
// Nothing, with the reason in *error, for an empty, too long or mistyped password.
std::optional<QByteArray> readNewPassword(QString *error);

} // namespace menucfg::server
