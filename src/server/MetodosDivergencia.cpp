/*
 * Wraps the server's GetDivergenciasMenu call, with the system as its only argument.
 */
#include "MetodosDivergencia.h"

#include <QJsonArray>

TRemoteValue GetDivergenciasMenu(TNetConnection &conexao, const QString &sistema)
{
    return conexao.call(QStringLiteral("GetDivergenciasMenu"), QJsonArray{sistema});
}
