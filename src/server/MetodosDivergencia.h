#pragma once

#include "TNetConnection.h"
#include "TRemoteValue.h"

#include <QString>

// How the stored configurations of a system drifted from its default menu: one row per
// configuration and screen, TPCONFIG ("O"/"G"), CDDONO, NMDONO, TPDIVERGENCIA ("F": lacks the
// default screen; "S": holds a screen the default menu no longer has), DSBPL, DSCAPTION. Operators
// first, then groups, by code. Like the other methods it needs a connected connection, answers
// what the server answered (an error text beginning with "ERRO_MENU" for a system without a
// default menu) and raises ENetError when the call itself fails.
TRemoteValue GetDivergenciasMenu(TNetConnection &conexao, const QString &sistema);

// The values of TPDIVERGENCIA.
inline const QString DivergenciaFalta = QStringLiteral("F");
inline const QString DivergenciaSobra = QStringLiteral("S");
