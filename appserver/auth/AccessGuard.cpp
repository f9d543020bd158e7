/*
 * Decides, before the dispatcher runs a method, whether the caller may make it, and registers the
 * three session methods. check tests in a fixed order: sign-in and trusted contexts pass; then the
 * bearer token must name a live session through AuthService; then needsConfigurator splits the
 * operator's own reads from configurator work, which AuthService::canConfigure settles. Each
 * refusal is logged through logAccess with a call summary from describeCall. On success check
 * writes the session's operator into the context, and the session handlers read it there.
 */
#include "AccessGuard.h"

#include "AccessLog.h"
#include "AuthService.h"
#include "ParamText.h"
#include "QueryCatalog.h"

namespace menucfg::server {

namespace {

// What a refused call was about, for the log: the method and its short arguments.
QString describeCall(const QString &method, const QJsonArray &args)
{
    // The SQL text says nothing that the method name does not; passwords are never written.
    if (method == QLatin1String("GetQueryData") || method == AccessGuard::SignIn ||
        method == AccessGuard::ChangePassword)
        return method;
    // Every other method is summarised by its string arguments, each cut to 20 characters;
    // arguments that are not strings are left out. For example, ("GetMenu", ["GER", "O", "ABC"])
    // gives "GetMenu GER O ABC".
    QStringList texts;
    for (const QJsonValue &arg : args) {
        if (arg.isString())
            texts.append(arg.toString().left(20));
    }
    return method + u' ' + texts.join(u' ');
}

// True only when the query is the group-grants statement (compared after QueryCatalog::normalise)
// and its P_CDOPERADOR parameter is a text equal to the caller's own code. A missing argument
// reads as an empty string, so a short argument list gives false. The first P_CDOPERADOR found
// decides the result, and unparsable parameter text gives false.
bool ownGroupGrants(const QJsonArray &args, const QString &operatorCode)
{
    if (QueryCatalog::normalise(args.at(0).toString()) !=
        QueryCatalog::normalise(QueryCatalog::groupGrantsSql()))
        return false;
    const ParamTextResult parsed = parseParamText(args.at(1).toString());
    if (!parsed.ok())
        return false;
    for (const QueryParam &param : parsed.params) {
        if (param.name == QLatin1String("P_CDOPERADOR"))
            return param.type == QueryParam::Type::Text && param.value.toString() == operatorCode;
    }
    return false;
}

RpcError refusal(int code, const QString &message)
{
    return RpcError{code, message};
}

} // namespace

bool AccessGuard::needsConfigurator(const QString &method, const QJsonArray &args,
                                    const QString &operatorCode)
{
    // The list of systems is open to any session.
    if (method == QLatin1String("GetSistemasMenu"))
        return false;
    // GetMenu's second argument is the kind of configuration and its third is the owner. Only the
    // default menu (empty kind) and kind "O" for the caller's own code stay free. For example,
    // ("GER", "O", "ABC") called by operator ABC is free, while the same call by operator XYZ
    // needs a configurator.
    if (method == QLatin1String("GetMenu")) {
        const QString kind = args.at(1).toString();
        if (kind.isEmpty())
            return false; // a default menu
        return !(kind == QLatin1String("O") && args.at(2).toString() == operatorCode);
    }
    // A query is free only when it is exactly the caller's own group grants. Any other method name
    // falls through to true.
    if (method == QLatin1String("GetQueryData"))
        return !ownGroupGrants(args, operatorCode);
    return true;
}

std::optional<RpcError> AccessGuard::check(const QString &method, const QJsonArray &args,
                                           CallContext &context) const
{
    // A trusted context skips every test, including the session test, so its operatorCode stays
    // empty.
    if (method == SignIn || context.trusted)
        return std::nullopt;
    // Refused before any database work: a call without a token never reaches AuthService.
    if (context.bearer.isEmpty()) {
        logAccess(QStringLiteral("acesso recusado"), context.address, {},
                  describeCall(method, args) + QStringLiteral(" (sem sessão)"));
        return refusal(RpcCode::Unauthorized,
                       QStringLiteral("Acesso negado: entre com o código de operador e a senha"));
    }
    // sessionOperator can throw DatabaseError, which leaves check without logging a refusal.
    const std::optional<QString> operatorCode = m_auth.sessionOperator(context.bearer);
    if (!operatorCode) {
        logAccess(QStringLiteral("acesso recusado"), context.address, {},
                  describeCall(method, args) +
                      QStringLiteral(" (sessão inexistente, encerrada ou expirada)"));
        return refusal(RpcCode::Unauthorized,
                       QStringLiteral("Acesso negado: a sessão terminou ou expirou; entre de novo"));
    }
    // Written before the remaining tests, so that the session handlers and any allowed method see
    // the operator even when no configurator test follows.
    context.operatorCode = *operatorCode;
    // Signing out and changing one's own password need only the live session established above.
    if (method == SignOut || method == ChangePassword || !needsConfigurator(method, args, *operatorCode))
        return std::nullopt;
    // This is the last database test, reached only for configurator work.
    if (m_auth.canConfigure(*operatorCode))
        return std::nullopt;
    logAccess(QStringLiteral("acesso recusado"), context.address, *operatorCode,
              describeCall(method, args) + QStringLiteral(" (sem permissão de configurar menus)"));
    return refusal(RpcCode::Forbidden,
                   QStringLiteral("Acesso negado: o operador %1 não tem permissão para a configuração de "
                                  "menus; só lê o próprio menu")
                       .arg(*operatorCode));
}

// The handlers capture auth by reference, so the AuthService must outlive the dispatcher.
void registerSessionMethods(RpcDispatcher &dispatcher, AuthService &auth)
{
    using Arg = RpcDispatcher::Arg;
    constexpr auto Text = RpcDispatcher::ArgType::Text;
    dispatcher.add(AccessGuard::SignIn,
                   {Arg{QStringLiteral("operador"), Text}, Arg{QStringLiteral("senha"), Text}},
                   [&auth](const QJsonArray &args, const CallContext &context) {
                       return auth.signIn(args[0].toString(), args[1].toString(), context.address);
                   });
    // A trusted caller has no operator in the context, so it gets the "no session" text instead of
    // ending some session.
    dispatcher.add(AccessGuard::SignOut, {}, [&auth](const QJsonArray &, const CallContext &context) {
        if (context.operatorCode.isEmpty())
            return errorText(QStringLiteral("nenhuma sessão aberta"));
        return auth.signOut(context.bearer);
    });
    dispatcher.add(AccessGuard::ChangePassword,
                   {Arg{QStringLiteral("senha atual"), Text}, Arg{QStringLiteral("nova senha"), Text}},
                   [&auth](const QJsonArray &args, const CallContext &context) {
                       // The password change acts only on the session's own operator, never on a
                       // code taken from the arguments.
                       if (context.operatorCode.isEmpty())
                           return errorText(QStringLiteral("nenhuma sessão aberta"));
                       return auth.changePassword(context.operatorCode, args[0].toString(),
                                                  args[1].toString(), context.address, context.bearer);
                   });
}

} // namespace menucfg::server
