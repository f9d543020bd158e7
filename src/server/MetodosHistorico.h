#pragma once

#include "TNetConnection.h"
#include "TRemoteValue.h"

#include <QDateTime>
#include <QString>

// The server's history of the configurations: our own methods beside the system's. Like the
// others they need a connected connection (TSequenciaChamadas), answer what the server answered
// and raise ENetError when the call itself fails.

// The revisions of an operator's ("O") or group's ("G") configuration of a system, newest first
// (NRREVISAO, CDAUTOR, NMAUTOR, DTREVISAO, DSENDERECO, NRITENS and the counts of the summary).
TRemoteValue GetRevisoesMenu(TNetConnection &conexao, const QString &tipo, const QString &codigo,
                             const QString &sistema);

// One revision in the menu dataset form, as a configuration read from the server (the system
// code may carry the language prefix, for the default captions of that language).
TRemoteValue GetRevisaoMenu(TNetConnection &conexao, const QString &tipo, const QString &codigo,
                            const QString &sistema, qint64 revisao);

// Filters of the audit log; empty texts and invalid times filter nothing.
struct TFiltroAuditoria
{
    QString autor;
    QString operador;
    QString grupo;
    QString sistema;
    QDateTime desde;
    QDateTime ate; // exclusive
};

// Every store that the filters let through, newest first (TPCONFIG, CDDONO, CDSISTEMA and the
// columns of GetRevisoesMenu).
TRemoteValue GetAuditoriaMenu(TNetConnection &conexao, const TFiltroAuditoria &filtro);

// Renews the editor's light lease on a configuration (edicao: the editor's own identifier); the
// others that have it open: CDOPERADOR, NMOPERADOR, DSENDERECO.
TRemoteValue RenovaEdicaoMenu(TNetConnection &conexao, const QString &tipo, const QString &codigo,
                              const QString &sistema, const QString &edicao);
TRemoteValue LiberaEdicaoMenu(TNetConnection &conexao, const QString &tipo, const QString &codigo,
                              const QString &sistema, const QString &edicao);

// Whether a SetMenu refusal says that the configuration was stored by someone else after it was
// read; the stored revision in *revisao.
bool EhConflitoVersao(const QString &erro, qint64 *revisao);
