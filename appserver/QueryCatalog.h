#pragma once

#include "TClientDataSet.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace menucfg::server {

// A query that the system itself sends through GetQueryData, with what it needs and returns.
struct AllowedQuery
{
    QString sql;              // as the client sends it, lines joined by CR LF
    QStringList parameters;   // named placeholders, upper case
    QStringList systemParams; // parameters that hold a system code (language prefix dropped)
    QList<TFieldDef> resultFields;
    QByteArray positionalSql;   // the same statement with "?" in place of each named parameter
    QStringList parameterOrder; // the name behind each "?", in order
};

// The closed list of queries that GetQueryData runs. Any other text is refused before it reaches
// the database: running whatever a client sends would hand the database to any client.
class QueryCatalog
{
public:
    QueryCatalog();

    // The query whose text equals the given one after white space is normalised; null if none.
    const AllowedQuery *find(const QString &sqlText) const;

    const QList<AllowedQuery> &queries() const { return m_queries; }

    // Runs of white space become one space; leading and trailing white space goes.
    static QString normalise(const QString &sqlText);

    // ":NAME" placeholders (outside quoted texts) as "?", with the names in order.
    static QByteArray positional(const QString &sqlText, QStringList *names);

    // The texts as the system sends them.
    static QString groupGrantsSql();
    // The same grants with the group that gives each (the effective menu's reasons).
    static QString grantingGroupsSql();
    static QString operatorLookupSql();
    static QString groupLookupSql();

private:
    QList<AllowedQuery> m_queries;
    QStringList m_keys; // normalised texts, parallel to m_queries
};

} // namespace menucfg::server
