/*
 * Stores and queries the revision history of menu configurations in three tables. REVISAOMENU
 * holds one row per revision with its author, time, address and change counts; REVISAOCONTEUDO
 * holds the content under the same key and number; EDICAOMENU holds the editors' expiring leases.
 * Statements bind their texts as views over UTF-8 arrays, so those arrays must outlive the
 * statement, and methods that return a cursor hand them to a KeepingCursor. Pruning deletes
 * revision rows first and then removes the content rows whose revision row is gone.
 */
#include "history/HistoryRepository.h"

namespace menucfg::server {

namespace {

// A view over the array's bytes, made without copying; it is valid only while that array is alive
// and unchanged.
std::string_view view(const QByteArray &bytes)
{
    return {bytes.constData(), size_t(bytes.size())};
}

// The key of a configuration as bound values; the bytes live as long as this.
struct KeyValues
{
    // Converts the key once, so that values() can be called repeatedly over the same buffers;
    // kindCode gives the one-letter code stored in TPCONFIG.
    explicit KeyValues(const ConfigurationKey &key)
        : kind(kindCode(key.kind).toUtf8()), owner(key.owner.toUtf8()), system(key.system.toUtf8())
    {
    }
    QByteArray kind, owner, system;
    // The three values come in the order the statements bind them: kind, owner, system.
    std::vector<SqlValue> values() const
    {
        return {SqlValue::text(view(kind)), SqlValue::text(view(owner)), SqlValue::text(view(system))};
    }
};

// A cursor that keeps the bytes of its bound texts: the database reads them at every row.
class KeepingCursor final : public SqlCursor
{
public:
    // Moving a QByteArray hands over its buffer, so the views already bound to the statement keep
    // pointing at live bytes after the arrays move in here.
    KeepingCursor(std::vector<QByteArray> kept, std::unique_ptr<SqlCursor> rows)
        : m_kept(std::move(kept)), m_rows(std::move(rows))
    {
    }
    // Every read is passed straight to the wrapped cursor.
    bool next() override { return m_rows->next(); }
    bool isNull(int column) const override { return m_rows->isNull(column); }
    std::string_view text(int column) const override { return m_rows->text(column); }
    qint64 integer(int column) const override { return m_rows->integer(column); }
    std::string_view blob(int column) const override { return m_rows->blob(column); }

private:
    std::vector<QByteArray> m_kept; // declared first: released after the rows
    std::unique_ptr<SqlCursor> m_rows;
};

// Correlates an inner alias R with the outer REVISAOMENU row on the configuration key; both prune
// statements count or compare within one configuration this way.
const std::string SameConfiguration = "R.TPCONFIG = REVISAOMENU.TPCONFIG AND R.CDDONO = REVISAOMENU.CDDONO "
                                      "AND R.CDSISTEMA = REVISAOMENU.CDSISTEMA";

// Shared by list and audit, so both return the same columns in the same order, which the field
// lists the service writes them under rely on.
const std::string ListColumns =
    "REVISAOMENU.NRREVISAO, REVISAOMENU.CDAUTOR, O.NMOPERADOR, REVISAOMENU.DTREVISAO, "
    "REVISAOMENU.DSENDERECO, REVISAOMENU.NRITENS, REVISAOMENU.NRINCLUIDOS, REVISAOMENU.NREXCLUIDOS, "
    "REVISAOMENU.NRMOVIDOS, REVISAOMENU.NRALTERADOS, REVISAOMENU.NRHABILITADOS, "
    "REVISAOMENU.NRDESABILITADOS, REVISAOMENU.NRBARRA";

} // namespace

QString kindCode(OwnerKind kind)
{
    return kind == OwnerKind::Operator ? QStringLiteral("O") : QStringLiteral("G");
}

QStringList HistoryRepository::schema()
{
    // Each statement uses IF NOT EXISTS, so running the list on a database that already has the
    // tables changes nothing.
    return {
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS REVISAOMENU (TPCONFIG VARCHAR(1) NOT NULL, "
            "CDDONO VARCHAR(12) NOT NULL, CDSISTEMA VARCHAR(10) NOT NULL, NRREVISAO INTEGER NOT NULL, "
            "CDAUTOR VARCHAR(12), DTREVISAO BIGINT NOT NULL, DSENDERECO VARCHAR(64), NRITENS INTEGER, "
            "NRINCLUIDOS INTEGER, NREXCLUIDOS INTEGER, NRMOVIDOS INTEGER, NRALTERADOS INTEGER, "
            "NRHABILITADOS INTEGER, NRDESABILITADOS INTEGER, NRBARRA INTEGER, "
            "PRIMARY KEY (TPCONFIG, CDDONO, CDSISTEMA, NRREVISAO))"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS REVISAOMENU_DATA ON REVISAOMENU (DTREVISAO)"),
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS EDICAOMENU (TPCONFIG VARCHAR(1) NOT NULL, "
            "CDDONO VARCHAR(12) NOT NULL, CDSISTEMA VARCHAR(10) NOT NULL, CDEDICAO VARCHAR(40) NOT NULL, "
            "CDOPERADOR VARCHAR(12), DSENDERECO VARCHAR(64), DTEXPIRA BIGINT NOT NULL, "
            "PRIMARY KEY (TPCONFIG, CDDONO, CDSISTEMA, CDEDICAO))"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS REVISAOCONTEUDO (TPCONFIG VARCHAR(1) NOT NULL, "
                       "CDDONO VARCHAR(12) NOT NULL, CDSISTEMA VARCHAR(10) NOT NULL, "
                       "NRREVISAO INTEGER NOT NULL, FGCONTEUDO BYTEA NOT NULL, "
                       "PRIMARY KEY (TPCONFIG, CDDONO, CDSISTEMA, NRREVISAO))"),
    };
}

RevisionInfo HistoryRepository::current(const ConfigurationKey &key)
{
    static const std::string sql =
        "SELECT REVISAOMENU.NRREVISAO, REVISAOMENU.CDAUTOR, O.NMOPERADOR, REVISAOMENU.DTREVISAO "
        "FROM REVISAOMENU LEFT JOIN OPERADOR O ON O.CDOPERADOR = REVISAOMENU.CDAUTOR "
        "WHERE REVISAOMENU.TPCONFIG = ? AND REVISAOMENU.CDDONO = ? AND REVISAOMENU.CDSISTEMA = ? "
        "ORDER BY REVISAOMENU.NRREVISAO DESC LIMIT 1";
    const KeyValues keyValues(key);
    // keyValues outlives the cursor, since both are locals and the row is read here.
    const auto cursor = m_db.run(sql, keyValues.values());
    RevisionInfo info;
    // When no revision is kept, the default info is returned with number 0.
    if (!cursor->next())
        return info;
    // A null author or name becomes an empty string; CDAUTOR may be null, and the left join gives
    // a null name for an unknown operator.
    const auto text = [&](int column) {
        if (cursor->isNull(column))
            return QString();
        const std::string_view bytes = cursor->text(column);
        return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    };
    info.number = cursor->integer(0);
    info.author = text(1);
    info.authorName = text(2);
    info.whenMs = cursor->integer(3);
    return info;
}

std::optional<QByteArray> HistoryRepository::content(const ConfigurationKey &key, qint64 number)
{
    static const std::string sql = "SELECT FGCONTEUDO FROM REVISAOCONTEUDO WHERE TPCONFIG = ? AND "
                                   "CDDONO = ? AND CDSISTEMA = ? AND NRREVISAO = ?";
    const KeyValues keyValues(key);
    std::vector<SqlValue> values = keyValues.values();
    values.push_back(SqlValue::integer(number));
    const auto cursor = m_db.run(sql, values);
    // A number absent for this configuration, including one already pruned, gives nullopt.
    if (!cursor->next())
        return std::nullopt;
    const std::string_view bytes = cursor->blob(0);
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

void HistoryRepository::add(const ConfigurationKey &key, qint64 number, const RevisionAuthor &author,
                            qint64 whenMs, const RevisionSummary &summary, const QByteArray &content)
{
    static const std::string revision =
        "INSERT INTO REVISAOMENU (TPCONFIG, CDDONO, CDSISTEMA, NRREVISAO, CDAUTOR, DTREVISAO, DSENDERECO, "
        "NRITENS, NRINCLUIDOS, NREXCLUIDOS, NRMOVIDOS, NRALTERADOS, NRHABILITADOS, NRDESABILITADOS, "
        "NRBARRA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    static const std::string stored = "INSERT INTO REVISAOCONTEUDO (TPCONFIG, CDDONO, CDSISTEMA, NRREVISAO, "
                                      "FGCONTEUDO) VALUES (?, ?, ?, ?, ?)";
    const KeyValues keyValues(key);
    const QByteArray who = author.operatorCode.toUtf8();
    // The address is cut to 64 characters before encoding, matching the width of DSENDERECO.
    const QByteArray where = author.address.left(64).toUtf8();
    // An empty code or address is stored as null, not as an empty text.
    const auto textOrNull = [](const QByteArray &bytes) {
        return bytes.isEmpty() ? SqlValue::null() : SqlValue::text(view(bytes));
    };
    std::vector<SqlValue> values = keyValues.values();
    values.push_back(SqlValue::integer(number));
    values.push_back(textOrNull(who));
    values.push_back(SqlValue::integer(whenMs));
    values.push_back(textOrNull(where));
    // The counts follow the column order of the insert: items, added, removed, moved, changed,
    // enabled, disabled, toolbar.
    for (int count : {summary.items, summary.added, summary.removed, summary.moved, summary.changed,
                      summary.enabled, summary.disabled, summary.toolbar})
        values.push_back(SqlValue::integer(count));
    m_db.run(revision, values);

    // The content row repeats the key and number so that dropOrphanContent can pair it with its
    // revision row.
    std::vector<SqlValue> body = keyValues.values();
    body.push_back(SqlValue::integer(number));
    body.push_back(SqlValue::blob(view(content)));
    m_db.run(stored, body);
}

std::unique_ptr<SqlCursor> HistoryRepository::list(const ConfigurationKey &key)
{
    static const std::string sql =
        "SELECT " + ListColumns +
        " FROM REVISAOMENU LEFT JOIN OPERADOR O ON O.CDOPERADOR = REVISAOMENU.CDAUTOR "
        "WHERE REVISAOMENU.TPCONFIG = ? AND REVISAOMENU.CDDONO = ? AND REVISAOMENU.CDSISTEMA = ? "
        "ORDER BY REVISAOMENU.NRREVISAO DESC";
    // Not const, because its arrays are moved into the returned cursor.
    KeyValues keyValues(key);
    auto rows = m_db.run(sql, keyValues.values());
    return std::make_unique<KeepingCursor>(std::vector<QByteArray>{std::move(keyValues.kind),
                                                                   std::move(keyValues.owner),
                                                                   std::move(keyValues.system)},
                                           std::move(rows));
}

std::unique_ptr<SqlCursor> HistoryRepository::audit(const AuditFilter &filter)
{
    // Every filter is always bound; an empty one lets every row through.
    static const std::string sql =
        "SELECT REVISAOMENU.TPCONFIG, REVISAOMENU.CDDONO, REVISAOMENU.CDSISTEMA, " + ListColumns +
        " FROM REVISAOMENU LEFT JOIN OPERADOR O ON O.CDOPERADOR = REVISAOMENU.CDAUTOR "
        "WHERE (? = '' OR REVISAOMENU.CDAUTOR = ?) "
        "AND ((? = '' AND ? = '') OR (REVISAOMENU.TPCONFIG = 'O' AND REVISAOMENU.CDDONO = ?) "
        "OR (REVISAOMENU.TPCONFIG = 'G' AND REVISAOMENU.CDDONO = ?)) "
        "AND (? = '' OR REVISAOMENU.CDSISTEMA = ?) "
        "AND REVISAOMENU.DTREVISAO >= ? AND REVISAOMENU.DTREVISAO < ? "
        "ORDER BY REVISAOMENU.DTREVISAO DESC, REVISAOMENU.TPCONFIG, REVISAOMENU.CDDONO COLLATE \"C\", "
        "REVISAOMENU.CDSISTEMA COLLATE \"C\", REVISAOMENU.NRREVISAO DESC LIMIT ?";
    // These arrays are moved into the returned cursor, because the bound views point into them.
    QByteArray author = filter.author.toUtf8(), op = filter.operatorCode.toUtf8(),
               group = filter.group.toUtf8(), system = filter.system.toUtf8();
    // Each text is bound once for its emptiness test and once for the comparison, so the order of
    // values must follow the placeholders exactly; when both operator and group are given, rows of
    // either pass. A missing time bound becomes the extreme qint64 value, so that side of the
    // range always passes, while untilMs stays exclusive.
    const SqlValue values[] = {SqlValue::text(view(author)),
                               SqlValue::text(view(author)),
                               SqlValue::text(view(op)),
                               SqlValue::text(view(group)),
                               SqlValue::text(view(op)),
                               SqlValue::text(view(group)),
                               SqlValue::text(view(system)),
                               SqlValue::text(view(system)),
                               SqlValue::integer(filter.fromMs.value_or(std::numeric_limits<qint64>::min())),
                               SqlValue::integer(filter.untilMs.value_or(std::numeric_limits<qint64>::max())),
                               SqlValue::integer(filter.limit)};
    auto rows = m_db.run(sql, values);
    return std::make_unique<KeepingCursor>(
        std::vector<QByteArray>{std::move(author), std::move(op), std::move(group), std::move(system)},
        std::move(rows));
}

qint64 HistoryRepository::pruneKeeping(qint64 keep)
{
    static const std::string sql =
        "DELETE FROM REVISAOMENU WHERE (SELECT COUNT(*) FROM REVISAOMENU R WHERE " + SameConfiguration +
        " AND R.NRREVISAO > REVISAOMENU.NRREVISAO) >= ?";
    // keep is raised to at least 1, so the newest revision never has enough newer ones to be
    // dropped. With keep 2 and revisions 1 to 5, revision 3 has two newer ones and is dropped,
    // while 4 has one and stays; so 1, 2 and 3 go.
    const SqlValue values[] = {SqlValue::integer(std::max<qint64>(keep, 1))};
    m_db.run(sql, values);
    // The count is taken before dropOrphanContent runs its own delete, so the answer counts
    // revision rows only.
    const qint64 dropped = m_db.changes();
    dropOrphanContent();
    return dropped;
}

qint64 HistoryRepository::pruneOlderThan(qint64 whenMs)
{
    // NRREVISAO must be below the configuration's maximum, so the newest revision stays however
    // old it is. With revisions 1 to 3 all older than whenMs, 1 and 2 go and 3 stays.
    static const std::string sql = "DELETE FROM REVISAOMENU WHERE DTREVISAO < ? AND NRREVISAO < "
                                   "(SELECT MAX(R.NRREVISAO) FROM REVISAOMENU R WHERE " +
                                   SameConfiguration + ")";
    const SqlValue values[] = {SqlValue::integer(whenMs)};
    m_db.run(sql, values);
    const qint64 dropped = m_db.changes();
    dropOrphanContent();
    return dropped;
}

// Removes content whose revision row no longer exists; its own row count is not added to the prune
// methods' answers.
qint64 HistoryRepository::dropOrphanContent()
{
    static const std::string sql =
        "DELETE FROM REVISAOCONTEUDO WHERE NOT EXISTS (SELECT 1 FROM REVISAOMENU R WHERE "
        "R.TPCONFIG = REVISAOCONTEUDO.TPCONFIG AND R.CDDONO = REVISAOCONTEUDO.CDDONO AND "
        "R.CDSISTEMA = REVISAOCONTEUDO.CDSISTEMA AND R.NRREVISAO = REVISAOCONTEUDO.NRREVISAO)";
    m_db.run(sql);
    return m_db.changes();
}

void HistoryRepository::renewLease(const ConfigurationKey &key, const QString &edition,
                                   const RevisionAuthor &holder, qint64 untilMs, qint64 nowMs)
{
    // Expired leases of every configuration are purged on each renewal, not only those of this
    // one.
    static const std::string expired = "DELETE FROM EDICAOMENU WHERE DTEXPIRA < ?";
    // The upsert on the full key lets an editor renew its own lease repeatedly, replacing the
    // holder, address and expiry.
    static const std::string renew =
        "INSERT INTO EDICAOMENU (TPCONFIG, CDDONO, CDSISTEMA, CDEDICAO, CDOPERADOR, DSENDERECO, DTEXPIRA) "
        "VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (TPCONFIG, CDDONO, CDSISTEMA, CDEDICAO) DO UPDATE SET "
        "CDOPERADOR = excluded.CDOPERADOR, DSENDERECO = excluded.DSENDERECO, DTEXPIRA = excluded.DTEXPIRA";
    const SqlValue now[] = {SqlValue::integer(nowMs)};
    m_db.run(expired, now);
    const KeyValues keyValues(key);
    const QByteArray id = edition.toUtf8(), who = holder.operatorCode.toUtf8(),
                     where = holder.address.left(64).toUtf8();
    std::vector<SqlValue> values = keyValues.values();
    values.push_back(SqlValue::text(view(id)));
    values.push_back(who.isEmpty() ? SqlValue::null() : SqlValue::text(view(who)));
    values.push_back(where.isEmpty() ? SqlValue::null() : SqlValue::text(view(where)));
    values.push_back(SqlValue::integer(untilMs));
    m_db.run(renew, values);
}

void HistoryRepository::releaseLease(const ConfigurationKey &key, const QString &edition)
{
    static const std::string sql =
        "DELETE FROM EDICAOMENU WHERE TPCONFIG = ? AND CDDONO = ? AND CDSISTEMA = ? AND CDEDICAO = ?";
    const KeyValues keyValues(key);
    const QByteArray id = edition.toUtf8();
    std::vector<SqlValue> values = keyValues.values();
    values.push_back(SqlValue::text(view(id)));
    m_db.run(sql, values);
}

std::unique_ptr<SqlCursor> HistoryRepository::otherLeases(const ConfigurationKey &key, const QString &edition,
                                                          qint64 nowMs)
{
    // A lease whose expiry equals now still counts as live, which matches the purge that deletes
    // only those strictly before.
    static const std::string sql =
        "SELECT E.CDOPERADOR, O.NMOPERADOR, E.DSENDERECO FROM EDICAOMENU E LEFT JOIN OPERADOR O ON "
        "O.CDOPERADOR = E.CDOPERADOR WHERE E.TPCONFIG = ? AND E.CDDONO = ? AND E.CDSISTEMA = ? AND "
        "E.CDEDICAO <> ? AND E.DTEXPIRA >= ? ORDER BY E.CDOPERADOR COLLATE \"C\"";
    KeyValues keyValues(key);
    QByteArray id = edition.toUtf8();
    std::vector<SqlValue> values = keyValues.values();
    values.push_back(SqlValue::text(view(id)));
    values.push_back(SqlValue::integer(nowMs));
    auto rows = m_db.run(sql, values);
    // The edition identifier is kept too, since it is bound as a view like the key.
    return std::make_unique<KeepingCursor>(
        std::vector<QByteArray>{std::move(keyValues.kind), std::move(keyValues.owner),
                                std::move(keyValues.system), std::move(id)},
        std::move(rows));
}

} // namespace menucfg::server
