/*
 * Ties a connection's connected state to this object's lifetime. encerra may run twice, once early
 * and again from the destructor, and each run sets the connection to disconnected.
 */
#include "TSequenciaChamadas.h"

#include "TNetConnection.h"

TSequenciaChamadas::TSequenciaChamadas(TNetConnection &conexao) : m_conexao(conexao)
{
    m_conexao.setConnected(true);
}

TSequenciaChamadas::~TSequenciaChamadas()
{
    encerra();
}

void TSequenciaChamadas::encerra()
{
    m_conexao.setConnected(false);
}
