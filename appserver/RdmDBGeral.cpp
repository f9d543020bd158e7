#include "RdmDBGeral.h"

#include <QJsonObject>

namespace menucfg::server {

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
                       return service.getMenu(args[1].toString(), args[2].toString(), args[3].toString());
                   });

    // A large configuration is read row by row from the request's bytes.
    dispatcher.addRaw(
        QStringLiteral("SetMenu"),
        {Arg{QStringLiteral("constante"), Text}, Arg{QStringLiteral("tipo"), Text},
         Arg{QStringLiteral("código"), Text}, Arg{QStringLiteral("sistema"), Text},
         Arg{QStringLiteral("configuração"), Packet}},
        [&service](const QJsonArray &args, const CallContext &) {
            return service.setMenu(args[1].toString(), args[2].toString(), args[3].toString(),
                                   args[4].toObject());
        },
        4,
        [&service](const QJsonArray &args, QByteArrayView raw, const CallContext &) {
            return service.setMenuPacket(args[1].toString(), args[2].toString(), args[3].toString(), raw);
        });

    dispatcher.add(QStringLiteral("GetQueryData"),
                   {Arg{QStringLiteral("SQL"), Text}, Arg{QStringLiteral("parâmetros"), Text}},
                   [&service](const QJsonArray &args) {
                       return service.getQueryData(args[0].toString(), args[1].toString());
                   });

    dispatcher.add(
        QStringLiteral("getMenuGrupOper"), {Arg{QStringLiteral("grupo"), Text}},
        [&service](const QJsonArray &args) { return service.getMenuGrupOper(args[0].toString()); });
}

} // namespace menucfg::server
