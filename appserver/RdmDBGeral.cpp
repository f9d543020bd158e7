/*
 * Registers remote methods with a dispatcher. Each entry names a method, lists its positional
 * arguments in order with their types, and maps the checked arguments onto one service call. The
 * dispatcher checks the count and types before any handler runs, so the handlers index args and
 * call toString within the declared list. The lambdas capture the services by reference, so each
 * service must outlive any dispatch through these entries.
 */
#include "RdmDBGeral.h"

#include <QJsonObject>

namespace menucfg::server {

namespace {

RevisionAuthor authorOf(const CallContext &context)
{
    // The author of a change is the operator code from the call's context together with the
    // caller's address read as UTF-8 text.
    return RevisionAuthor{context.operatorCode, QString::fromUtf8(context.address)};
}

} // namespace

void registerRdmDBGeral(RpcDispatcher &dispatcher, MenuService &service)
{
    using Arg = RpcDispatcher::Arg;
    constexpr auto Text = RpcDispatcher::ArgType::Text;
    constexpr auto Packet = RpcDispatcher::ArgType::Packet;

    dispatcher.add(
        QStringLiteral("GetSistemasMenu"), {Arg{QStringLiteral("prefixo de idioma"), Text}},
        [&service](const QJsonArray &args) { return service.getSistemasMenu(args[0].toString()); });

    // The leading constant ("9999") and the trailing flag ("S") select nothing here.
    dispatcher.add(QStringLiteral("GetMenu"),
                   {Arg{QStringLiteral("constante"), Text}, Arg{QStringLiteral("tipo"), Text},
                    Arg{QStringLiteral("código"), Text}, Arg{QStringLiteral("sistema"), Text},
                    Arg{QStringLiteral("opção"), Text}},
                   [&service](const QJsonArray &args) {
                       // Only tipo, código and sistema reach the service, at indexes 1 to 3,
                       // because index 0 is the constant.
                       return service.getMenu(args[1].toString(), args[2].toString(), args[3].toString());
                   });

    // A large configuration is read row by row from the request's bytes.
    dispatcher.addRaw(
        QStringLiteral("SetMenu"),
        {Arg{QStringLiteral("constante"), Text}, Arg{QStringLiteral("tipo"), Text},
         Arg{QStringLiteral("código"), Text}, Arg{QStringLiteral("sistema"), Text},
         Arg{QStringLiteral("configuração"), Packet}},
        [&service](const QJsonArray &args, const CallContext &context) {
            // Used when the packet arrives parsed, through dispatch; by then args[4] has been
            // checked as a data packet.
            return service.setMenu(args[1].toString(), args[2].toString(), args[3].toString(),
                                   args[4].toObject(), authorOf(context));
        },
        4,
        [&service](const QJsonArray &args, QByteArrayView raw, const CallContext &context) {
            // Used through dispatchRaw: the dispatcher skips checking argument 4, which holds a
            // placeholder, and raw holds that packet's bytes for the service to read row by row.
            return service.setMenuPacket(args[1].toString(), args[2].toString(), args[3].toString(), raw,
                                         authorOf(context));
        });

    dispatcher.add(QStringLiteral("GetQueryData"),
                   {Arg{QStringLiteral("SQL"), Text}, Arg{QStringLiteral("parâmetros"), Text}},
                   [&service](const QJsonArray &args) {
                       // Both the statement and its parameters come as texts and go to the service
                       // unchanged.
                       return service.getQueryData(args[0].toString(), args[1].toString());
                   });

    dispatcher.add(
        QStringLiteral("getMenuGrupOper"), {Arg{QStringLiteral("grupo"), Text}},
        [&service](const QJsonArray &args) { return service.getMenuGrupOper(args[0].toString()); });
}

void registerHistoryMethods(RpcDispatcher &dispatcher, HistoryService &history)
{
    using Arg = RpcDispatcher::Arg;
    constexpr auto Text = RpcDispatcher::ArgType::Text;
    // These Arg values are shared by several methods, so the same names appear in their error
    // messages.
    const Arg kind{QStringLiteral("tipo"), Text};
    const Arg code{QStringLiteral("código"), Text};
    const Arg system{QStringLiteral("sistema"), Text};

    dispatcher.add(QStringLiteral("GetRevisoesMenu"), {kind, code, system},
                   [&history](const QJsonArray &args) {
                       return history.revisions(args[0].toString(), args[1].toString(), args[2].toString());
                   });
    dispatcher.add(QStringLiteral("GetRevisaoMenu"),
                   {kind, code, system, Arg{QStringLiteral("revisão"), Text}},
                   [&history](const QJsonArray &args) {
                       return history.revision(args[0].toString(), args[1].toString(), args[2].toString(),
                                               args[3].toString());
                   });
    const Arg edition{QStringLiteral("edição"), Text};
    dispatcher.add(QStringLiteral("RenovaEdicaoMenu"), {kind, code, system, edition},
                   [&history](const QJsonArray &args, const CallContext &context) {
                       // The only history method here that takes the context, so renewing a lease
                       // passes the caller as its author.
                       return history.renewLease(args[0].toString(), args[1].toString(), args[2].toString(),
                                                 args[3].toString(), authorOf(context));
                   });
    dispatcher.add(QStringLiteral("LiberaEdicaoMenu"), {kind, code, system, edition},
                   [&history](const QJsonArray &args) {
                       return history.releaseLease(args[0].toString(), args[1].toString(), args[2].toString(),
                                                   args[3].toString());
                   });
    dispatcher.add(QStringLiteral("GetAuditoriaMenu"),
                   {Arg{QStringLiteral("autor"), Text}, Arg{QStringLiteral("operador"), Text},
                    Arg{QStringLiteral("grupo"), Text}, system, Arg{QStringLiteral("desde"), Text},
                    Arg{QStringLiteral("até"), Text}},
                   [&history](const QJsonArray &args) {
                       // Arguments in order: author, operator, group, system, from, to.
                       return history.audit(args[0].toString(), args[1].toString(), args[2].toString(),
                                            args[3].toString(), args[4].toString(), args[5].toString());
                   });
}

void registerDriftMethods(RpcDispatcher &dispatcher, DriftService &drift)
{
    // One text argument, the system whose configurations are compared.
    dispatcher.add(QStringLiteral("GetDivergenciasMenu"),
                   {RpcDispatcher::Arg{QStringLiteral("sistema"), RpcDispatcher::ArgType::Text}},
                   [&drift](const QJsonArray &args) { return drift.report(args[0].toString()); });
}

} // namespace menucfg::server
