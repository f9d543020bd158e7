/*
 * Checks that QueryCatalog::find accepts only the catalog's own SQL texts. It returns the same
 * entry for a text whose runs of white space were changed, and null for anything else. Each entry
 * carries its parameter names in order.
 */
#include "QueryCatalog.h"

#include <gtest/gtest.h>

using menucfg::server::QueryCatalog;

namespace {

TEST(QueryCatalog, FindsTheSystemsQueriesWhateverTheirWhiteSpace)
{
    const QueryCatalog catalog;
    for (const QString &sql : {QueryCatalog::groupGrantsSql(), QueryCatalog::grantingGroupsSql(),
                               QueryCatalog::operatorLookupSql(), QueryCatalog::groupLookupSql()}) {
        const auto *query = catalog.find(sql);
        ASSERT_NE(query, nullptr) << sql.toStdString();
        QString reflowed = sql;
        reflowed.replace(QStringLiteral("\r\n"), QStringLiteral(" \n\t"));
        // Leading and trailing line breaks, and CRLF turned into space, newline and tab, must
        // still give the very same entry pointer.
        EXPECT_EQ(catalog.find(QStringLiteral("\r\n  ") + reflowed + QStringLiteral("\r\n")), query);
        EXPECT_EQ(catalog.find(QString(sql).replace(u' ', QStringLiteral("   "))), query);
    }
    EXPECT_EQ(catalog.find(QueryCatalog::groupGrantsSql())->parameters,
              QStringList({"P_SISTEMA", "P_CDOPERADOR"}));
}

TEST(QueryCatalog, RefusesAnythingElse)
{
    const QueryCatalog catalog;
    const QString grants = QueryCatalog::groupGrantsSql();
    // Changed case, a trailing semicolon, another table, white space removed, or white space added
    // where there was none each make a different text.
    const QStringList refused{
        QString(),
        QStringLiteral("SELECT 1"),
        grants + QStringLiteral(";"),
        grants + QStringLiteral("; DELETE FROM MENUOPER"),
        grants.toLower(),
        QString(grants).replace(QStringLiteral("MENUGRUPOP A"), QStringLiteral("MENUOPER A")),
        QString(grants).remove(QStringLiteral(" ")), // white space may change, not disappear
        QString(QueryCatalog::operatorLookupSql()).replace(QStringLiteral("'T'="), QStringLiteral("'T' =")),
    };
    for (const QString &sql : refused)
        EXPECT_EQ(catalog.find(sql), nullptr) << sql.toStdString();
}

} // namespace
