#pragma once

#include "MontaParamQuery.h"
#include "TRemoteValue.h"

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

class TNetConnection;

// A code and a name, as the lookups list operators and groups.
struct TCodigoNome
{
    QString codigo;
    QString nome;
};

// The host's own calls to the application server. Every call is a short sequence (connect,
// call, disconnect); a failure is an ENetError, and an error text of the server becomes one too,
// so that the caller has a single kind of failure to show.
class TClienteServidor final
{
public:
    explicit TClienteServidor(TNetConnection &conexao);

    // The configuration of an operator for a system (menu dataset form), and the screens his
    // groups grant for it (upper-case screen codes).
    QJsonObject MenuOperador(const QString &operador, const QString &sistema);
    QJsonObject MenuPadrao(const QString &sistema);
    QSet<QString> TelasDosGrupos(const QString &operador, const QString &sistema);

    QList<TCodigoNome> Operadores();
    QList<TCodigoNome> Grupos();
    // The operator's name; empty when the server does not know him.
    QString NomeOperador(const QString &operador);

private:
    QJsonObject Pacote(const QString &metodo, const TRemoteValue &resultado) const;
    QJsonObject Consulta(const QString &sql, const QList<TParametroQuery> &parametros);
    QList<TCodigoNome> Lista(const QString &sql, const QString &codigo, const QString &todos);

    TNetConnection &m_conexao;
};
