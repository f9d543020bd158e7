#pragma once

#include <QByteArray>
#include <QString>

namespace menucfg::server {

// Who makes a call, as far as the transport can tell; the access rule fills in the operator.
struct CallContext
{
    QByteArray address;   // the client's IP address
    QByteArray bearer;    // the token of "Authorization: Bearer"; empty when none came
    bool trusted = false; // the shared token (server-to-server, tests) or an open server
    QString operatorCode; // the operator of the session, once the access rule found it
};

} // namespace menucfg::server
