// The remote methods of menucfg-server, through a real server process on a loopback port, on
// SQLite and on PostgreSQL.

#include "ServerHarness.h"
#include "TClientDataSet.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <httplib.h>

namespace {

// Prefix that GetMenu puts before each caption a stored configuration supplies itself; captions
// filled in from the default menu carry none, and own() builds the prefixed form the expectations
// below compare against.
const QString Marker = QStringLiteral("\u00A4");

// A caption as GetMenu answers an own caption: behind the marker.
QString own(const QString &caption)
{
    return Marker + caption;
}
// Shorthand for a JSON null cell in the row literals, where a missing caption, screen, image or
// button must be written out explicitly.
const QJsonValue Null = QJsonValue::Null;

// Wraps the value in a one-element array because a QJsonDocument holds only an array or an object,
// then renders it compactly, so json("01.01") gives ["01.01"]; comparing these texts makes
// EXPECT_EQ exact about types (the string "1" and the number 1 differ) and prints readable
// failures.
QString json(const QJsonValue &value)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
}

// The lines of MontaParamQuery for text values.
QString paramText(const QList<QPair<QString, QString>> &pairs)
{
    QString text;
    // Each pair becomes one line NAME=0256VALUE ending in CRLF, so {P_SISTEMA, FIN} gives
    // "P_SISTEMA=0256FIN\r\n"; tests that need other type codes or empty values write their lines
    // by hand.
    for (const auto &[name, value] : pairs)
        text += name + QStringLiteral("=0256") + value + QStringLiteral("\r\n");
    return text;
}

// The exact text of the grants query, CRLF breaks included: GetQueryData runs only texts it
// recognises, and the tests below show that reflowing white space is still accepted while
// lower-casing it, appending a statement or cutting a character is refused.
const QString GrantsSql =
    QStringLiteral("SELECT\r\n   A.DSBPLGRUP AS DSBPL, MAX(NRTPMENUGRUP) AS NRTIPOMENU\r\nFROM\r\n   "
                   "MENUGRUPOP A, OPERGRUPOP B\r\n"
                   "WHERE A.CDGRUPOPER = B.CDGRUPOPER\r\n  AND A.CDSISTGRUP = :P_SISTEMA\r\n  AND "
                   "B.CDOPERADOR = :P_CDOPERADOR\r\n"
                   "  AND DSBPLGRUP IS NOT NULL\r\n  AND NRTPMENUGRUP >= 0\r\nGROUP BY\r\n  A.DSBPLGRUP");
// Selects one operator when P_TCDOPERADOR is anything but T, and every operator when it is T, as
// the lookup test exercises both ways.
const QString OperatorLookupSql =
    QStringLiteral("SELECT CDOPERADOR, NMOPERADOR\r\nFROM OPERADOR\r\n"
                   "WHERE (CDOPERADOR = :P_CDOPERADOR) OR ('T'= :P_TCDOPERADOR)\r\n"
                   "ORDER BY CDOPERADOR");
// The group lookup follows the same pattern: P_TCDGRUPOPER set to T selects every group, otherwise
// only the matching code.
const QString GroupLookupSql =
    QStringLiteral("SELECT CDGRUPOPER, DSGRUPOPER\r\nFROM GRUPOPER\r\n"
                   "WHERE (CDGRUPOPER = :P_CDGRUPOPER) OR ('T' = :P_TCDGRUPOPER)\r\n"
                   "ORDER BY CDGRUPOPER");

// The stored configuration of operator 000000000001 for FIN (fixture), as GetMenu answers it:
// own captions behind the marker, null captions replaced by the default, the toolbar separator,
// and a mark for each default screen that the configuration lacks.
QJsonArray operatorOneMenu(bool english)
{
    // Each row follows the nine GetMenu fields in order (item code, caption, screen, kind,
    // shortcut, group, level, image, button); only the 01.01 and 02.01 captions change with
    // english because they are default captions, and the XXX_ rows mark FIN10300 and FIN20200, the
    // default screens this configuration never uses.
    return QJsonArray{
        QJsonArray{"01", own("&Cadastros"), Null, 0, 0, 0, 0, Null, Null},
        QJsonArray{"01.01", english ? "&Customers" : "&Clientes", "FIN10100", 0, 0, 0, 1, Null, 1},
        QJsonArray{"01.02", own("Meus Fornecedores"), "FIN10200", 0, 0, 0, 1, Null, Null},
        QJsonArray{"02", own("&Movimentos"), Null, 0, 0, 0, 0, Null, Null},
        QJsonArray{"02.01", english ? "&Receivables" : "Contas a &Receber", "FIN20100", -1, 0, 0, 1, Null,
                   Null},
        QJsonArray{"SEP2", Null, Null, Null, Null, Null, Null, Null, 2},
        QJsonArray{"VERSAO", "0", Null, Null, Null, Null, 0, Null, Null}, // kept before any history
        QJsonArray{"XXX_FIN10300", Null, "FIN10300", Null, Null, Null, Null, Null, Null},
        QJsonArray{"XXX_FIN20200", Null, "FIN20200", Null, Null, Null, Null, Null, Null},
    };
}

// A list of rows. (Braces around a single QJsonArray would copy that array instead of nesting it.)
QJsonArray rowsOf(std::initializer_list<QJsonArray> rows)
{
    // Appending row by row keeps each array nested, so rowsOf({row}) is a list of one row and
    // rowsOf({}) an empty list.
    QJsonArray list;
    for (const QJsonArray &row : rows)
        list.append(row);
    return list;
}

QJsonArray operatorRow(const QString &owner, const QString &code, const QJsonValue &caption,
                       const QJsonValue &bpl, int kind, const QJsonValue &button = Null)
{
    // One row in the eleven-column operator layout SetMenu takes: owner, system FIN, item code,
    // caption, screen, kind, shortcut 0, the level as the count of dots (so "01" is 0 and "01.02"
    // is 1), button, group 0 and no image.
    return QJsonArray{owner, "FIN", code, caption, bpl, kind, 0, code.count(u'.'), button, 0, Null};
}

QByteArray fixtureBitmap()
{
    QFile file(fixtureDataDir() + QStringLiteral("/images/ponto.bmp"));
    // An unreadable file gives an empty array, so the image comparison that uses it fails as a
    // plain mismatch.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Fixture for tests that start the server themselves, often with extra command-line options; after
// startServer, m_client speaks JSON-RPC to that server, and the helpers supply the fixed leading
// "9999" argument each menu call takes.
class MenuServerTest : public DemoServerTest
{
protected:
    void startServer(const QStringList &extraArgs = {})
    {
        DemoServerTest::startServer(extraArgs);
        // The client can only be built once the base has started the server, because it needs the
        // port the server got.
        m_client = std::make_unique<RpcClient>(m_server->port());
    }

    RpcReply getMenu(const QString &kind, const QString &code, const QString &system)
    {
        // Arguments go positionally: the fixed first value, the kind (O for an operator, G for a
        // group, empty for the default menu), the code, the system with an optional language
        // prefix, and "S".
        return m_client->call(QStringLiteral("GetMenu"), {"9999", kind, code, system, "S"});
    }
    RpcReply setMenu(const QString &kind, const QString &code, const QString &system,
                     const QJsonValue &packet)
    {
        // The packet replaces the whole stored configuration for this kind and code; the tests
        // read the result back through GetMenu.
        return m_client->call(QStringLiteral("SetMenu"), {"9999", kind, code, system, packet});
    }
    RpcReply query(const QString &sql, const QString &params)
    {
        // The parameters are lines as built by paramText; the server refuses any SQL text it does
        // not recognise without running it.
        return m_client->call(QStringLiteral("GetQueryData"), {sql, params});
    }

    // Null until startServer runs, so tests of MenuServerTest must start a server before using it.
    std::unique_ptr<RpcClient> m_client;
};

// Starts a server with default options before each test, so its tests can call m_client directly.
class RunningServerTest : public MenuServerTest
{
protected:
    void SetUp() override
    {
        MenuServerTest::SetUp();
        // No server is started after the base SetUp skipped the test or failed fatally, since the
        // database it needs may not be there.
        if (!IsSkipped() && !HasFatalFailure())
            startServer();
    }
};

TEST_P(RunningServerTest, GetSistemasMenuListsSystemsWithADefaultMenuInTheLanguage)
{
    const QString expected = QStringLiteral("FIN=Financeiro\r\nGER=Gerenciador\r\nPLS=Pallas Suite");
    // Every accepted prefix, including none, lists the same systems, so only whether the prefix is
    // known changes the answer.
    for (const QString &prefix : {QStringLiteral(""), QStringLiteral("ESP_"), QStringLiteral("ING_")}) {
        const RpcReply reply = m_client->call(QStringLiteral("GetSistemasMenu"), {prefix});
        ASSERT_EQ(reply.httpStatus, 200);
        EXPECT_EQ(reply.text(), expected) << prefix.toStdString();
    }
    // An unknown prefix such as FRA_ is not treated like none: it answers a text starting with
    // ERRO.
    EXPECT_TRUE(m_client->call(QStringLiteral("GetSistemasMenu"), {"FRA_"}).text().startsWith("ERRO"));
}

TEST_P(RunningServerTest, DefaultMenuInEachLanguage)
{
    // An empty kind and code ask for the system's default menu, answered as a data set object with
    // field descriptions and rows.
    const RpcReply reply = getMenu("", "", "FIN");
    ASSERT_TRUE(reply.result().isObject()) << json(reply.body).toStdString();
    QStringList names;
    for (const QJsonValue &field : reply.fields())
        names.append(field.toObject().value("name").toString());
    EXPECT_EQ(names, QStringList({"CDMENUITEM", "DSCAPTION", "DSBPL", "NRTIPOMENU", "NRATALHO", "NRGRUPO",
                                  "NRNIVEL", "FGIMAGEM", "NRBUTTONLEFT"}));

    const QJsonArray rows = reply.rows();
    // The FIN default menu has ten rows; the checks below pick rows by index, so the count is
    // asserted first.
    ASSERT_EQ(rows.size(), 10);
    const QJsonArray clientes = rows.at(1).toArray();
    EXPECT_EQ(json(clientes.at(0)), json("01.01"));
    EXPECT_EQ(clientes.at(1).toString(), "&Clientes");
    EXPECT_EQ(clientes.at(2).toString(), "FIN10100");
    EXPECT_EQ(clientes.at(4).toInt(), 0x4000 | 0x2000 | 'C'); // Ctrl+Shift+C
    EXPECT_EQ(clientes.at(6).toInt(), 1);
    EXPECT_EQ(clientes.at(8).toInt(), 1);
    // The image cell is base64 of the stored graphic; stripping its graphic header must leave
    // exactly the fixture bitmap bytes.
    const QByteArray stored = QByteArray::fromBase64(clientes.at(7).toString().toLatin1());
    EXPECT_EQ(stripGraphicHeader(stored), fixtureBitmap());
    EXPECT_EQ(json(rows.at(7)),
              json(QJsonArray{"02.02", "Contas a &Pagar", "FIN20200", 0, 0, 9, 1, Null, Null}));
    EXPECT_EQ(json(rows.at(9)), json(QJsonArray{"03.01", "&Calculadora", Null, 2, 0, 0, 1, Null, Null}));

    // A language prefix translates the captions of the default menu but keeps the same ten rows.
    const QJsonArray english = getMenu("", "", "ING_FIN").rows();
    ASSERT_EQ(english.size(), 10);
    EXPECT_EQ(english.at(0).toArray().at(1).toString(), "&Records");
    EXPECT_EQ(english.at(1).toArray().at(1).toString(), "&Customers");
    EXPECT_EQ(english.at(4).toArray().at(1).toString(), "&Portadores"); // no English text: Portuguese
    EXPECT_EQ(getMenu("", "", "ESP_FIN").rows().at(2).toArray().at(1).toString(), "&Proveedores");
}

TEST_P(RunningServerTest, SystemWithoutDefaultMenuAnswersErroMenu)
{
    for (const QString &kind : {QStringLiteral(""), QStringLiteral("O"), QStringLiteral("G")}) {
        // Every kind, with or without a language prefix, answers ERRO_MENU followed by the system
        // argument exactly as sent, so ESP_XYZ gives ERRO_MENUESP_XYZ.
        EXPECT_EQ(getMenu(kind, "000000000001", "XYZ").text(), "ERRO_MENUXYZ");
        EXPECT_EQ(getMenu(kind, "000000000001", "ESP_XYZ").text(), "ERRO_MENUESP_XYZ");
        EXPECT_EQ(getMenu(kind, "000000000001", "NADA").text(), "ERRO_MENUNADA");
    }
}

TEST_P(RunningServerTest, ConfigurationComesInTheMenuDataSetForm)
{
    const RpcReply reply = getMenu("O", "000000000001", "FIN");
    // Stored rows come converted into the nine-field GetMenu layout, with captions marked or
    // defaulted as operatorOneMenu spells out, and the ING_ prefix translates only the defaulted
    // captions.
    EXPECT_EQ(json(reply.rows()), json(operatorOneMenu(false)));
    EXPECT_EQ(json(getMenu("O", "000000000001", "ING_FIN").rows()), json(operatorOneMenu(true)));
}

TEST_P(RunningServerTest, NoStoredConfigurationGivesAnEmptyPacket)
{
    for (const auto &[kind, code] :
         {std::pair{"O", "000000000003"}, std::pair{"G", "03"}, std::pair{"O", "999"}}) {
        // Operator 3 and group 03 have no stored configuration and code 999 is unknown; all three
        // answer the nine field descriptions with no rows, not an error.
        const RpcReply reply = getMenu(kind, code, "FIN");
        ASSERT_TRUE(reply.result().isObject()) << kind;
        EXPECT_EQ(reply.fields().size(), 9);
        EXPECT_TRUE(reply.rows().isEmpty());
    }
    // An unknown kind, unlike an unknown code, is an error.
    EXPECT_TRUE(getMenu("X", "000000000001", "FIN").text().startsWith("ERRO"));
}

TEST_P(RunningServerTest, SetMenuStoresAndReplacesAConfiguration)
{
    const QString op = QStringLiteral("000000000003");
    ASSERT_TRUE(getMenu("O", op, "FIN").rows().isEmpty()); // also primes any answer cache

    // Images are sent as base64 of the bitmap with the graphic header added, the same form GetMenu
    // gives back.
    const QString image = QString::fromLatin1(addGraphicHeader(fixtureBitmap()).toBase64());
    // Built like the Ctrl+Shift+C value above: modifier flags OR'd with the letter code.
    const int ctrlAltX = 0x8000 | 0x4000 | 'X';
    // 01.01 has a null caption so GetMenu must fill in the default caption of its screen FIN20200,
    // and SEP1 carries only a button value of 2.
    const QJsonArray rows{
        QJsonArray{op, "FIN", "01", "&Meu Menu", "", 15, 0, 0, Null, 0, Null},
        QJsonArray{op, "FIN", "01.01", Null, "FIN20200", 0, ctrlAltX, 1, 3, 9, image},
        QJsonArray{op, "FIN", "01.02", "Receber", "FIN20100", -1, 0, 1, Null, 0, Null},
        QJsonArray{op, "FIN", "SEP1", Null, Null, Null, Null, Null, 2, Null, Null},
    };
    const RpcReply stored = setMenu("O", op, "FIN", configPacket("O", rows));
    ASSERT_EQ(stored.result(), QJsonValue(true)) << json(stored.body).toStdString();

    // The stored version counts up to 1 and the three FIN screens the rows do not use (FIN10100,
    // FIN10200, FIN10300) get marks; the null caption of 01.01 comes back as the default without
    // the marker.
    const QJsonArray expected{
        QJsonArray{"01", own("&Meu Menu"), Null, 15, 0, 0, 0, Null, Null},
        QJsonArray{"01.01", "Contas a &Pagar", "FIN20200", 0, ctrlAltX, 9, 1, image, 3},
        QJsonArray{"01.02", own("Receber"), "FIN20100", -1, 0, 0, 1, Null, Null},
        QJsonArray{"SEP1", Null, Null, Null, Null, Null, Null, Null, 2},
        QJsonArray{"VERSAO", "1", Null, Null, Null, Null, 0, Null, Null},
        QJsonArray{"XXX_FIN10100", Null, "FIN10100", Null, Null, Null, Null, Null, Null},
        QJsonArray{"XXX_FIN10200", Null, "FIN10200", Null, Null, Null, Null, Null, Null},
        QJsonArray{"XXX_FIN10300", Null, "FIN10300", Null, Null, Null, Null, Null, Null},
    };
    EXPECT_EQ(json(getMenu("O", op, "FIN").rows()), json(expected));

    // A second store replaces the whole configuration; an empty one removes it.
    const QJsonArray shorter = rowsOf({operatorRow(op, "01", "Único", Null, 15)});
    ASSERT_EQ(setMenu("O", op, "FIN", configPacket("O", shorter)).result(), QJsonValue(true));
    // The single item uses no screen, so each of the five default screens gets a mark: 1 item + 1
    // version row + 5 marks = 7 rows.
    const QJsonArray after = getMenu("O", op, "FIN").rows();
    ASSERT_EQ(after.size(), 1 + 1 + 5); // the item, the version row and the marks
    EXPECT_EQ(after.at(0).toArray().at(1).toString(), own(QStringLiteral("Único")));
    // An empty packet deletes the configuration, so GetMenu answers no rows at all, not even a
    // version row.
    ASSERT_EQ(setMenu("O", op, "FIN", configPacket("O", rowsOf({}))).result(), QJsonValue(true));
    EXPECT_TRUE(getMenu("O", op, "FIN").rows().isEmpty());

    // Groups are stored in their own layout.
    const QJsonArray groupRows =
        rowsOf({QJsonArray{"03", "FIN", "01", Null, "FIN10100", 0, 0, 0, Null, 0, Null}});
    // A group row starts with the group code, and its null caption is filled from the default menu
    // in the language of the request.
    ASSERT_EQ(setMenu("G", "03", "FIN", configPacket("G", groupRows)).result(), QJsonValue(true));
    EXPECT_EQ(getMenu("G", "03", "ESP_FIN").rows().at(0).toArray().at(1).toString(), "&Clientes");
}

TEST_P(RunningServerTest, SetMenuRefusesBadInputAndStoresNothing)
{
    const QString op = QStringLiteral("000000000001");
    const QJsonArray goodRows = rowsOf({operatorRow(op, "01", "Novo", Null, 15)});
    // Drops the last field description, so the packet describes ten fields instead of the eleven
    // of the operator layout.
    QJsonObject tenFields = configPacket("O", rowsOf({}));
    QJsonArray fields = tenFields.value("fields").toArray();
    fields.removeLast();
    tenFields.insert("fields", fields);
    // Replaces the fourth field description with one named DSCAPTION, so names are checked and not
    // only the count.
    QJsonObject renamed = configPacket("O", goodRows);
    fields = renamed.value("fields").toArray();
    fields[3] = QJsonObject{{"name", "DSCAPTION"}, {"type", "string"}, {"size", 80}};
    renamed.insert("fields", fields);
    // Gives the sixth field a string type where the layout has an integer, so field types are
    // checked too.
    QJsonObject retyped = configPacket("O", rowsOf({}));
    fields = retyped.value("fields").toArray();
    fields[5] = QJsonObject{{"name", "NRTPMENUOPER"}, {"type", "string"}, {"size", 5}};
    retyped.insert("fields", fields);

    struct Case
    {
        const char *what;
        QString kind, code, system;
        QJsonObject packet;
    };
    // Each case breaks exactly one rule of SetMenu, with the others valid, so a refusal shows that
    // rule alone is enforced.
    const std::vector<Case> cases{
        {"kind other than O or G", "X", op, "FIN", configPacket("O", goodRows)},
        {"operator not registered", "O", "999999999999", "FIN",
         configPacket("O", rowsOf({operatorRow("999999999999", "01", "Novo", Null, 15)}))},
        {"group not registered", "G", "99", "FIN", configPacket("G", {})},
        {"system not registered", "O", op, "ZZZ", configPacket("O", rowsOf({}))},
        {"system with language prefix", "O", op, "ESP_FIN", configPacket("O", rowsOf({}))},
        {"ten fields", "O", op, "FIN", tenFields},
        {"field renamed", "O", op, "FIN", renamed},
        {"integer field as text", "O", op, "FIN", retyped},
        {"group layout for an operator", "O", op, "FIN", configPacket("G", {})},
        {"row of another operator", "O", op, "FIN",
         configPacket("O", rowsOf({operatorRow("000000000002", "01", "Novo", Null, 15)}))},
        {"row of another system", "O", op, "FIN",
         configPacket("O", rowsOf({QJsonArray{op, "GER", "01", "X", Null, 0, 0, 0, Null, 0, Null}}))},
        {"repeated item code", "O", op, "FIN",
         configPacket("O",
                      rowsOf({operatorRow(op, "01", "A", Null, 15), operatorRow(op, "01", "B", Null, 15)}))},
        {"empty item code", "O", op, "FIN", configPacket("O", rowsOf({operatorRow(op, "", "A", Null, 15)}))},
        {"caption longer than 80", "O", op, "FIN",
         configPacket("O", rowsOf({operatorRow(op, "01", QString(81, u'x'), Null, 15)}))},
        {"row with a missing cell", "O", op, "FIN", configPacket("O", rowsOf({QJsonArray{op, "FIN", "01"}}))},
        {"fractional kind", "O", op, "FIN",
         configPacket("O", rowsOf({QJsonArray{op, "FIN", "01", "A", Null, 1.5, 0, 0, Null, 0, Null}}))},
        {"image that is no base64", "O", op, "FIN",
         configPacket("O", rowsOf({QJsonArray{op, "FIN", "01", "A", Null, 0, 0, 0, Null, 0, "%%%"}}))},
    };
    for (const Case &c : cases) {
        const RpcReply reply = setMenu(c.kind, c.code, c.system, c.packet);
        // Refusals are ordinary answers with HTTP 200 and a string result beginning with ERRO, not
        // JSON-RPC protocol errors.
        ASSERT_EQ(reply.httpStatus, 200) << c.what;
        EXPECT_TRUE(reply.result().isString() && reply.text().startsWith("ERRO"))
            << c.what << ": " << json(reply.body).toStdString();
    }
    // Operator 1 still has its fixture configuration and operator 2 still has none, so no refused
    // packet was stored, even in part.
    EXPECT_EQ(json(getMenu("O", op, "FIN").rows()), json(operatorOneMenu(false)));
    EXPECT_TRUE(getMenu("O", "000000000002", "FIN").rows().isEmpty());
}

TEST_P(RunningServerTest, GetQueryDataRunsTheGroupGrantsQuery)
{
    // The screens operator 2 is granted for FIN, each with the greatest menu kind over its groups,
    // so FIN20200 shows 2.
    const QJsonArray expected{QJsonArray{"FIN10100", 0}, QJsonArray{"FIN20100", 0},
                              QJsonArray{"FIN20200", 2}};
    // The query groups without ORDER BY, so row order may differ between SQLite and PostgreSQL;
    // sorting by screen code makes the comparison independent of it.
    auto sorted = [](const QJsonArray &rows) {
        QList<QJsonValue> list(rows.begin(), rows.end());
        std::sort(list.begin(), list.end(), [](const QJsonValue &a, const QJsonValue &b) {
            return a.toArray().at(0).toString() < b.toArray().at(0).toString();
        });
        QJsonArray out;
        for (const QJsonValue &value : list)
            out.append(value);
        return out;
    };
    // The system code comes language-prefixed from the editor; stored configurations never are.
    for (const QString &system : {QStringLiteral("FIN"), QStringLiteral("ESP_FIN")}) {
        const RpcReply reply =
            query(GrantsSql, paramText({{"P_SISTEMA", system}, {"P_CDOPERADOR", "000000000002"}}));
        ASSERT_TRUE(reply.result().isObject()) << json(reply.body).toStdString();
        EXPECT_EQ(json(sorted(reply.rows())), json(expected)) << system.toStdString();
    }
    // The same query for operator 3 runs and yields no rows.
    EXPECT_TRUE(query(GrantsSql, paramText({{"P_SISTEMA", "FIN"}, {"P_CDOPERADOR", "000000000003"}}))
                    .rows()
                    .isEmpty());

    // Only the white space may differ from the text the editor sends.
    QString reflowed = GrantsSql;
    // Each CRLF becomes newline, tab and space, and the query is still recognised and returns the
    // same three rows.
    reflowed.replace(QStringLiteral("\r\n"), QStringLiteral("\n\t "));
    EXPECT_EQ(
        query(reflowed, paramText({{"P_SISTEMA", "FIN"}, {"P_CDOPERADOR", "000000000002"}})).rows().size(),
        3);
}

TEST_P(RunningServerTest, GetQueryDataRunsTheLookupQueries)
{
    // P_CDOPERADOR has type 0001 and no value while P_TCDOPERADOR is the text T, which the WHERE
    // clause turns into every operator, in code order.
    const QString all = QStringLiteral("P_CDOPERADOR=0001\r\nP_TCDOPERADOR=0256T\r\n");
    EXPECT_EQ(
        json(query(OperatorLookupSql, all).rows()),
        json(rowsOf({QJsonArray{"000000000001", "Administrador"}, QJsonArray{"000000000002", "João da Silva"},
                     QJsonArray{"000000000003", "Maria Conceição"}})));
    // With a text code and a flag other than T, only the matching operator is returned.
    const QString one = QStringLiteral("P_CDOPERADOR=0256000000000002\r\nP_TCDOPERADOR=0001\r\n");
    EXPECT_EQ(json(query(OperatorLookupSql, one).rows()),
              json(rowsOf({QJsonArray{"000000000002", "João da Silva"}})));
    // An unknown operator code gives an empty result, not an error.
    EXPECT_TRUE(query(OperatorLookupSql, QStringLiteral("P_CDOPERADOR=0256999\r\nP_TCDOPERADOR=0001\r\n"))
                    .rows()
                    .isEmpty());
    EXPECT_EQ(
        query(GroupLookupSql, QStringLiteral("P_CDGRUPOPER=0001\r\nP_TCDGRUPOPER=0256T\r\n")).rows().size(),
        3);
    EXPECT_EQ(
        json(query(GroupLookupSql, QStringLiteral("P_CDGRUPOPER=025602\r\nP_TCDGRUPOPER=0001\r\n")).rows()),
        json(rowsOf({QJsonArray{"02", "Financeiro"}})));
}

TEST_P(RunningServerTest, GetQueryDataRefusesEveryOtherTextWithoutRunningIt)
{
    const QString params = paramText({{"P_SISTEMA", "FIN"}, {"P_CDOPERADOR", "000000000001"}});
    // Each text differs from a recognised one by more than white space (a statement appended,
    // lower case, one character less) or is a plain delete, drop or empty text, and all get the
    // same refusal.
    const QStringList refused{
        QStringLiteral("DELETE FROM MENUOPER"),
        QStringLiteral("DROP TABLE OPERADOR"),
        GrantsSql + QStringLiteral(";\r\nDELETE FROM MENUOPER"),
        QStringLiteral("DELETE FROM MENUOPER WHERE CDOPERADOR = :P_CDOPERADOR"),
        GrantsSql.toLower(),
        OperatorLookupSql.left(OperatorLookupSql.size() - 1),
        QString(),
    };
    for (const QString &sql : refused) {
        const RpcReply reply = query(sql, params);
        EXPECT_EQ(reply.text(), QStringLiteral("ERRO: consulta não permitida")) << sql.toStdString();
    }
    // The stored menu and the operator list being unchanged show that none of the refused texts
    // ran.
    EXPECT_EQ(json(getMenu("O", "000000000001", "FIN").rows()), json(operatorOneMenu(false)));
    EXPECT_EQ(query(OperatorLookupSql, QStringLiteral("P_CDOPERADOR=0001\r\nP_TCDOPERADOR=0256T\r\n"))
                  .rows()
                  .size(),
              3);
}

TEST_P(RunningServerTest, GetQueryDataRefusesMalformedParameters)
{
    // Every set is checked against the grants query's two parameters: a name missing, unknown or
    // repeated, a line without "=", a malformed or unknown type field, or a type that does not fit
    // the value each answer ERRO.
    const QStringList malformed{
        QStringLiteral("P_SISTEMA=0256FIN\r\n"),                                  // one missing
        QStringLiteral("P_SISTEMA=256FIN\r\nP_CDOPERADOR=0256000000000002\r\n"),  // three-digit type
        QStringLiteral("P_SISTEMA=0256FIN\r\nP_CDOPERADOR\r\n"),                  // no "="
        QStringLiteral("P_SISTEMA=0003123\r\nP_CDOPERADOR=0256000000000002\r\n"), // integer for a text
        QStringLiteral("P_SISTEMA=0007\r\nP_CDOPERADOR=0256000000000002\r\n"),    // date without a value
        QStringLiteral("P_SISTEMA=0256FIN\r\nP_CDOPERADOR=0256X\r\nP_OUTRO=0256Y\r\n"), // unknown parameter
        QStringLiteral("P_SISTEMA=0256FIN\r\nP_SISTEMA=0256EST\r\nP_CDOPERADOR=0256X\r\n"),
        QStringLiteral("P_SISTEMA=9999FIN\r\nP_CDOPERADOR=0256X\r\n"), // unknown type code
    };
    for (const QString &params : malformed) {
        const RpcReply reply = query(GrantsSql, params);
        EXPECT_TRUE(reply.result().isString() && reply.text().startsWith("ERRO")) << params.toStdString();
    }
}

TEST_P(RunningServerTest, GetMenuGrupOperGivesTheGroupsEnabledScreens)
{
    // Group 01 holds FIN10100 enabled and FIN10300 disabled for FIN, and FIN20100 in its
    // configuration of the composite product itself, which does not count.
    const RpcReply reply = m_client->call(QStringLiteral("getMenuGrupOper"), {"01"});
    ASSERT_TRUE(reply.result().isObject()) << json(reply.body).toStdString();
    QStringList names;
    for (const QJsonValue &field : reply.fields())
        names.append(field.toObject().value("name").toString());
    // Only the presence of these columns is checked, and cells are looked up by name through
    // indexOf, so the field order may change.
    EXPECT_TRUE(names.contains("DSCAPTIONGRU") && names.contains("DSBPLGRUP") &&
                names.contains("CDSISTGRUP"));
    const QJsonArray rows = reply.rows();
    // Of group 01's entries only the enabled FIN screen counts, giving a single row.
    ASSERT_EQ(rows.size(), 1);
    const QJsonArray row = rows.at(0).toArray();
    EXPECT_EQ(row.at(names.indexOf("DSBPLGRUP")).toString(), "FIN10100");
    EXPECT_EQ(row.at(names.indexOf("DSCAPTIONGRU")).toString(), "&Clientes");
    EXPECT_EQ(row.at(names.indexOf("CDSISTGRUP")).toString(), "FIN");

    // Group 02 has two enabled screens, group 03 none, and the unknown group 99 is an error rather
    // than an empty list.
    EXPECT_EQ(m_client->call(QStringLiteral("getMenuGrupOper"), {"02"}).rows().size(), 2);
    EXPECT_TRUE(m_client->call(QStringLiteral("getMenuGrupOper"), {"03"}).rows().isEmpty());
    EXPECT_TRUE(m_client->call(QStringLiteral("getMenuGrupOper"), {"99"}).text().startsWith("ERRO"));
}

TEST_P(RunningServerTest, ProtocolFaultsAreClearErrorsAndTheServerKeepsServing)
{
    struct Case
    {
        QByteArray body;
        int code;
        const char *messagePart;
    };
    // Each body breaks JSON-RPC 2.0 in one way and must get the standard code (parse error -32700,
    // invalid request -32600, method not found -32601, invalid params -32602) with a message
    // naming the fault.
    const std::vector<Case> cases{
        {"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":", -32700, "JSON"},
        {"", -32700, "JSON"},
        {"[{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"GetSistemasMenu\",\"params\":[\"\"]}]", -32600, "lote"},
        {"\"GetMenu\"", -32600, "objeto"},
        {"{\"jsonrpc\":\"1.0\",\"id\":1,\"method\":\"GetSistemasMenu\",\"params\":[\"\"]}", -32600,
         "jsonrpc"},
        {"{\"jsonrpc\":\"2.0\",\"id\":1,\"params\":[]}", -32600, "method"},
        {"{\"jsonrpc\":\"2.0\",\"id\":null,\"method\":\"GetSistemasMenu\",\"params\":[\"\"]}", -32600, "id"},
        {"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"Foo\",\"params\":[]}", -32601,
         "Método desconhecido: Foo"},
        {"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"GetMenu\",\"params\":[\"9999\"]}", -32602,
         "5 argumentos"},
        {"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"GetMenu\",\"params\":[\"9999\",\"O\",1,\"FIN\",\"S\"]}",
         -32602, "argumento 3 (código)"},
        {"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"SetMenu\",\"params\":[\"9999\",\"O\",\"1\",\"FIN\","
         "\"x\"]}",
         -32602, "argumento 5"},
        {"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"GetSistemasMenu\",\"params\":{\"prefixo\":\"\"}}",
         -32602, "posicionais"},
    };
    for (const Case &c : cases) {
        // The body goes out as given, so malformed JSON reaches the server unchanged.
        const RpcReply reply = m_client->post(c.body);
        // Protocol faults come inside a JSON-RPC error object with HTTP 200; only the
        // transport-level faults tested elsewhere change the HTTP status.
        ASSERT_EQ(reply.httpStatus, 200) << c.body.constData();
        EXPECT_EQ(reply.errorCode(), c.code) << c.body.constData();
        EXPECT_TRUE(reply.errorMessage().contains(QString::fromUtf8(c.messagePart)))
            << c.body.constData() << " -> " << reply.errorMessage().toStdString();
    }
    // A path other than the RPC endpoint answers HTTP 404 with an error reply.
    const RpcReply notFound = m_client->post("{}", QStringLiteral("/rpc/Outro"));
    EXPECT_EQ(notFound.httpStatus, 404);
    EXPECT_TRUE(notFound.isError());

    EXPECT_EQ(m_client->call(QStringLiteral("getmenugrupoper"), {"03"}).rows().size(), 0); // any letter case
    // After all the faults the server still answers normally: three systems, so three "=" signs.
    EXPECT_EQ(m_client->call(QStringLiteral("GetSistemasMenu"), {""}).text().count('='), 3);
    EXPECT_TRUE(m_server->running());
}

TEST_P(MenuServerTest, TokenIsRequiredWhenConfigured)
{
    startServer({QStringLiteral("--token"), QStringLiteral("segredo")});
    const QJsonArray params{""};
    // No token, a wrong one and a prefix of the right one are each refused with HTTP 401 and code
    // -32001, so the token must match exactly.
    for (const QByteArray &token : {QByteArray(), QByteArray("errado"), QByteArray("segred")}) {
        RpcClient client(m_server->port(), token);
        const RpcReply reply = client.call(QStringLiteral("GetSistemasMenu"), params);
        EXPECT_EQ(reply.httpStatus, 401) << token.constData();
        EXPECT_EQ(reply.errorCode(), -32001);
    }
    RpcClient authorised(m_server->port(), "segredo");
    EXPECT_EQ(authorised.call(QStringLiteral("GetSistemasMenu"), params).text().count('='), 3);
}

TEST_P(MenuServerTest, ServesHttpsWhenGivenACertificate)
{
    QTemporaryDir dir;
    const QString cert = dir.filePath("cert.pem");
    const QString key = dir.filePath("key.pem");
    QProcess openssl;
    openssl.start("openssl",
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                   "-keyout", key, "-out", cert, "-days", "1", "-subj", "/CN=127.0.0.1"});
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
        GTEST_SKIP() << "openssl não pôde gerar um certificado de teste";

    startServer({QStringLiteral("--cert"), cert, QStringLiteral("--key"), key});
    httplib::SSLClient tls("127.0.0.1", m_server->port());
    // The certificate is self-signed, so the client must not verify it.
    tls.enable_server_certificate_verification(false);
    const auto answer =
        tls.Post("/rpc/Bib.rdmDBGeral",
                 R"({"jsonrpc":"2.0","id":1,"method":"GetSistemasMenu","params":[""]})", "application/json");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_NE(answer->body.find("FIN=Financeiro"), std::string::npos);
    EXPECT_EQ(m_client->call(QStringLiteral("GetSistemasMenu"), {""}).httpStatus,
              0); // plain HTTP gets nothing

    // Certificate and key passed swapped: start must fail, with an error message mentioning the
    // certificate.
    ServerProcess broken(m_database->url(), {QStringLiteral("--cert"), key, QStringLiteral("--key"), cert});
    QString error;
    EXPECT_FALSE(broken.start(&error));
    EXPECT_TRUE(error.contains("certificado")) << error.toStdString();
}

TEST_P(MenuServerTest, OversizedRequestIsRefused)
{
    startServer({QStringLiteral("--max-body"), QStringLiteral("4096")});
    // Two captions of 3000 characters each make the request body well over the 4096-byte limit.
    const QJsonArray rows{operatorRow("000000000001", "01", QString(3000, u'a'), Null, 15),
                          operatorRow("000000000001", "02", QString(3000, u'b'), Null, 15)};
    const RpcReply reply = setMenu("O", "000000000001", "FIN", configPacket("O", rows));
    // The oversized body is refused at the HTTP level with 413 and code -32002, before any SetMenu
    // runs.
    EXPECT_EQ(reply.httpStatus, 413);
    EXPECT_EQ(reply.errorCode(), -32002);
    // A new connection still gets answers, and operator 1's configuration is unchanged, so nothing
    // of the refused request was stored.
    RpcClient fresh(m_server->port());
    EXPECT_EQ(json(fresh.call(QStringLiteral("GetMenu"), {"9999", "O", "000000000001", "FIN", "S"}).rows()),
              json(operatorOneMenu(false)));
}

TEST_P(MenuServerTest, ServersSharingADatabaseSeeEachOthersStores)
{
    startServer();
    ServerProcess other(m_database->url());
    QString error;
    ASSERT_TRUE(other.start(&error)) << error.toStdString();
    RpcClient otherClient(other.port());

    const QString op = QStringLiteral("000000000002");
    // Loads operator 2's empty answer into this server first, so a stale cached answer would show
    // up once the other server stores.
    ASSERT_TRUE(getMenu("O", op, "FIN").rows().isEmpty());
    const RpcReply stored = otherClient.call(
        QStringLiteral("SetMenu"),
        {"9999", "O", op, "FIN", configPacket("O", rowsOf({operatorRow(op, "01", Null, "FIN10100", 0)}))});
    ASSERT_EQ(stored.result(), QJsonValue(true)) << json(stored.body).toStdString();
    // Another server's store is seen within the cache's check interval (usually at once, through
    // the database's change notice); a loaded machine may deliver the notice late.
    QJsonArray rows;
    QElapsedTimer espera;
    espera.start();
    // Polls every 50 ms for up to 3 seconds until this server sees the other server's store.
    while ((rows = getMenu("O", op, "FIN").rows()).isEmpty() && espera.elapsed() < 3000)
        QThread::msleep(50);
    ASSERT_FALSE(rows.isEmpty());
    // The stored null caption comes back as the default caption of screen FIN10100.
    EXPECT_EQ(rows.at(0).toArray().at(1).toString(), "&Clientes");
}

TEST_P(MenuServerTest, LoadDemoRefusesToOverwriteUnlessAsked)
{
    QString output;
    // The database is already loaded, so loading again fails and the output names the --replace
    // option.
    EXPECT_NE(loadDemo(m_database->url(), fixtureDataDir(), &output), 0);
    EXPECT_TRUE(output.contains("--replace")) << output.toStdString();
    // With --replace the same load succeeds.
    EXPECT_EQ(loadDemo(m_database->url(), fixtureDataDir(), &output, {QStringLiteral("--replace")}), 0)
        << output.toStdString();
}

// Names each instantiation after its database kind, so each test's name shows which database it
// ran on.
auto databaseName = [](const ::testing::TestParamInfo<DatabaseKind> &info) {
    return databaseKindName(info.param);
};

// Every test of both fixtures runs once on SQLite and once on PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Databases, MenuServerTest,
                         ::testing::Values(DatabaseKind::Sqlite, DatabaseKind::Postgres), databaseName);
INSTANTIATE_TEST_SUITE_P(Databases, RunningServerTest,
                         ::testing::Values(DatabaseKind::Sqlite, DatabaseKind::Postgres), databaseName);

} // namespace
