#pragma once

#include "MontaParamQuery.h"
#include "TNetConnection.h"
#include "TRemoteValue.h"

#include <QString>

class TClientDataSet;

// The calls the module makes on the server object, one function per use, each with the
// arguments that use passes. The connection must be connected (TSequenciaChamadas); the
// functions return the server's answer untouched, apart from GetSistemasMenu, and raise
// ENetError when the call itself fails.

// The list of systems: lines "CODE=Name" separated by CR LF. Anything but a text (the list
// is never tested for an error) counts as an empty list.
QString GetSistemasMenu(TNetConnection &conexao, const QString &prefixoIdioma);

// The default menu of a system (the code with the language prefix, when there is one).
TRemoteValue GetMenuPadrao(TNetConnection &conexao, const QString &sistema);

// The stored configuration of an operator (tipo "O") or a group (tipo "G") for a system; a data
// packet without rows when none is stored. Also the import dialog's fetch.
TRemoteValue GetMenuConfigurado(TNetConnection &conexao, const QString &tipo, const QString &codigo,
                                const QString &sistema);

// The screens that an operator's groups give him in a system, with the highest kind each gives
// (columns DSBPL, NRTIPOMENU).
TRemoteValue GetGruposOperador(TNetConnection &conexao, const QString &sistema, const QString &operador);
QString SqlGruposOperador();

// The same grants with the group that gives each: one row per screen and group (DSBPL,
// CDGRUPOPER, DSGRUPOPER), groups in code order. Only a configurator may ask it.
TRemoteValue GetGruposConcedentes(TNetConnection &conexao, const QString &sistema, const QString &operador);
QString SqlGruposConcedentes();

// A query that the server permits, with its parameters in the order of the pairs (MontaParamQuery):
// a data packet with the rows, or an error text.
TRemoteValue GetQueryData(TNetConnection &conexao, const QString &sql,
                          const QList<TParametroQuery> &parametros);

// The lookups of the import dialog: operators (CDOPERADOR, NMOPERADOR; parameters P_CDOPERADOR
// and P_TCDOPERADOR) and groups (CDGRUPOPER, DSGRUPOPER; P_CDGRUPOPER and P_TCDGRUPOPER). The
// second parameter "T" selects every row; null selects the row of the code in the first.
QString SqlPesqOper();
QString SqlPesqGrupo();

// Stores the configuration of an operator or group for a system (the code without language
// prefix). An error text, or another value when it was stored.
TRemoteValue SetMenu(TNetConnection &conexao, const QString &tipo, const QString &codigo,
                     const QString &sistema, const TClientDataSet &configuracao);

// Captions and screen codes (DSCAPTIONGRU, DSBPLGRUP) of a group's menu items.
TRemoteValue getMenuGrupOper(TNetConnection &conexao, const QString &grupo);

// The default menu of the composite product PLS, always without language prefix.
TRemoteValue GetMenuPLS(TNetConnection &conexao);
