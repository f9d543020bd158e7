#pragma once

#include <QString>
#include <stdexcept>

// Every failure of a remote call: a server that cannot be reached, a timeout, an HTTP error, an
// error answered by the server's protocol layer or an answer that cannot be read. The message is
// Portuguese, names the server and is meant to be shown to the user as it is.
class ENetError : public std::runtime_error
{
public:
    enum class Kind
    {
        NotConfigured, // no host, port or server name
        NotConnected,  // a call outside a connected sequence
        Busy,          // a call while another one is still waiting for its answer
        Unreachable,   // the connection could not be opened or was lost
        Timeout,       // no connection or no answer in time
        Http,          // an HTTP status other than 200 without a protocol error in the body
        Rpc,           // the server refused the call (JSON-RPC error object)
        BadAnswer,     // the answer is not a JSON-RPC answer to this call
    };

    ENetError(Kind kind, const QString &message, int code = 0);

    Kind kind() const { return m_kind; }
    QString message() const { return QString::fromUtf8(what()); }
    // The JSON-RPC error code for Rpc, the HTTP status for Http; 0 otherwise.
    int code() const { return m_code; }

private:
    Kind m_kind;
    int m_code;
};
