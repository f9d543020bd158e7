#pragma once

class TNetConnection;

// One sequence of remote calls: connected on construction (ENetError when that fails),
// disconnected when it ends, on every path out, an exception included. encerra() disconnects
// early, for callers that close the connection before they look at the answers.
class TSequenciaChamadas final
{
public:
    explicit TSequenciaChamadas(TNetConnection &conexao);
    ~TSequenciaChamadas();
    TSequenciaChamadas(const TSequenciaChamadas &) = delete;
    TSequenciaChamadas &operator=(const TSequenciaChamadas &) = delete;

    void encerra();

private:
    TNetConnection &m_conexao;
};
