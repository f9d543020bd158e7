#pragma once

#include "CallContext.h"
#include "RemoteResult.h"

#include <QJsonArray>
#include <QList>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <variant>

namespace menucfg::server {

// JSON-RPC error codes of the server.
namespace RpcCode {
inline constexpr int ParseError = -32700;
inline constexpr int InvalidRequest = -32600;
inline constexpr int MethodNotFound = -32601;
inline constexpr int InvalidParams = -32602;
inline constexpr int InternalError = -32603;
inline constexpr int Unauthorized = -32001;
inline constexpr int TooLarge = -32002;
inline constexpr int Forbidden = -32003;
} // namespace RpcCode

struct RpcError
{
    int code;
    QString message;
};

// Finds the handler of a method by name and checks its positional arguments before calling
// it, so that a handler only ever sees the arguments it declared.
class RpcDispatcher
{
public:
    enum class ArgType
    {
        Text,
        Packet
    };
    struct Arg
    {
        QString name; // as the error message names it
        ArgType type;
    };
    using Handler = std::function<RemoteResult(const QJsonArray &args)>;
    using ContextHandler = std::function<RemoteResult(const QJsonArray &args, const CallContext &context)>;
    // A handler that takes one of its packets as the request's bytes, to read its rows where
    // they lie; the other arguments come as usual.
    using RawHandler =
        std::function<RemoteResult(const QJsonArray &args, QByteArrayView raw, const CallContext &context)>;
    // Decides whether a call with checked arguments may run; an error refuses it. It may fill in
    // the context (the operator) for the handler.
    using Gate = std::function<std::optional<RpcError>(const QString &method, const QJsonArray &args,
                                                       CallContext &context)>;
    using Outcome = std::variant<RemoteResult, RpcError>;

    void add(const QString &method, QList<Arg> args, Handler handler);
    void add(const QString &method, QList<Arg> args, ContextHandler handler);
    // A method whose packet argument rawIndex may also come as bytes.
    void addRaw(const QString &method, QList<Arg> args, ContextHandler handler, int rawIndex,
                RawHandler rawHandler);
    void setGate(Gate gate) { m_gate = std::move(gate); }
    Outcome dispatch(const QString &method, const QJsonArray &params, CallContext context = {}) const;
    // The argument of a method that may come as bytes; -1 for none.
    int rawArgument(const QString &method) const;
    // As dispatch, with that argument as bytes (params holds a placeholder in its place).
    Outcome dispatchRaw(const QString &method, const QJsonArray &params, QByteArrayView raw,
                        CallContext context = {}) const;
    QStringList methods() const;

private:
    struct Entry
    {
        QString method;
        QList<Arg> args;
        ContextHandler handler;
        int rawIndex = -1;
        RawHandler rawHandler;
    };
    std::optional<RpcError> check(const Entry &entry, const QJsonArray &params, int skip) const;
    // Method names are matched without regard to letter case, as late-bound calls always were.
    std::map<QString, Entry> m_entries;
    Gate m_gate;
};

} // namespace menucfg::server
