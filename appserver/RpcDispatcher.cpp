/*
 * Keeps a table of remote methods keyed by lower-case name and runs each call through fixed steps:
 * look up, check the arguments, ask the gate, call the handler. check refuses a wrong count, a
 * wrong type, a text holding U+0000 or a lone surrogate anywhere in the value, and a text longer
 * than its limit. dispatchRaw follows the same steps for methods added with addRaw but leaves the
 * byte argument to its handler. Errors come back inside the Outcome as RpcError values.
 */
#include "RpcDispatcher.h"

#include "ArgumentLimits.h"
#include "TDataPacket.h"

#include <QJsonObject>

namespace menucfg::server {

namespace {

// Names the kind of value received for the error message; Undefined, which has no JSON form, is
// named "nada".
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
    // A packet must be an object and also pass isDataPacket.
    return value.isObject() && isDataPacket(value.toObject());
}

// Why a text cannot be stored as it came: a U+0000 ends a text in the databases' C interfaces, and
// a lone UTF-16 surrogate has no UTF-8 form (the drivers would store something else). Empty when
// the text is sound.
QString textFault(QStringView text)
{
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (c == 0)
            return QStringLiteral("contém o caractere nulo (U+0000)");
        // A pair needs the low surrogate right after the high one; a high surrogate at the end, or
        // before any other unit, falls through to the lone case.
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(text[i + 1].unicode())) {
            ++i; // a pair: one character beyond the basic plane
            continue;
        }
        if (QChar::isSurrogate(c))
            return QStringLiteral("contém um substituto UTF-16 isolado (\\u%1)")
                .arg(int(c), 4, 16, QChar(u'0'));
    }
    return {};
}

// The first unsound text anywhere in a value: strings, keys of objects, items of lists.
QString valueFault(const QJsonValue &value)
{
    if (value.isString())
        return textFault(value.toString());
    if (value.isArray()) {
        for (const QJsonValue &item : value.toArray()) {
            if (QString fault = valueFault(item); !fault.isEmpty())
                return fault;
        }
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        // Both the key and the value of each member are checked, the key first.
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (QString fault = textFault(it.key()); !fault.isEmpty())
                return fault;
            if (QString fault = valueFault(it.value()); !fault.isEmpty())
                return fault;
        }
    }
    return {};
}

} // namespace

void RpcDispatcher::add(const QString &method, QList<Arg> args, Handler handler)
{
    // A handler without context is wrapped into one that ignores it, so every entry holds the same
    // handler type.
    add(method, std::move(args),
        [handler = std::move(handler)](const QJsonArray &params, const CallContext &) {
            return handler(params);
        });
}

void RpcDispatcher::add(const QString &method, QList<Arg> args, ContextHandler handler)
{
    // Adding under a name that matches an earlier one in any letter case replaces that entry, even
    // one added by addRaw.
    m_entries[method.toLower()] = Entry{method, std::move(args), std::move(handler)};
}

void RpcDispatcher::addRaw(const QString &method, QList<Arg> args, ContextHandler handler, int rawIndex,
                           RawHandler rawHandler)
{
    m_entries[method.toLower()] =
        Entry{method, std::move(args), std::move(handler), rawIndex, std::move(rawHandler)};
}

int RpcDispatcher::rawArgument(const QString &method) const
{
    const auto found = m_entries.find(method.toLower());
    // Answers -1 both for an unknown method and for one without a raw handler.
    return found == m_entries.end() || !found->second.rawHandler ? -1 : found->second.rawIndex;
}

std::optional<RpcError> RpcDispatcher::check(const Entry &entry, const QJsonArray &params, int skip) const
{
    // The count is checked first, so every later at(i) is in range and the handlers can index
    // their arguments.
    if (params.size() != entry.args.size())
        return RpcError{RpcCode::InvalidParams, QStringLiteral("%1 espera %2 argumentos, recebeu %3")
                                                    .arg(entry.method)
                                                    .arg(entry.args.size())
                                                    .arg(params.size())};
    for (qsizetype i = 0; i < params.size(); ++i) {
        // Only dispatchRaw passes an index here; dispatch passes -1, which matches no argument.
        if (i == skip)
            continue; // read from the bytes by the handler, which checks every cell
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
        if (const QString fault = valueFault(params.at(i)); !fault.isEmpty())
            return RpcError{RpcCode::InvalidParams, QStringLiteral("%1: o argumento %2 (%3) %4")
                                                        .arg(entry.method)
                                                        .arg(i + 1)
                                                        .arg(arg.name, fault)};
        // A negative limit means the argument has no length limit.
        const int limit = argumentLimit(entry.method, int(i));
        if (arg.type == ArgType::Text && limit >= 0) {
            const qsizetype length = characterCount(params.at(i).toString());
            // With a limit of 10, an 11-character text is refused and the message gives both
            // numbers.
            if (length > limit)
                return RpcError{RpcCode::InvalidParams,
                                QStringLiteral("%1: o argumento %2 (%3) tem %4 caracteres; o máximo é %5")
                                    .arg(entry.method)
                                    .arg(i + 1)
                                    .arg(arg.name)
                                    .arg(length)
                                    .arg(limit)};
        }
    }
    return std::nullopt;
}

RpcDispatcher::Outcome RpcDispatcher::dispatch(const QString &method, const QJsonArray &params,
                                               CallContext context) const
{
    const auto found = m_entries.find(method.toLower());
    if (found == m_entries.end())
        return RpcError{RpcCode::MethodNotFound, QStringLiteral("Método desconhecido: ") + method};
    const Entry &entry = found->second;
    if (std::optional<RpcError> error = check(entry, params, -1))
        return *error;
    // The gate runs only after the arguments pass, and it gets the context by reference, so what
    // it fills in reaches the handler; without a gate every checked call runs.
    if (m_gate) {
        if (std::optional<RpcError> refused = m_gate(entry.method, params, context))
            return *refused;
    }
    return entry.handler(params, context);
}

RpcDispatcher::Outcome RpcDispatcher::dispatchRaw(const QString &method, const QJsonArray &params,
                                                  QByteArrayView raw, CallContext context) const
{
    const auto found = m_entries.find(method.toLower());
    // A method with no raw handler is reported as unknown here, so callers ask rawArgument first.
    if (found == m_entries.end() || !found->second.rawHandler)
        return RpcError{RpcCode::MethodNotFound, QStringLiteral("Método desconhecido: ") + method};
    const Entry &entry = found->second;
    // The placeholder at the raw index is skipped; every other argument is checked as in dispatch.
    if (std::optional<RpcError> error = check(entry, params, entry.rawIndex))
        return *error;
    if (m_gate) {
        if (std::optional<RpcError> refused = m_gate(entry.method, params, context))
            return *refused;
    }
    return entry.rawHandler(params, raw, context);
}

QStringList RpcDispatcher::methods() const
{
    QStringList names;
    // Names come back as first registered, in the order of their lower-case keys.
    for (const auto &entry : m_entries)
        names.append(entry.second.method);
    return names;
}

} // namespace menucfg::server
