/*
 * Holds a query's text and its named parameters, sends both to the server on Open, and keeps the
 * returned packet in a client data set.
 */
#include "TQueryServidor.h"

#include "MetodosRemotos.h"

TQueryServidor::TQueryServidor(const QString &sql, const QStringList &parametros) : m_sql(sql)
{
    for (const QString &nome : parametros)
        m_parametros.append({nome, QVariant()});
}

void TQueryServidor::Close()
{
    m_dataSet.close();
}

void TQueryServidor::SetParam(const QString &nome, const QVariant &valor)
{
    for (TParametroQuery &parametro : m_parametros) {
        // Names match regardless of letter case and the first match wins; a name not in the list
        // throws.
        if (parametro.first.compare(nome, Qt::CaseInsensitive) == 0) {
            parametro.second = valor;
            return;
        }
    }
    throw EDatabaseError(QStringLiteral("Parâmetro %1 não encontrado na consulta.").arg(nome));
}

void TQueryServidor::Open(TNetConnection &conexao)
{
    Close();
    const TRemoteValue resposta = GetQueryData(conexao, m_sql, m_parametros);
    // A text answer is the server's error message and becomes the exception's text.
    if (resposta.isText())
        throw EDatabaseError(resposta.text());
    if (!resposta.isDataPacket())
        throw EDatabaseError(QStringLiteral("Resposta inesperada do servidor de aplicação."));
    m_dataSet.setData(resposta.packet());
}
