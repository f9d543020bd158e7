/*
 * Provides SQL access for menus over one SqlConnection that may be SQLite or PostgreSQL. It covers
 * schema creation, a global change counter with a version per scope, cursors over default menus
 * and configurations, owner checks and row locking, and batched inserts through RowInserter. Text
 * parameters are bound as views over local UTF-8 QByteArrays, which must stay alive until the
 * statement has run. recordChange bumps CONFIGVERSAO and stores the new number for a scope in
 * VERSAOCONFIG. changesSince and lastChange read those numbers back, with the scope "*" meaning
 * everything changed.
 */
#include "MenuRepository.h"

#include "history/HistoryRepository.h"
#include "storage/PgChangeListener.h"
#include "storage/StoredAnswers.h"

#include <limits>

namespace menucfg::server {

namespace {

// Rows per INSERT statement: one round trip per chunk instead of one per row.
constexpr size_t InsertChunkRows = 100;

const QString AllScope = QStringLiteral("*");

// The view does not own its bytes. This is why every caller keeps the encoded QByteArray in a
// named local for the whole statement.
std::string_view view(const QByteArray &bytes)
{
    return {bytes.constData(), size_t(bytes.size())};
}

QString textAt(const SqlCursor &cursor, int column)
{
    const std::string_view bytes = cursor.text(column);
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

// A NULL column gives an empty cell whatever the type. An integer outside 32 bits throws instead
// of being cut; for example, 3000000000 raises DatabaseError.
TCell cellAt(const SqlCursor &cursor, int column, TFieldType type)
{
    if (cursor.isNull(column))
        return std::monostate{};
    switch (type) {
    case TFieldType::String:
        return textAt(cursor, column);
    case TFieldType::Integer: {
        const qint64 number = cursor.integer(column);
        if (number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<qint32>::max())
            throw DatabaseError(
                QStringLiteral("valor %1 armazenado não cabe num inteiro de 32 bits").arg(number));
        return qint32(number);
    }
    case TFieldType::Graphic: {
        const std::string_view bytes = cursor.blob(column);
        return QByteArray(bytes.data(), qsizetype(bytes.size()));
    }
    }
    return std::monostate{};
}

// The owner and system columns are left out of the select list because the WHERE clause fixes
// them, so the cursor has nine columns, from code to image. Rows come back in byte order of the
// item code.
std::string configurationSql(const ConfigLayout &layout)
{
    const QStringList &c = layout.columns;
    const QStringList selected{c[CfgCodigo], c[CfgCaption],  c[CfgBpl],   c[CfgTipoMenu], c[CfgAtalho],
                               c[CfgNivel],  c[CfgPosBotao], c[CfgGrupo], c[CfgImagem]};
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ? ORDER BY %5 COLLATE \"C\"")
        .arg(selected.join(QStringLiteral(", ")), layout.table, c[CfgOwner], c[CfgSistema], c[CfgCodigo])
        .toStdString();
}

} // namespace

// The 0x1f separator keeps owner and system apart in one key. For example, owner "AB" with system
// "C" gives O, AB and C joined by 0x1f, which cannot equal owner "A" with system "BC".
QString configurationScope(OwnerKind kind, const QString &owner, const QString &system)
{
    return (kind == OwnerKind::Operator ? QStringLiteral("O\x1f") : QStringLiteral("G\x1f")) + owner +
           u'\x1f' + system;
}

// The scope holds no language, so one change marks the system's default menu in every language.
QString defaultMenuScope(const QString &system)
{
    return QStringLiteral("D\x1f") + system;
}

// Example: three columns give the tuple "(?, ?, ?)". m_bytes is resized rather than reserved, so
// each value slot of a chunk has its own buffer whose address stays fixed while views into it wait
// for flush.
RowInserter::RowInserter(SqlConnection &db, const QString &table, const QStringList &columns)
    : m_db(db), m_columns(columns.size())
{
    m_head = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns.join(QStringLiteral(", ")));
    QStringList marks;
    marks.fill(QStringLiteral("?"), columns.size());
    m_tuple = u'(' + marks.join(QStringLiteral(", ")) + u')';
    m_bytes.resize(InsertChunkRows * size_t(m_columns));
    m_values.reserve(InsertChunkRows * size_t(m_columns));
}

// The row must have at least as many cells as there are columns. Each text or blob cell is copied
// into the buffer of its slot, indexed by the count of values so far, and integer and null cells
// need no buffer.
void RowInserter::add(const TRow &row)
{
    for (qsizetype c = 0; c < m_columns; ++c) {
        const TCell &cell = row[size_t(c)];
        QByteArray &bytes = m_bytes[m_values.size()];
        if (const auto *text = std::get_if<QString>(&cell)) {
            bytes = text->toUtf8();
            m_values.push_back(SqlValue::text(view(bytes)));
        } else if (const auto *number = std::get_if<qint32>(&cell)) {
            m_values.push_back(SqlValue::integer(*number));
        } else if (const auto *blob = std::get_if<QByteArray>(&cell)) {
            bytes = *blob;
            m_values.push_back(SqlValue::blob(view(bytes)));
        } else {
            m_values.push_back(SqlValue::null());
        }
    }
    // A full chunk is sent at once, so at most InsertChunkRows rows wait in memory.
    if (++m_rows == InsertChunkRows)
        flush();
}

// The statement for a full chunk is built once and then reused, while a shorter last chunk gets
// its own. Example: 250 rows give two runs of 100, the second reusing the cached SQL, and finish
// sends the last 50.
void RowInserter::flush()
{
    if (m_rows == 0)
        return;
    QStringList tuples;
    if (m_rows == InsertChunkRows && !m_fullChunkSql.empty()) {
        m_db.run(m_fullChunkSql, m_values);
    } else {
        tuples.fill(m_tuple, qsizetype(m_rows));
        const std::string sql = QString(m_head + tuples.join(QStringLiteral(", "))).toStdString();
        m_db.run(sql, m_values);
        if (m_rows == InsertChunkRows)
            m_fullChunkSql = sql;
    }
    // Clearing values while keeping m_bytes lets the next chunk overwrite the same buffers.
    m_values.clear();
    m_rows = 0;
}

// Rows added since the last full chunk are written only here, so every inserter must end with
// finish.
void RowInserter::finish()
{
    flush();
}

MenuRepository::MenuRepository(SqlConnection &db) : m_db(db) {}

std::unique_ptr<SqlCursor> MenuRepository::run(const QString &sql, std::initializer_list<SqlValue> params)
{
    return m_db.run(sql.toStdString(), std::span<const SqlValue>(params.begin(), params.size()));
}

void MenuRepository::execute(const QString &sql)
{
    m_db.execute(sql.toStdString());
}

// Every statement, together with the history and stored-answer schemas, runs in one write
// transaction that is committed only after all of them have run. IF NOT EXISTS lets this run again
// on an existing database.
void MenuRepository::createSchema()
{
    // The menu tables are read a whole configuration at a time in key order: on SQLite their rows
    // live in the key's own b-tree, one sequential read instead of a seek per row into the table.
    // Their item codes are kept in byte order ("C", which SQLite knows as its own BINARY), so that
    // PostgreSQL reads that order from the key too whatever the database's own collation.
    // A database made before keeps its tables as they are.
    const QString inKeyOrder = m_db.isPostgres() ? QString() : QStringLiteral(" WITHOUT ROWID");
    // BYTEA is PostgreSQL's binary type; SQLite stores a blob as it comes under any type name.
    const QStringList statements{
        QStringLiteral("CREATE TABLE IF NOT EXISTS SISTEMA (CDSISTEMA VARCHAR(10) NOT NULL PRIMARY KEY, "
                       "NMSISTEMA VARCHAR(60))"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS MENUPADRAO (CDIDIOMA VARCHAR(3) NOT NULL, "
                       "CDSISTEMA VARCHAR(10) NOT NULL, CDMENUITEM VARCHAR(20) COLLATE \"C\" NOT NULL, "
                       "DSCAPTION VARCHAR(80), "
                       "DSBPL VARCHAR(10), NRTIPOMENU INTEGER, NRATALHO INTEGER, NRGRUPO INTEGER, "
                       "NRNIVEL INTEGER, FGIMAGEM BYTEA, NRBUTTONLEFT INTEGER, "
                       "PRIMARY KEY (CDIDIOMA, CDSISTEMA, CDMENUITEM))") +
            inKeyOrder,
        QStringLiteral("CREATE TABLE IF NOT EXISTS OPERADOR (CDOPERADOR VARCHAR(12) NOT NULL PRIMARY KEY, "
                       "NMOPERADOR VARCHAR(40))"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS GRUPOPER (CDGRUPOPER VARCHAR(2) NOT NULL PRIMARY KEY, "
                       "DSGRUPOPER VARCHAR(30))"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS OPERGRUPOP (CDGRUPOPER VARCHAR(2) NOT NULL, "
                       "CDOPERADOR VARCHAR(12) NOT NULL, PRIMARY KEY (CDGRUPOPER, CDOPERADOR))"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS OPERGRUPOP_OPERADOR ON OPERGRUPOP (CDOPERADOR)"),
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS MENUOPER (CDOPERADOR VARCHAR(12) NOT NULL, "
            "CDSISTOPER VARCHAR(10) NOT NULL, CDMENUITOPER VARCHAR(20) COLLATE \"C\" NOT NULL, "
            "DSCAPTIONOPE VARCHAR(80), DSBPLOPER VARCHAR(10), NRTPMENUOPER INTEGER, "
            "NRATALHOOPER INTEGER, NRNIVELOPER INTEGER, NRPOSBOTOPER INTEGER, NRMENUGROPER INTEGER, "
            "FGIMAGEMOPER BYTEA, PRIMARY KEY (CDOPERADOR, CDSISTOPER, CDMENUITOPER))") +
            inKeyOrder,
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS MENUGRUPOP (CDGRUPOPER VARCHAR(2) NOT NULL, "
            "CDSISTGRUP VARCHAR(10) NOT NULL, CDMENUITGRUP VARCHAR(20) COLLATE \"C\" NOT NULL, "
            "DSCAPTIONGRU VARCHAR(80), DSBPLGRUP VARCHAR(10), NRTPMENUGRUP INTEGER, "
            "NRATALHOGRUP INTEGER, NRNIVELGRUP INTEGER, NRPOSBOTGRUP INTEGER, NRMENUGRGRUP INTEGER, "
            "FGIMAGEMGRUP BYTEA, PRIMARY KEY (CDGRUPOPER, CDSISTGRUP, CDMENUITGRUP))") +
            inKeyOrder,
        QStringLiteral("CREATE TABLE IF NOT EXISTS CONFIGVERSAO (NRVERSAO INTEGER NOT NULL)"),
        QStringLiteral("INSERT INTO CONFIGVERSAO (NRVERSAO) SELECT 0 WHERE NOT EXISTS "
                       "(SELECT 1 FROM CONFIGVERSAO)"),
        // The counter value of the last change of each scope (a configuration, a default menu).
        QStringLiteral("CREATE TABLE IF NOT EXISTS VERSAOCONFIG (CDESCOPO VARCHAR(40) NOT NULL PRIMARY KEY, "
                       "NRVERSAO INTEGER NOT NULL)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS VERSAOCONFIG_VERSAO ON VERSAOCONFIG (NRVERSAO)"),
    };
    Transaction transaction(m_db, TransactionKind::Write);
    for (const QString &statement :
         statements + HistoryRepository::schema() + StoredAnswers::schema(m_db.isPostgres()))
        execute(statement);
    transaction.commit();
}

qint64 MenuRepository::version()
{
    static const std::string sql = "SELECT NRVERSAO FROM CONFIGVERSAO";
    const auto cursor = m_db.run(sql);
    // A database without a counter row reads as version 0.
    return cursor->next() ? cursor->integer(0) : 0;
}

DataChanges MenuRepository::changesSince(qint64 version)
{
    static const std::string sql = "SELECT CDESCOPO FROM VERSAOCONFIG WHERE NRVERSAO > ?";
    const SqlValue since = SqlValue::integer(version);
    const auto cursor = m_db.run(sql, {&since, 1});
    DataChanges changes;
    while (cursor->next()) {
        const QString scope = textAt(*cursor, 0);
        // The "*" scope sets the all flag and is still listed among the scopes.
        if (scope == AllScope)
            changes.all = true;
        changes.scopes.append(scope);
    }
    return changes;
}

void MenuRepository::recordChange(const QString &scope)
{
    // The update holds the counter's row until the transaction ends: changes get their numbers
    // in the order in which they commit.
    static const std::string bump = "UPDATE CONFIGVERSAO SET NRVERSAO = NRVERSAO + 1 RETURNING NRVERSAO";
    // The upsert keeps one row per scope holding the number of its latest change. Example: a
    // counter at 41 becomes 42, and the scope's row is set to 42 whether it existed or not.
    static const std::string note = "INSERT INTO VERSAOCONFIG (CDESCOPO, NRVERSAO) VALUES (?, ?) "
                                    "ON CONFLICT (CDESCOPO) DO UPDATE SET NRVERSAO = excluded.NRVERSAO";
    qint64 version = 0;
    {
        const auto cursor = m_db.run(bump);
        // Without the counter row, the update matches nothing and returns no row. The change would
        // then get no number, so this fails instead.
        if (!cursor->next())
            throw DatabaseError(QStringLiteral("falha no banco de dados: falta o contador de versões"));
        version = cursor->integer(0);
    }
    const QByteArray key = scope.toUtf8();
    const SqlValue values[] = {SqlValue::text(view(key)), SqlValue::integer(version)};
    m_db.run(note, values);
    // Servers sharing a PostgreSQL database hear of it when the transaction commits.
    if (m_db.isPostgres())
        m_db.execute(std::string("NOTIFY ") + PgChangeListener::Channel);
}

// Returns the newest number among the two scopes and "*". MAX over no rows yields one NULL row,
// which the null check turns into 0.
qint64 MenuRepository::lastChange(const QString &scope, const QString &otherScope)
{
    static const std::string sql = "SELECT MAX(NRVERSAO) FROM VERSAOCONFIG WHERE CDESCOPO IN (?, ?, ?)";
    const QByteArray a = scope.toUtf8(), b = otherScope.toUtf8(), all = AllScope.toUtf8();
    const SqlValue values[] = {SqlValue::text(view(a)), SqlValue::text(view(b)), SqlValue::text(view(all))};
    const auto cursor = m_db.run(sql, values);
    return cursor->next() && !cursor->isNull(0) ? cursor->integer(0) : 0;
}

std::unique_ptr<SqlCursor> MenuRepository::defaultMenu(const QString &language, const QString &system)
{
    // Columns come in the order of menuDataSetFields, so a cursor row maps onto the dataset by
    // position.
    static const std::string sql = "SELECT CDMENUITEM, DSCAPTION, DSBPL, NRTIPOMENU, NRATALHO, NRGRUPO, "
                                   "NRNIVEL, FGIMAGEM, NRBUTTONLEFT FROM MENUPADRAO "
                                   "WHERE CDIDIOMA = ? AND CDSISTEMA = ? ORDER BY CDMENUITEM COLLATE \"C\"";
    const QByteArray a = language.toUtf8(), b = system.toUtf8();
    const SqlValue values[] = {SqlValue::text(view(a)), SqlValue::text(view(b))};
    return m_db.run(sql, values);
}

std::unique_ptr<SqlCursor> MenuRepository::defaultScreens(const QString &language, const QString &system)
{
    static const std::string sql = "SELECT CDMENUITEM, DSCAPTION, DSBPL FROM MENUPADRAO "
                                   "WHERE CDIDIOMA = ? AND CDSISTEMA = ? ORDER BY CDMENUITEM COLLATE \"C\"";
    const QByteArray a = language.toUtf8(), b = system.toUtf8();
    const SqlValue values[] = {SqlValue::text(view(a)), SqlValue::text(view(b))};
    return m_db.run(sql, values);
}

std::unique_ptr<SqlCursor> MenuRepository::configuration(const ConfigLayout &layout, const QString &owner,
                                                         const QString &system)
{
    // Each kind's statement is built once, on the first call, from its layout.
    static const std::string operatorSql = configurationSql(configLayout(OwnerKind::Operator));
    static const std::string groupSql = configurationSql(configLayout(OwnerKind::Group));
    const QByteArray a = owner.toUtf8(), b = system.toUtf8();
    const SqlValue values[] = {SqlValue::text(view(a)), SqlValue::text(view(b))};
    return m_db.run(layout.kind == OwnerKind::Operator ? operatorSql : groupSql, values);
}

std::unique_ptr<SqlCursor> MenuRepository::configurationScreens(const ConfigLayout &layout,
                                                                const QString &system)
{
    const QStringList &c = layout.columns;
    const QByteArray a = system.toUtf8();
    // The LEFT JOIN keeps configuration rows whose owner is missing from the owner table; their
    // name comes back NULL. Rows are sorted by owner, then by item code.
    return run(QStringLiteral("SELECT C.%1, O.%2, C.%3, C.%4 FROM %5 C LEFT JOIN %6 O ON O.%7 = C.%1 "
                              "WHERE C.%8 = ? ORDER BY C.%1 COLLATE \"C\", C.%9 COLLATE \"C\"")
                   .arg(c[CfgOwner], layout.ownerName, c[CfgBpl], c[CfgCaption], layout.table,
                        layout.ownerTable, layout.ownerKey, c[CfgSistema], c[CfgCodigo]),
               {SqlValue::text(view(a))});
}

std::vector<SystemEntry> MenuRepository::systemsWithMenu(const QString &language)
{
    const QByteArray a = language.toUtf8();
    // Only systems with at least one default-menu row in that language are listed.
    const auto cursor =
        run(QStringLiteral("SELECT S.CDSISTEMA, S.NMSISTEMA FROM SISTEMA S WHERE EXISTS "
                           "(SELECT 1 FROM MENUPADRAO M WHERE M.CDIDIOMA = ? "
                           "AND M.CDSISTEMA = S.CDSISTEMA) ORDER BY S.CDSISTEMA COLLATE \"C\""),
            {SqlValue::text(view(a))});
    std::vector<SystemEntry> systems;
    while (cursor->next())
        systems.push_back({textAt(*cursor, 0), textAt(*cursor, 1)});
    return systems;
}

bool MenuRepository::systemExists(const QString &system)
{
    const QByteArray a = system.toUtf8();
    return run(QStringLiteral("SELECT 1 FROM SISTEMA WHERE CDSISTEMA = ?"), {SqlValue::text(view(a))})
        ->next();
}

bool MenuRepository::ownerExists(const ConfigLayout &layout, const QString &owner)
{
    const QByteArray a = owner.toUtf8();
    // Table and column names come from the layout, and only the owner code is bound as a
    // parameter.
    return run(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(layout.ownerTable, layout.ownerKey),
               {SqlValue::text(view(a))})
        ->next();
}

bool MenuRepository::hasRows(const QString &table)
{
    // The table name goes into the SQL text as it is given.
    return run(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(table), {})->next();
}

bool MenuRepository::lockOwner(const ConfigLayout &layout, const QString &owner)
{
    // An update that changes nothing takes the row lock on PostgreSQL and the write lock on
    // SQLite, with the same statement on both.
    const QByteArray a = owner.toUtf8();
    run(QStringLiteral("UPDATE %1 SET %2 = %2 WHERE %3 = ?")
            .arg(layout.ownerTable, layout.ownerName, layout.ownerKey),
        {SqlValue::text(view(a))});
    // A false result means no owner row matched, so the owner does not exist and nothing is
    // locked.
    return m_db.changes() > 0;
}

void MenuRepository::deleteConfiguration(const ConfigLayout &layout, const QString &owner,
                                         const QString &system)
{
    const QByteArray a = owner.toUtf8(), b = system.toUtf8();
    run(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?")
            .arg(layout.table, layout.columns[CfgOwner], layout.columns[CfgSistema]),
        {SqlValue::text(view(a)), SqlValue::text(view(b))});
}

std::vector<TRow> MenuRepository::groupScreens(const QString &group)
{
    const ConfigLayout &layout = configLayout(OwnerKind::Group);
    // The first ten columns, everything before the image, so no image bytes are read.
    const QStringList columns = layout.columns.mid(0, CfgImagem);
    const QByteArray a = group.toUtf8(), b = CompositeProduct.toUtf8();
    // Leaves out the composite product's own rows, rows with no BPL, and rows whose menu type is
    // negative.
    const auto cursor =
        run(QStringLiteral("SELECT %1 FROM MENUGRUPOP WHERE CDGRUPOPER = ? AND CDSISTGRUP <> ? "
                           "AND DSBPLGRUP IS NOT NULL AND DSBPLGRUP <> '' AND NRTPMENUGRUP >= 0 "
                           "ORDER BY CDSISTGRUP COLLATE \"C\", CDMENUITGRUP COLLATE \"C\"")
                .arg(columns.join(QStringLiteral(", "))),
            {SqlValue::text(view(a)), SqlValue::text(view(b))});
    std::vector<TRow> rows;
    while (cursor->next()) {
        TRow row(static_cast<size_t>(CfgImagem));
        for (int c = 0; c < CfgImagem; ++c)
            row[size_t(c)] = cellAt(*cursor, c, layout.fields.at(c).type);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::unique_ptr<SqlCursor> MenuRepository::runQuery(const AllowedQuery &query,
                                                    const std::vector<SqlValue> &params)
{
    // The query's positional SQL is run as it stands, with the parameters bound by position.
    return m_db.run(view(query.positionalSql), params);
}

void MenuRepository::insertRows(const QString &table, const QStringList &columns,
                                const std::vector<TRow> &rows)
{
    // Rows go out in chunks of InsertChunkRows, and finish sends the remainder.
    RowInserter inserter(m_db, table, columns);
    for (const TRow &row : rows)
        inserter.add(row);
    inserter.finish();
}

} // namespace menucfg::server
