#include "RpcDispatcher.h"

#include "TDataPacket.h"

#include <QJsonObject>

namespace menucfg::server {

namespace {

QString describe(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("nulo");
    case QJsonValue::Bool:
        return QStringLiteral("um valor lógico");
    case QJsonValue::Double:
        return QStringLiteral("um número");
    case QJsonValue::String:
        return QStringLiteral("um texto");
    case QJsonValue::Array:
        return QStringLiteral("uma lista");
    case QJsonValue::Object:
        return QStringLiteral("um objeto");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nada");
}

bool accepts(RpcDispatcher::ArgType type, const QJsonValue &value)
{
    if (type == RpcDispatcher::ArgType::Text)
        return value.isString();
    return value.isObject() && isDataPacket(value.toObject());
}

} // namespace

void RpcDispatcher::add(const QString &method, QList<Arg> args, Handler handler)
{
    m_entries[method.toLower()] = Entry{method, std::move(args), std::move(handler)};
}

RpcDispatcher::Outcome RpcDispatcher::dispatch(const QString &method, const QJsonArray &params) const
{
    const auto found = m_entries.find(method.toLower());
    if (found == m_entries.end())
        return RpcError{RpcCode::MethodNotFound, QStringLiteral("Método desconhecido: ") + method};
    const Entry &entry = found->second;
    if (params.size() != entry.args.size())
        return RpcError{RpcCode::InvalidParams, QStringLiteral("%1 espera %2 argumentos, recebeu %3")
                                                    .arg(entry.method)
                                                    .arg(entry.args.size())
                                                    .arg(params.size())};
    for (qsizetype i = 0; i < params.size(); ++i) {
        const Arg &arg = entry.args.at(i);
        if (!accepts(arg.type, params.at(i)))
            return RpcError{RpcCode::InvalidParams,
                            QStringLiteral("%1: o argumento %2 (%3) deve ser %4, recebido %5")
                                .arg(entry.method)
                                .arg(i + 1)
                                .arg(arg.name,
                                     arg.type == ArgType::Text ? QStringLiteral("um texto")
                                                               : QStringLiteral("um pacote de dados"),
                                     describe(params.at(i)))};
    }
    return entry.handler(params);
}

QStringList RpcDispatcher::methods() const
{
    QStringList names;
    for (const auto &entry : m_entries)
        names.append(entry.second.method);
    return names;
}

} // namespace menucfg::server
