/*
 * Wraps each server call the module makes: GetMenu for default and configured menus through one
 * helper, SetMenu with the dataset's bytes as payload, and GetQueryData for the fixed SQL texts
 * defined here, whose named parameters MontaParamQuery serialises. The SQL texts are built once,
 * as static strings with lines joined by CR LF, and handed back by value. Apart from
 * GetSistemasMenu, which keeps only the text of the answer, every function returns the server's
 * answer as it came.
 */
#include "MetodosRemotos.h"

#include "MontaParamQuery.h"
#include "TClientDataSet.h"

#include <QJsonArray>
#include <QStringList>

namespace {

// What the server's GetMenu and SetMenu expect in their first and last text arguments.
const QString Constante9999 = QStringLiteral("9999");
const QString FlagS = QStringLiteral("S");

TRemoteValue getMenu(TNetConnection &conexao, const QString &tipo, const QString &codigo,
                     const QString &sistema)
{
    // An empty tipo and codigo ask for the default menu; GetMenuPadrao and GetMenuPLS use that
    // form, GetMenuConfigurado passes real ones.
    return conexao.call(QStringLiteral("GetMenu"), QJsonArray{Constante9999, tipo, codigo, sistema, FlagS});
}

QString linhasSql(const QStringList &linhas)
{
    return linhas.join(QLatin1String("\r\n"));
}

} // namespace

QString GetSistemasMenu(TNetConnection &conexao, const QString &prefixoIdioma)
{
    // Only the text of the answer is kept; the caller never sees whether the server sent something
    // else.
    return conexao.call(QStringLiteral("GetSistemasMenu"), QJsonArray{prefixoIdioma}).text();
}

TRemoteValue GetMenuPadrao(TNetConnection &conexao, const QString &sistema)
{
    return getMenu(conexao, QString(), QString(), sistema);
}

TRemoteValue GetMenuConfigurado(TNetConnection &conexao, const QString &tipo, const QString &codigo,
                                const QString &sistema)
{
    return getMenu(conexao, tipo, codigo, sistema);
}

QString SqlGruposOperador()
{
    // Grouped by screen, so an operator in several groups granting the same screen gets one row
    // carrying the highest NRTPMENUGRUP; rows without a screen or with a negative kind are left
    // out.
    static const QString sql = linhasSql({
        QStringLiteral("SELECT"),
        QStringLiteral("   A.DSBPLGRUP AS DSBPL, MAX(NRTPMENUGRUP) AS NRTIPOMENU"),
        QStringLiteral("FROM"),
        QStringLiteral("   MENUGRUPOP A, OPERGRUPOP B"),
        QStringLiteral("WHERE A.CDGRUPOPER = B.CDGRUPOPER"),
        QStringLiteral("  AND A.CDSISTGRUP = :P_SISTEMA"),
        QStringLiteral("  AND B.CDOPERADOR = :P_CDOPERADOR"),
        QStringLiteral("  AND DSBPLGRUP IS NOT NULL"),
        QStringLiteral("  AND NRTPMENUGRUP >= 0"),
        QStringLiteral("GROUP BY"),
        QStringLiteral("  A.DSBPLGRUP"),
    });
    return sql;
}

TRemoteValue GetGruposOperador(TNetConnection &conexao, const QString &sistema, const QString &operador)
{
    return GetQueryData(conexao, SqlGruposOperador(),
                        {{QStringLiteral("P_SISTEMA"), sistema}, {QStringLiteral("P_CDOPERADOR"), operador}});
}

QString SqlGruposConcedentes()
{
    // Here the group is part of the grouping key, so a screen granted by two groups gives two
    // rows; the GROUP BY only removes duplicates from the join, and ORDER BY lists groups in code
    // order, screens within each.
    static const QString sql = linhasSql({
        QStringLiteral("SELECT"),
        QStringLiteral("   A.DSBPLGRUP AS DSBPL, A.CDGRUPOPER, C.DSGRUPOPER"),
        QStringLiteral("FROM"),
        QStringLiteral("   MENUGRUPOP A, OPERGRUPOP B, GRUPOPER C"),
        QStringLiteral("WHERE A.CDGRUPOPER = B.CDGRUPOPER"),
        QStringLiteral("  AND C.CDGRUPOPER = A.CDGRUPOPER"),
        QStringLiteral("  AND A.CDSISTGRUP = :P_SISTEMA"),
        QStringLiteral("  AND B.CDOPERADOR = :P_CDOPERADOR"),
        QStringLiteral("  AND DSBPLGRUP IS NOT NULL"),
        QStringLiteral("  AND NRTPMENUGRUP >= 0"),
        QStringLiteral("GROUP BY"),
        QStringLiteral("  A.DSBPLGRUP, A.CDGRUPOPER, C.DSGRUPOPER"),
        QStringLiteral("ORDER BY"),
        QStringLiteral("  A.CDGRUPOPER, A.DSBPLGRUP"),
    });
    return sql;
}

TRemoteValue GetGruposConcedentes(TNetConnection &conexao, const QString &sistema, const QString &operador)
{
    return GetQueryData(conexao, SqlGruposConcedentes(),
                        {{QStringLiteral("P_SISTEMA"), sistema}, {QStringLiteral("P_CDOPERADOR"), operador}});
}

TRemoteValue GetQueryData(TNetConnection &conexao, const QString &sql,
                          const QList<TParametroQuery> &parametros)
{
    return conexao.call(QStringLiteral("GetQueryData"), QJsonArray{sql, MontaParamQuery(parametros)});
}

QString SqlPesqOper()
{
    // With P_TCDOPERADOR set to "T" the OR admits every operator; otherwise only the row whose
    // code equals P_CDOPERADOR matches. SqlPesqGrupo follows the same rule for groups.
    static const QString sql = linhasSql({
        QStringLiteral("SELECT CDOPERADOR, NMOPERADOR"),
        QStringLiteral("FROM OPERADOR"),
        QStringLiteral("WHERE (CDOPERADOR = :P_CDOPERADOR) OR ('T'= :P_TCDOPERADOR)"),
        QStringLiteral("ORDER BY CDOPERADOR"),
    });
    return sql;
}

QString SqlPesqGrupo()
{
    static const QString sql = linhasSql({
        QStringLiteral("SELECT CDGRUPOPER, DSGRUPOPER"),
        QStringLiteral("FROM GRUPOPER"),
        QStringLiteral("WHERE (CDGRUPOPER = :P_CDGRUPOPER) OR ('T' = :P_TCDGRUPOPER)"),
        QStringLiteral("ORDER BY CDGRUPOPER"),
    });
    return sql;
}

TRemoteValue SetMenu(TNetConnection &conexao, const QString &tipo, const QString &codigo,
                     const QString &sistema, const TClientDataSet &configuracao)
{
    // Unlike GetMenu, the trailing flag is not sent; the configuration travels as the call's
    // binary payload rather than inside the JSON array.
    return conexao.call(QStringLiteral("SetMenu"), QJsonArray{Constante9999, tipo, codigo, sistema},
                        configuracao.dataBytes());
}

TRemoteValue getMenuGrupOper(TNetConnection &conexao, const QString &grupo)
{
    return conexao.call(QStringLiteral("getMenuGrupOper"), QJsonArray{grupo});
}

TRemoteValue GetMenuPLS(TNetConnection &conexao)
{
    // The system code is fixed, so no language prefix can be applied.
    return getMenu(conexao, QString(), QString(), QStringLiteral("PLS"));
}
