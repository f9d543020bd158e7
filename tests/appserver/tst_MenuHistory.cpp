// Revisions of the configurations on a real server, on SQLite and on PostgreSQL: the version row
// and the refusal of a lost update, the revisions kept by every store (also through a kill), the
// audit log's filters and the pruning; and the summary of what a store changed.

#include "ServerHarness.h"
#include "history/RevisionSummary.h"

#include <QDate>
#include <QJsonDocument>
#include <gtest/gtest.h>
#include <thread>

using namespace menucfg::server;

namespace {

// Operator codes that sign in below with their demo passwords.
const QString Admin = QStringLiteral("000000000001");
const QString Support = QStringLiteral("000000000999");
const QString Cashier = QStringLiteral("000000000003"); // has a FIN configuration in the demo
const QJsonValue Null = QJsonValue::Null;

// Compact text lets two row arrays be compared as strings, with a readable diff when they differ.
QString json(const QJsonArray &rows)
{
    return QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact));
}

// The caption of the version row, or "-" when there is none.
QString versionOf(const QJsonArray &rows)
{
    // Rows answered by GetMenu carry the item code in cell 0 and the caption in cell 1, unlike the
    // stored rows built by cashierMenu; the version row's caption holds the revision number as
    // text.
    for (const QJsonValue &row : rows) {
        if (row.toArray().at(0).toString() == QLatin1String("VERSAO"))
            return row.toArray().at(1).toString();
    }
    return QStringLiteral("-");
}

// GetRevisaoMenu answers without the version row, so a GetMenu answer is stripped of it before the
// two are compared.
QJsonArray withoutVersion(const QJsonArray &rows)
{
    QJsonArray kept;
    for (const QJsonValue &row : rows) {
        if (row.toArray().at(0).toString() != QLatin1String("VERSAO"))
            kept.append(row);
    }
    return kept;
}

// A configuration of Cashier for FIN with these captions (one top-level item each), and the
// version row when one is given.
QJsonObject cashierMenu(const QStringList &captions, const QJsonValue &version = QJsonValue::Undefined)
{
    QJsonArray rows;
    // Item codes run "01", "02", and so on, zero-padded to width 2, with cell 4 null and 15 in
    // cell 5 for every item.
    for (qsizetype i = 0; i < captions.size(); ++i)
        rows.append(QJsonArray{Cashier, "FIN", QStringLiteral("%1").arg(i + 1, 2, 10, QChar(u'0')),
                               captions[i], Null, 15, 0, 0, Null, 0, Null});
    // The Undefined default means "no version row", as distinct from an empty or numeric caption;
    // the first test sends all three.
    if (!version.isUndefined())
        rows.append(QJsonArray{Cashier, "FIN", "VERSAO", version, Null, Null, Null, Null, Null, Null, Null});
    return configPacket("O", rows);
}

class HistoryServerTest : public DemoServerTest
{
protected:
    void SetUp() override
    {
        DemoServerTest::SetUp();
        if (!IsSkipped() && !HasFatalFailure())
            startSigningIn();
    }
    // History tests run on the demo data directory, so revision 1 is the demo's configuration.
    QString dataDir() const override { return QStringLiteral(MENUCFG_DEMO_DATA); }
    void startSigningIn() { startServer({}, ServerProcess::Access::SignIn); }

    // Signs in anonymously through AbreSessao and opens a client carrying the token from the first
    // cell of the first row, taken as Latin-1.
    RpcClient client(const QString &code, const QString &password)
    {
        RpcClient anonymous(m_server->port());
        const RpcReply reply = anonymous.call(QStringLiteral("AbreSessao"), {code, password});
        return RpcClient(m_server->port(), reply.rows().at(0).toArray().at(0).toString().toLatin1());
    }
    RpcClient admin() { return client(Admin, QStringLiteral("admin123")); }
    RpcClient support() { return client(Support, QStringLiteral("suporte123")); }

    static RpcReply getMenu(RpcClient &as)
    {
        return as.call(QStringLiteral("GetMenu"), {"9999", "O", Cashier, "FIN", "S"});
    }
    static RpcReply setMenu(RpcClient &as, const QJsonObject &packet)
    {
        return as.call(QStringLiteral("SetMenu"), {"9999", "O", Cashier, "FIN", packet});
    }
    static QJsonArray revisions(RpcClient &as)
    {
        return as.call(QStringLiteral("GetRevisoesMenu"), {"O", Cashier, "FIN"}).rows();
    }

    // Runs the server program's prune-history command on the same database URL, waits up to 60 s,
    // and returns its exit code.
    int prune(const QStringList &arguments)
    {
        QProcess process;
        process.start(serverProgram(),
                      QStringList{"prune-history", "--database", m_database->url()} + arguments);
        process.waitForFinished(60000);
        return process.exitCode();
    }
};

TEST_P(HistoryServerTest, AnOlderRevisionIsRefusedNamingWhoStoredTheNewerOne)
{
    RpcClient first = admin();
    RpcClient second = support();
    // Read before history: revision 0.
    const QString read = versionOf(getMenu(first).rows());
    ASSERT_EQ(read, "0");
    ASSERT_EQ(versionOf(getMenu(second).rows()), "0");

    // A store that carries a version row answers the new revision as a number.
    const RpcReply stored = setMenu(first, cashierMenu({"Primeiro"}, read));
    ASSERT_TRUE(stored.result().isDouble()) << stored.text().toStdString();
    const int newer = stored.result().toInt();
    EXPECT_EQ(versionOf(getMenu(first).rows()), QString::number(newer));

    // The second client still holds revision 0. Its store is refused with "ERRO: VERSAO <newer>:
    // ", naming Admin, his name, and today's date.
    const QString refusal = setMenu(second, cashierMenu({"Segundo"}, read)).text();
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("ERRO: VERSAO %1: ").arg(newer))) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(Admin + QStringLiteral(" (Administrador)"))) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
    // The caption read back is prefixed with U+00A4 and is still the first store's, so the refused
    // store changed nothing.
    EXPECT_EQ(getMenu(first).rows().at(0).toArray().at(1).toString(), QStringLiteral("\u00A4Primeiro"));

    // Storing over the revision the refusal named goes through; a client without a version row
    // stores as it always did.
    EXPECT_EQ(setMenu(second, cashierMenu({"Segundo"}, QString::number(newer))).result().toInt(), newer + 1);
    EXPECT_EQ(setMenu(first, cashierMenu({"Terceiro"})).result(), QJsonValue(true));
    EXPECT_EQ(versionOf(getMenu(first).rows()), QString::number(newer + 2));

    // A configuration read without rows: an empty caption, refused once rows were stored.
    EXPECT_TRUE(setMenu(first, cashierMenu({"Quarto"}, "")).text().startsWith("ERRO: VERSAO"));
    EXPECT_TRUE(setMenu(first, cashierMenu({}, "x")).text().contains("não é um número de revisão"));
    // Storing no rows is revision newer+3 and leaves GetMenu empty. The empty caption then
    // matches, and Quinto becomes newer+4.
    ASSERT_EQ(setMenu(first, cashierMenu({})).result(), QJsonValue(true));
    EXPECT_TRUE(getMenu(first).rows().isEmpty());
    EXPECT_EQ(setMenu(first, cashierMenu({"Quinto"}, "")).result().toInt(), newer + 4);
}

TEST_P(HistoryServerTest, EveryStoreKeepsARevisionThatReadsBackAsStored)
{
    RpcClient as = admin();
    std::vector<QJsonArray> menus; // what GetMenu answered after each store
    constexpr int Stores = 12;
    for (int i = 0; i < Stores; ++i) {
        // Each store differs from the one before only in its first caption; menus keeps each
        // read-back without the version row.
        ASSERT_TRUE(setMenu(as, cashierMenu({QStringLiteral("Item %1").arg(i), "Fixo"})).result().toBool());
        menus.push_back(withoutVersion(getMenu(as).rows()));
    }
    const QJsonArray list = revisions(as);
    // Newest first: 12 stores plus the demo's revision make 13 rows.
    ASSERT_EQ(list.size(), Stores + 1); // and the configuration of the demo that came before
    const QJsonArray newest = list.at(0).toArray();
    // Cells 1, 2 and 4 hold the author's code, his name and the address; cells 5 to 7 hold items,
    // added and removed. Replacing "Item 10" with "Item 11" counts as one added and one removed.
    EXPECT_EQ(newest.at(0).toInt(), Stores + 1);
    EXPECT_EQ(newest.at(1).toString(), Admin);
    EXPECT_EQ(newest.at(2).toString(), "Administrador");
    EXPECT_EQ(newest.at(4).toString(), "127.0.0.1");
    EXPECT_EQ(newest.at(5).toInt(), 2);                                      // items
    EXPECT_EQ(QJsonArray({newest.at(6), newest.at(7)}), QJsonArray({1, 1})); // added, removed
    EXPECT_TRUE(list.at(Stores).toArray().at(1).isNull());                   // the demo's, by nobody

    // Revision 1 is the demo's, so store i is revision i+2; for example, store 0 reads back as
    // revision "2".
    for (int i = 0; i < Stores; ++i) {
        const RpcReply revision =
            as.call(QStringLiteral("GetRevisaoMenu"), {"O", Cashier, "FIN", QString::number(i + 2)});
        EXPECT_EQ(json(revision.rows()), json(menus[size_t(i)])) << i;
    }
    EXPECT_TRUE(
        as.call(QStringLiteral("GetRevisaoMenu"), {"O", Cashier, "FIN", "99"}).text().startsWith("ERRO"));

    // --keep 5 leaves five revisions. --older-than 0 still leaves the newest one, numbered 13.
    // --keep 0, or no option at all, exits non-zero.
    ASSERT_EQ(prune({"--keep", "5"}), 0);
    EXPECT_EQ(revisions(as).size(), 5);
    ASSERT_EQ(prune({"--older-than", "0"}), 0);
    ASSERT_EQ(revisions(as).size(), 1); // the newest always stays
    EXPECT_EQ(revisions(as).at(0).toArray().at(0).toInt(), Stores + 1);
    EXPECT_NE(prune({"--keep", "0"}), 0);
    EXPECT_NE(prune({}), 0);
}

TEST_P(HistoryServerTest, AKillDuringAStoreLeavesConfigurationAndHistoryInStep)
{
    QStringList captions;
    // 4000 items make a store long enough for a kill after 0 to 120 ms to land during it.
    for (int i = 0; i < 4000; ++i)
        captions.append(QStringLiteral("Item %1").arg(i));
    {
        RpcClient as = admin();
        // A first store, so history exists before any kill.
        ASSERT_TRUE(setMenu(as, cashierMenu({"Antes"})).result().toBool());
    }
    for (int delayMs : {0, 15, 40, 120}) {
        {
            RpcClient as = admin();
            // The store's reply is ignored; the connection dies with the server, and join waits
            // for the call to return.
            std::thread store([&] { setMenu(as, cashierMenu(captions)); });
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            m_server->kill();
            store.join();
        }
        // Restarts on the same database and signs in again.
        startSigningIn();
        RpcClient as = admin();
        const QJsonArray menu = getMenu(as).rows();
        const QJsonArray list = revisions(as);
        ASSERT_FALSE(list.isEmpty());
        const int newest = list.at(0).toArray().at(0).toInt();
        // Whether or not the kill came before the commit, the version row matches the newest
        // revision, and that revision holds exactly the menu that is read back.
        EXPECT_EQ(versionOf(menu), QString::number(newest)) << delayMs;
        const RpcReply revision =
            as.call(QStringLiteral("GetRevisaoMenu"), {"O", Cashier, "FIN", QString::number(newest)});
        EXPECT_EQ(json(revision.rows()), json(withoutVersion(menu))) << delayMs;
    }
}

TEST_P(HistoryServerTest, TheAuditLogFiltersByAuthorOwnerSystemAndPeriod)
{
    RpcClient first = admin();
    RpcClient second = support();
    // Admin and then Support store Cashier's configuration, then Support stores group 02's, making
    // three stores.
    ASSERT_TRUE(setMenu(first, cashierMenu({"A"})).result().toBool());
    ASSERT_TRUE(setMenu(second, cashierMenu({"B"})).result().toBool());
    const QJsonArray groupRows{QJsonArray{"02", "FIN", "01", "G", Null, 15, 0, 0, Null, 0, Null}};
    ASSERT_TRUE(
        second.call("SetMenu", {"9999", "G", "02", "FIN", configPacket("G", groupRows)}).result().toBool());

    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const QString tomorrow = QDate::currentDate().addDays(1).toString(Qt::ISODate);
    struct Case
    {
        const char *what;
        QJsonArray filter; // author, operator, group, system, from, until
        int rows;          // the demo's configurations count as one revision each when replaced
    } cases[] = {
        {"everything", {"", "", "", "", "", ""}, 5},
        {"by author", {Support, "", "", "", "", ""}, 2},
        {"an operator's configurations", {"", Cashier, "", "", "", ""}, 3},
        {"a group's configurations", {"", "", "02", "", "", ""}, 2},
        {"operator or group", {"", Cashier, "02", "", "", ""}, 5},
        {"another system", {"", "", "", "GER", "", ""}, 0},
        {"the system, with a language prefix", {"", "", "", "ESP_FIN", "", ""}, 5},
        {"today", {"", "", "", "", today, today}, 5},
        {"from tomorrow", {"", "", "", "", tomorrow, ""}, 0},
        {"an instant long past", {"", "", "", "", "", "2000-01-01T00:00:00Z"}, 0},
    };
    for (const Case &c : cases) {
        const RpcReply reply = first.call(QStringLiteral("GetAuditoriaMenu"), c.filter);
        EXPECT_EQ(reply.rows().size(), c.rows) << c.what << " " << json(reply.rows()).toStdString();
    }
    // The newest row comes first: the group store, with "G" in cell 0 and its author in cell 4.
    const QJsonArray newest = first.call(QStringLiteral("GetAuditoriaMenu"), {"", "", "", "", "", ""}).rows();
    EXPECT_EQ(newest.at(0).toArray().at(0).toString(), "G");
    EXPECT_EQ(newest.at(0).toArray().at(4).toString(), Support);
    // A date that cannot be read is answered with an error text.
    EXPECT_TRUE(first.call(QStringLiteral("GetAuditoriaMenu"), {"", "", "", "", "ontem", ""})
                    .text()
                    .startsWith("ERRO"));

    // Only a configurator reads the history.
    RpcClient cashier = client(Cashier, QStringLiteral("ana123"));
    EXPECT_TRUE(cashier.call(QStringLiteral("GetRevisoesMenu"), {"O", Cashier, "FIN"}).isError());
    EXPECT_TRUE(cashier.call(QStringLiteral("GetAuditoriaMenu"), {"", "", "", "", "", ""}).isError());
}

// Each history test runs once per database kind.
INSTANTIATE_TEST_SUITE_P(Databases, HistoryServerTest,
                         ::testing::Values(DatabaseKind::Sqlite, DatabaseKind::Postgres),
                         [](const auto &info) { return databaseKindName(info.param); });

// --- the summary of one store ---------------------------------------------------------------

// A row of a configuration packet: item code, caption, screen code, kind, level, toolbar position.
TRow row(const char *code, const char *caption, const char *bpl, int kind, int level,
         std::optional<int> button = std::nullopt)
{
    TRow row(11);
    row[2] = QString::fromUtf8(code);
    if (*caption)
        row[3] = QString::fromUtf8(caption);
    if (*bpl)
        row[4] = QString::fromUtf8(bpl);
    row[5] = qint32(kind);
    row[6] = qint32(0);
    row[7] = qint32(level);
    if (button)
        row[8] = qint32(*button);
    row[9] = qint32(0);
    return row;
}

RevisionContent contentOf(std::initializer_list<TRow> rows)
{
    // Rows are added in the order given.
    RevisionContent content;
    for (const TRow &r : rows)
        content.addConfigurationRow(r);
    return content;
}

TEST(RevisionSummaryTest, CountsEachKindOfChange)
{
    // Six rows, which count as five items in the first case.
    const RevisionContent base =
        contentOf({row("01", "&Cadastros", "", 0, 0), row("01.01", "Clientes", "FIN10100", 0, 1, 1),
                   row("01.02", "Fornecedores", "FIN10200", 0, 1), row("02", "&Movimentos", "", 0, 0),
                   row("02.01", "Receber", "FIN20100", 0, 1), row("SEP1", "", "", 0, 0, 2)});
    struct Case
    {
        const char *what;
        RevisionContent after;
        RevisionSummary expected; // items, added, removed, moved, changed, enabled, disabled, toolbar
    } cases[] = {
        {"nothing",
         contentOf({row("01", "&Cadastros", "", 0, 0), row("01.01", "Clientes", "FIN10100", 0, 1, 1),
                    row("01.02", "Fornecedores", "FIN10200", 0, 1), row("02", "&Movimentos", "", 0, 0),
                    row("02.01", "Receber", "FIN20100", 0, 1), row("SEP1", "", "", 0, 0, 2)}),
         {5, 0, 0, 0, 0, 0, 0, 0}},
        {"one added, one removed, renumbered",
         contentOf({row("01", "&Cadastros", "", 0, 0), row("01.01", "Clientes", "FIN10100", 0, 1, 1),
                    row("01.02", "Pagar", "FIN20200", 0, 1), row("02", "&Movimentos", "", 0, 0),
                    row("02.01", "Receber", "FIN20100", 0, 1), row("SEP1", "", "", 0, 0, 2)}),
         {5, 1, 1, 0, 0, 0, 0, 0}},
        {"moved to another menu and swapped",
         contentOf({row("01", "&Cadastros", "", 0, 0), row("01.01", "Fornecedores", "FIN10200", 0, 1),
                    row("01.02", "Clientes", "FIN10100", 0, 1, 1), row("01.03", "Receber", "FIN20100", 0, 1),
                    row("02", "&Movimentos", "", 0, 0), row("SEP1", "", "", 0, 0, 2)}),
         {5, 0, 0, 2, 0, 0, 0, 0}},
        {"captions changed, one disabled, one enabled",
         contentOf({row("01", "&Cadastros", "", 0, 0), row("01.01", "Meus Clientes", "FIN10100", 0, 1, 1),
                    row("01.02", "Fornecedores", "FIN10200", -1, 1), row("02", "&Movimentos", "", 0, 0),
                    row("02.01", "Receber", "FIN20100", 0, 1), row("SEP1", "", "", 0, 0, 2)}),
         {5, 0, 0, 0, 1, 0, 1, 0}},
        {"toolbar: a button added, the separator removed",
         contentOf({row("01", "&Cadastros", "", 0, 0), row("01.01", "Clientes", "FIN10100", 0, 1, 1),
                    row("01.02", "Fornecedores", "FIN10200", 0, 1, 2), row("02", "&Movimentos", "", 0, 0),
                    row("02.01", "Receber", "FIN20100", 0, 1)}),
         {5, 0, 0, 0, 0, 0, 0, 2}},
    };
    for (const Case &c : cases) {
        // between compares the first content, as the earlier one, with the second.
        const RevisionSummary got = RevisionSummary::between(base, c.after);
        const RevisionSummary &want = c.expected;
        EXPECT_EQ(std::tuple(got.items, got.added, got.removed, got.moved, got.changed, got.enabled,
                             got.disabled, got.toolbar),
                  std::tuple(want.items, want.added, want.removed, want.moved, want.changed, want.enabled,
                             want.disabled, want.toolbar))
            << c.what;
    }
    // A screen placed twice (a favourites menu): dropping the favourites takes their two items
    // and leaves the screen's own place untouched.
    const RevisionContent comFavoritos =
        contentOf({row("00", "Favoritos", "", 15, 0), row("00.01", "Receber", "FIN20100", 0, 1),
                   row("01", "&Cadastros", "", 0, 0), row("01.01", "Clientes", "FIN10100", 0, 1, 1),
                   row("01.02", "Fornecedores", "FIN10200", 0, 1), row("02", "&Movimentos", "", 0, 0),
                   row("02.01", "Receber", "FIN20100", 0, 1), row("SEP1", "", "", 0, 0, 2)});
    // Going from the content with favourites to base drops Favoritos and its copy of Receber.
    const RevisionSummary semFavoritos = RevisionSummary::between(comFavoritos, base);
    EXPECT_EQ(std::tuple(semFavoritos.added, semFavoritos.removed, semFavoritos.moved, semFavoritos.changed),
              std::tuple(0, 2, 0, 0));
    // Reversing case 3 turns kind -1 back to 0, which counts as one enabled.
    const RevisionSummary enabled = RevisionSummary::between(cases[3].after, base);
    EXPECT_EQ(enabled.enabled, 1);
    // Encoding and decoding keeps every row.
    EXPECT_EQ(RevisionContent::decode(base.encode()).rows().size(), base.rows().size());
}

} // namespace
