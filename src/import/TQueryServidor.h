#pragma once

#include "MontaParamQuery.h"
#include "TClientDataSet.h"

#include <QString>

class TNetConnection;

// A read-only query of a lookup. The host's shared database is reached through the application
// server in this system: the query's text must be one that the server permits (GetQueryData),
// and the server binds the parameters.
class TQueryServidor final
{
public:
    // The parameters in the order the text names them, all without value at first.
    TQueryServidor(const QString &sql, const QStringList &parametros);

    void Close();
    // A null value sends the parameter without value.
    void SetParam(const QString &nome, const QVariant &valor);
    // Runs the query inside a connected sequence of calls. A connection failure raises ENetError;
    // an error text of the server, or an answer that is no data packet, raises EDatabaseError
    // with the server's text. The rows before the failure are gone either way.
    void Open(TNetConnection &conexao);

    TClientDataSet &DataSet() { return m_dataSet; }
    bool IsEmpty() const { return m_dataSet.isEmpty(); }

private:
    QString m_sql;
    QList<TParametroQuery> m_parametros;
    TClientDataSet m_dataSet;
};
