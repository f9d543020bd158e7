/*
 * Holds the fixed list of SQL texts that clients may run, each with its parameter names and the
 * field definitions of its result. The constructor builds each text, rewrites its ":NAME"
 * placeholders as "?" into UTF-8 bytes while recording the names in order, and keeps a
 * whitespace-collapsed key for each text. find looks up a client's text by that key. Keys and
 * queries share one index, so their order must stay in step.
 */
#include "QueryCatalog.h"

namespace menucfg::server {

namespace {

TFieldDef text(const QString &name, int size)
{
    // A string field of the given size; the last flag is left false.
    return TFieldDef{name, TFieldType::String, size, false};
}

TFieldDef integer(const QString &name)
{
    return TFieldDef{name, TFieldType::Integer, 0, false};
}

QString lines(const QStringList &parts)
{
    // Lines are joined with CR LF. Since lookups compare simplified text, line breaks and spacing
    // do not affect matching.
    return parts.join(QStringLiteral("\r\n"));
}

} // namespace

QString QueryCatalog::groupGrantsSql()
{
    return lines({QStringLiteral("SELECT"),
                  QStringLiteral("   A.DSBPLGRUP AS DSBPL, MAX(NRTPMENUGRUP) AS NRTIPOMENU"),
                  QStringLiteral("FROM"), QStringLiteral("   MENUGRUPOP A, OPERGRUPOP B"),
                  QStringLiteral("WHERE A.CDGRUPOPER = B.CDGRUPOPER"),
                  QStringLiteral("  AND A.CDSISTGRUP = :P_SISTEMA"),
                  QStringLiteral("  AND B.CDOPERADOR = :P_CDOPERADOR"),
                  QStringLiteral("  AND DSBPLGRUP IS NOT NULL"), QStringLiteral("  AND NRTPMENUGRUP >= 0"),
                  QStringLiteral("GROUP BY"), QStringLiteral("  A.DSBPLGRUP")});
}

QString QueryCatalog::grantingGroupsSql()
{
    return lines({QStringLiteral("SELECT"),
                  QStringLiteral("   A.DSBPLGRUP AS DSBPL, A.CDGRUPOPER, C.DSGRUPOPER"),
                  QStringLiteral("FROM"), QStringLiteral("   MENUGRUPOP A, OPERGRUPOP B, GRUPOPER C"),
                  QStringLiteral("WHERE A.CDGRUPOPER = B.CDGRUPOPER"),
                  QStringLiteral("  AND C.CDGRUPOPER = A.CDGRUPOPER"),
                  QStringLiteral("  AND A.CDSISTGRUP = :P_SISTEMA"),
                  QStringLiteral("  AND B.CDOPERADOR = :P_CDOPERADOR"),
                  QStringLiteral("  AND DSBPLGRUP IS NOT NULL"), QStringLiteral("  AND NRTPMENUGRUP >= 0"),
                  QStringLiteral("GROUP BY"), QStringLiteral("  A.DSBPLGRUP, A.CDGRUPOPER, C.DSGRUPOPER"),
                  QStringLiteral("ORDER BY"), QStringLiteral("  A.CDGRUPOPER, A.DSBPLGRUP")});
}

QString QueryCatalog::operatorLookupSql()
{
    return lines({QStringLiteral("SELECT CDOPERADOR, NMOPERADOR"), QStringLiteral("FROM OPERADOR"),
                  QStringLiteral("WHERE (CDOPERADOR = :P_CDOPERADOR) OR ('T'= :P_TCDOPERADOR)"),
                  QStringLiteral("ORDER BY CDOPERADOR")});
}

QString QueryCatalog::groupLookupSql()
{
    return lines({QStringLiteral("SELECT CDGRUPOPER, DSGRUPOPER"), QStringLiteral("FROM GRUPOPER"),
                  QStringLiteral("WHERE (CDGRUPOPER = :P_CDGRUPOPER) OR ('T' = :P_TCDGRUPOPER)"),
                  QStringLiteral("ORDER BY CDGRUPOPER")});
}

QueryCatalog::QueryCatalog()
{
    // The position of each entry here is the index that find returns through m_keys.
    m_queries = {
        AllowedQuery{groupGrantsSql(),
                     {QStringLiteral("P_SISTEMA"), QStringLiteral("P_CDOPERADOR")},
                     {QStringLiteral("P_SISTEMA")},
                     {text(QStringLiteral("DSBPL"), 10), integer(QStringLiteral("NRTIPOMENU"))}},
        AllowedQuery{grantingGroupsSql(),
                     {QStringLiteral("P_SISTEMA"), QStringLiteral("P_CDOPERADOR")},
                     {QStringLiteral("P_SISTEMA")},
                     {text(QStringLiteral("DSBPL"), 10), text(QStringLiteral("CDGRUPOPER"), 2),
                      text(QStringLiteral("DSGRUPOPER"), 30)}},
        AllowedQuery{operatorLookupSql(),
                     {QStringLiteral("P_CDOPERADOR"), QStringLiteral("P_TCDOPERADOR")},
                     {},
                     {text(QStringLiteral("CDOPERADOR"), 12), text(QStringLiteral("NMOPERADOR"), 40)}},
        AllowedQuery{groupLookupSql(),
                     {QStringLiteral("P_CDGRUPOPER"), QStringLiteral("P_TCDGRUPOPER")},
                     {},
                     {text(QStringLiteral("CDGRUPOPER"), 2), text(QStringLiteral("DSGRUPOPER"), 30)}},
    };
    for (AllowedQuery &query : m_queries) {
        // Names are recorded in order of appearance, for example P_SISTEMA then P_CDOPERADOR for
        // the first query, which is the order the "?" marks expect their values.
        query.positionalSql = positional(query.sql, &query.parameterOrder);
        // Appended in the same order as m_queries, so a key's index is its query's index.
        m_keys.append(normalise(query.sql));
    }
}

const AllowedQuery *QueryCatalog::find(const QString &sqlText) const
{
    // Both sides are normalised alike. Case is not folded, so "select" does not match "SELECT".
    const qsizetype index = m_keys.indexOf(normalise(sqlText));
    // The pointer refers into m_queries and stays valid while the catalog lives unchanged.
    return index < 0 ? nullptr : &m_queries.at(index);
}

QByteArray QueryCatalog::positional(const QString &sqlText, QStringList *names)
{
    QString out;
    QChar quote;
    for (qsizetype i = 0; i < sqlText.size(); ++i) {
        const QChar c = sqlText.at(i);
        // Inside a literal, only the same quote character closes it, so a colon in 'T' or in a
        // quoted name is copied unchanged. A doubled quote closes and reopens the literal, with
        // the same result.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u':' && i + 1 < sqlText.size() &&
                   (sqlText.at(i + 1).isLetter() || sqlText.at(i + 1) == u'_')) {
            qsizetype end = i + 1;
            while (end < sqlText.size() && (sqlText.at(end).isLetterOrNumber() || sqlText.at(end) == u'_'))
                ++end;
            // Each occurrence is appended, so a name used twice is listed twice; names must not be
            // null.
            names->append(sqlText.mid(i + 1, end - i - 1).toUpper());
            out += u'?';
            // Together with the loop's increment, scanning resumes at the first character after
            // the name. For example, "A = :P_SISTEMA" becomes "A = ?" with names [P_SISTEMA].
            i = end - 1;
            continue;
        }
        out += c;
    }
    return out.toUtf8();
}

QString QueryCatalog::normalise(const QString &sqlText)
{
    // Trims both ends and turns every run of whitespace, CR LF included, into a single space.
    return sqlText.simplified();
}

} // namespace menucfg::server
