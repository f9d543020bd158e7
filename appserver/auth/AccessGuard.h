#pragma once

#include "RpcDispatcher.h"

#include <QJsonArray>
#include <QString>
#include <optional>

namespace menucfg::server {

class AuthService;

// The server's rule of who may call what (the dispatcher's gate):
// - signing in needs nothing; the shared token (or an open server) may do everything;
// - any other call needs a live session; signing out and changing one's own password need
//   nothing more;
// - a session may read the list of systems and the default menus, its operator's own
//   configurations and the screens that his groups grant him;
// - everything else (storing a configuration, reading another operator's or any group's
//   configuration, the group screens for the composite product, the lookups of operators and
//   groups, any other query) only a configurator may do: an operator whose effective menu of the
//   host's module holds the menu configuration screen.
// Every refusal is logged with the address, the operator and the call, never the token.
class AccessGuard
{
public:
    static inline const QString SignIn = QStringLiteral("AbreSessao");
    static inline const QString SignOut = QStringLiteral("FechaSessao");
    static inline const QString ChangePassword = QStringLiteral("AlteraSenha");

    explicit AccessGuard(AuthService &auth) : m_auth(auth) {}

    std::optional<RpcError> check(const QString &method, const QJsonArray &args, CallContext &context) const;

    // Whether the call reaches beyond the operator's own menus.
    static bool needsConfigurator(const QString &method, const QJsonArray &args, const QString &operatorCode);

private:
    AuthService &m_auth;
};

// Registers the sign-in, sign-out and password change methods of the server object.
void registerSessionMethods(RpcDispatcher &dispatcher, AuthService &auth);

} // namespace menucfg::server
