/*
 * Fetches the three data packets an operator's effective menu is built from, one remote call after
 * another on a connection the caller keeps connected. Each answer goes through pacote, which
 * passes a data packet on and turns an error text or any other answer into ENetError, so the first
 * failing call stops the ones after it.
 */
#include "BuscaMenuEfetivo.h"

#include "MetodosRemotos.h"
#include "TNetConnection.h"

namespace {

QJsonObject pacote(const TRemoteValue &resposta, const QString &metodo, const TNetConnection &conexao)
{
    if (resposta.isDataPacket())
        return resposta.packet();
    if (resposta.isText())
        throw ENetError(ENetError::Kind::Rpc, resposta.text());
    throw ENetError(ENetError::Kind::BadAnswer,
                    QStringLiteral("O servidor %1 não respondeu %2 com um conjunto de dados.")
                        .arg(conexao.endPoint(), metodo));
}

} // namespace

TPacotesMenuEfetivo BuscaMenuEfetivo(TNetConnection &conexao, const QString &operador, const QString &sistema)
{
    TPacotesMenuEfetivo pacotes;
    pacotes.configuracao = pacote(GetMenuConfigurado(conexao, QStringLiteral("O"), operador, sistema),
                                  QStringLiteral("GetMenu"), conexao);
    // Labelled GetQueryData rather than GetMenu, because the grants come from a query and the
    // message should name the server method that answered.
    pacotes.concessoes =
        pacote(GetGruposConcedentes(conexao, sistema, operador), QStringLiteral("GetQueryData"), conexao);
    // Asked whatever the configuration holds: whether it has items is the effective menu's to say.
    pacotes.padrao = pacote(GetMenuPadrao(conexao, sistema), QStringLiteral("GetMenu"), conexao);
    return pacotes;
}
