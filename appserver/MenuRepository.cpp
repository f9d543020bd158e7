#include "MenuRepository.h"

#include "ThreadConnections.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <limits>
#include <optional>

namespace menucfg::server {

namespace {

// Rows per INSERT statement: one round trip per chunk instead of one per row.
constexpr int InsertChunkRows = 100;

[[noreturn]] void fail(const QString &action, const QSqlError &error)
{
    throw DatabaseError(QStringLiteral("falha no banco de dados ao %1: %2").arg(action, error.text()),
                        error.type() == QSqlError::ConnectionError);
}

void exec(QSqlQuery &query, const QString &action)
{
    if (!query.exec())
        fail(action, query.lastError());
}

QSqlQuery prepare(const QSqlDatabase &db, const QString &sql, const QString &action)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        fail(action, query.lastError());
    return query;
}

TCell cellFrom(const QVariant &value, TFieldType type)
{
    if (value.isNull())
        return std::monostate{};
    switch (type) {
    case TFieldType::String:
        return value.toString();
    case TFieldType::Integer: {
        const qlonglong number = value.toLongLong();
        if (number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<qint32>::max())
            throw DatabaseError(
                QStringLiteral("valor %1 armazenado não cabe num inteiro de 32 bits").arg(number));
        return qint32(number);
    }
    case TFieldType::Graphic:
        return value.toByteArray();
    }
    return std::monostate{};
}

QVariant variantFrom(const TCell &cell, TFieldType type)
{
    if (const auto *text = std::get_if<QString>(&cell))
        return *text;
    if (const auto *number = std::get_if<qint32>(&cell))
        return int(*number);
    if (const auto *bytes = std::get_if<QByteArray>(&cell))
        return *bytes;
    switch (type) {
    case TFieldType::String:
        return QVariant(QMetaType::fromType<QString>());
    case TFieldType::Integer:
        return QVariant(QMetaType::fromType<int>());
    case TFieldType::Graphic:
        return QVariant(QMetaType::fromType<QByteArray>());
    }
    return {};
}

std::vector<TRow> readRows(QSqlQuery &query, const QList<TFieldType> &types)
{
    std::vector<TRow> rows;
    while (query.next()) {
        TRow row(size_t(types.size()));
        for (qsizetype i = 0; i < types.size(); ++i)
            row[size_t(i)] = cellFrom(query.value(int(i)), types.at(i));
        rows.push_back(std::move(row));
    }
    return rows;
}

QList<TFieldType> typesOf(const QList<TFieldDef> &fields)
{
    QList<TFieldType> types;
    for (const TFieldDef &def : fields)
        types.append(def.type);
    return types;
}

const QString &textOf(const TCell &cell)
{
    static const QString empty;
    const auto *text = std::get_if<QString>(&cell);
    return text ? *text : empty;
}

// Rows come back from the database mostly in order already; only then is the sort skipped.
void sortByColumns(std::vector<TRow> &rows, std::initializer_list<int> columns)
{
    const auto less = [columns](const TRow &a, const TRow &b) {
        for (int column : columns) {
            const int order = QString::compare(textOf(a[size_t(column)]), textOf(b[size_t(column)]));
            if (order != 0)
                return order < 0;
        }
        return false;
    };
    if (!std::is_sorted(rows.begin(), rows.end(), less))
        std::stable_sort(rows.begin(), rows.end(), less);
}

} // namespace

Transaction::Transaction(QSqlDatabase db) : m_db(std::move(db))
{
    if (!m_db.transaction())
        fail(QStringLiteral("iniciar a transação"), m_db.lastError());
    m_open = true;
}

Transaction::~Transaction()
{
    if (m_open)
        m_db.rollback();
}

void Transaction::commit()
{
    if (!m_db.commit()) {
        const QSqlError error = m_db.lastError();
        m_db.rollback();
        m_open = false;
        fail(QStringLiteral("confirmar a transação"), error);
    }
    m_open = false;
}

MenuRepository::MenuRepository(QSqlDatabase db) : m_db(std::move(db)) {}

void MenuRepository::execute(const QString &sql)
{
    QSqlQuery query(m_db);
    if (!query.exec(sql))
        fail(QStringLiteral("executar \"%1\"").arg(sql.left(60)), query.lastError());
}

void MenuRepository::createSchema()
{
    // BYTEA is PostgreSQL's binary type; SQLite stores a blob as it comes under any type name.
    const QStringList statements{
        QStringLiteral("CREATE TABLE IF NOT EXISTS SISTEMA (CDSISTEMA VARCHAR(10) NOT NULL PRIMARY KEY, "
                       "NMSISTEMA VARCHAR(60))"),
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS MENUPADRAO (CDIDIOMA VARCHAR(3) NOT NULL, "
            "CDSISTEMA VARCHAR(10) NOT NULL, CDMENUITEM VARCHAR(20) NOT NULL, DSCAPTION VARCHAR(80), "
            "DSBPL VARCHAR(10), NRTIPOMENU INTEGER, NRATALHO INTEGER, NRGRUPO INTEGER, "
            "NRNIVEL INTEGER, FGIMAGEM BYTEA, NRBUTTONLEFT INTEGER, "
            "PRIMARY KEY (CDIDIOMA, CDSISTEMA, CDMENUITEM))"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS OPERADOR (CDOPERADOR VARCHAR(12) NOT NULL PRIMARY KEY, "
                       "NMOPERADOR VARCHAR(40))"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS GRUPOPER (CDGRUPOPER VARCHAR(2) NOT NULL PRIMARY KEY, "
                       "DSGRUPOPER VARCHAR(30))"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS OPERGRUPOP (CDGRUPOPER VARCHAR(2) NOT NULL, "
                       "CDOPERADOR VARCHAR(12) NOT NULL, PRIMARY KEY (CDGRUPOPER, CDOPERADOR))"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS OPERGRUPOP_OPERADOR ON OPERGRUPOP (CDOPERADOR)"),
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS MENUOPER (CDOPERADOR VARCHAR(12) NOT NULL, "
            "CDSISTOPER VARCHAR(10) NOT NULL, CDMENUITOPER VARCHAR(20) NOT NULL, "
            "DSCAPTIONOPE VARCHAR(80), DSBPLOPER VARCHAR(10), NRTPMENUOPER INTEGER, "
            "NRATALHOOPER INTEGER, NRNIVELOPER INTEGER, NRPOSBOTOPER INTEGER, NRMENUGROPER INTEGER, "
            "FGIMAGEMOPER BYTEA, PRIMARY KEY (CDOPERADOR, CDSISTOPER, CDMENUITOPER))"),
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS MENUGRUPOP (CDGRUPOPER VARCHAR(2) NOT NULL, "
            "CDSISTGRUP VARCHAR(10) NOT NULL, CDMENUITGRUP VARCHAR(20) NOT NULL, "
            "DSCAPTIONGRU VARCHAR(80), DSBPLGRUP VARCHAR(10), NRTPMENUGRUP INTEGER, "
            "NRATALHOGRUP INTEGER, NRNIVELGRUP INTEGER, NRPOSBOTGRUP INTEGER, NRMENUGRGRUP INTEGER, "
            "FGIMAGEMGRUP BYTEA, PRIMARY KEY (CDGRUPOPER, CDSISTGRUP, CDMENUITGRUP))"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS CONFIGVERSAO (NRVERSAO INTEGER NOT NULL)"),
        QStringLiteral("INSERT INTO CONFIGVERSAO (NRVERSAO) SELECT 0 WHERE NOT EXISTS "
                       "(SELECT 1 FROM CONFIGVERSAO)"),
    };
    Transaction transaction(m_db);
    for (const QString &statement : statements)
        execute(statement);
    transaction.commit();
}

qint64 MenuRepository::version()
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT NRVERSAO FROM CONFIGVERSAO")))
        fail(QStringLiteral("ler a versão das configurações"), query.lastError());
    return query.next() ? query.value(0).toLongLong() : 0;
}

void MenuRepository::bumpVersion()
{
    execute(QStringLiteral("UPDATE CONFIGVERSAO SET NRVERSAO = NRVERSAO + 1"));
}

std::vector<TRow> MenuRepository::defaultMenu(const QString &language, const QString &system)
{
    QSqlQuery query =
        prepare(m_db,
                QStringLiteral("SELECT CDMENUITEM, DSCAPTION, DSBPL, NRTIPOMENU, NRATALHO, NRGRUPO, "
                               "NRNIVEL, FGIMAGEM, NRBUTTONLEFT FROM MENUPADRAO "
                               "WHERE CDIDIOMA = ? AND CDSISTEMA = ?"),
                QStringLiteral("ler o menu padrão"));
    query.addBindValue(language);
    query.addBindValue(system);
    exec(query, QStringLiteral("ler o menu padrão de %1").arg(system));
    std::vector<TRow> rows = readRows(query, typesOf(menuDataSetFields()));
    sortByColumns(rows, {ColCodigo});
    return rows;
}

std::vector<TRow> MenuRepository::defaultScreens(const QString &language, const QString &system)
{
    QSqlQuery query = prepare(m_db,
                              QStringLiteral("SELECT CDMENUITEM, DSCAPTION, DSBPL FROM MENUPADRAO "
                                             "WHERE CDIDIOMA = ? AND CDSISTEMA = ?"),
                              QStringLiteral("ler o menu padrão"));
    query.addBindValue(language);
    query.addBindValue(system);
    exec(query, QStringLiteral("ler o menu padrão de %1").arg(system));
    std::vector<TRow> rows = readRows(query, {TFieldType::String, TFieldType::String, TFieldType::String});
    sortByColumns(rows, {ColCodigo});
    return rows;
}

std::vector<TRow> MenuRepository::configuration(const ConfigLayout &layout, const QString &owner,
                                                const QString &system)
{
    QSqlQuery query = prepare(m_db,
                              QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                                  .arg(layout.columns.join(QStringLiteral(", ")), layout.table,
                                       layout.columns[CfgOwner], layout.columns[CfgSistema]),
                              QStringLiteral("ler a configuração de menu"));
    query.addBindValue(owner);
    query.addBindValue(system);
    exec(query, QStringLiteral("ler a configuração de menu"));
    std::vector<TRow> rows = readRows(query, typesOf(layout.fields));
    sortByColumns(rows, {CfgCodigo});
    return rows;
}

std::vector<SystemEntry> MenuRepository::systemsWithMenu(const QString &language)
{
    QSqlQuery query = prepare(m_db,
                              QStringLiteral("SELECT S.CDSISTEMA, S.NMSISTEMA FROM SISTEMA S WHERE EXISTS "
                                             "(SELECT 1 FROM MENUPADRAO M WHERE M.CDIDIOMA = ? "
                                             "AND M.CDSISTEMA = S.CDSISTEMA)"),
                              QStringLiteral("ler os sistemas"));
    query.addBindValue(language);
    exec(query, QStringLiteral("ler os sistemas"));
    std::vector<SystemEntry> systems;
    while (query.next())
        systems.push_back({query.value(0).toString(), query.value(1).toString()});
    std::sort(systems.begin(), systems.end(),
              [](const SystemEntry &a, const SystemEntry &b) { return a.code < b.code; });
    return systems;
}

bool MenuRepository::systemExists(const QString &system)
{
    QSqlQuery query = prepare(m_db, QStringLiteral("SELECT 1 FROM SISTEMA WHERE CDSISTEMA = ?"),
                              QStringLiteral("ler os sistemas"));
    query.addBindValue(system);
    exec(query, QStringLiteral("ler os sistemas"));
    return query.next();
}

bool MenuRepository::ownerExists(const ConfigLayout &layout, const QString &owner)
{
    QSqlQuery query =
        prepare(m_db, QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(layout.ownerTable, layout.ownerKey),
                QStringLiteral("procurar o %1").arg(layout.ownerDescription));
    query.addBindValue(owner);
    exec(query, QStringLiteral("procurar o %1").arg(layout.ownerDescription));
    return query.next();
}

bool MenuRepository::lockOwner(const ConfigLayout &layout, const QString &owner)
{
    // An update that changes nothing takes the row lock on PostgreSQL and the write lock on
    // SQLite, with the same statement on both.
    QSqlQuery query = prepare(m_db,
                              QStringLiteral("UPDATE %1 SET %2 = %2 WHERE %3 = ?")
                                  .arg(layout.ownerTable, layout.ownerName, layout.ownerKey),
                              QStringLiteral("reservar o %1").arg(layout.ownerDescription));
    query.addBindValue(owner);
    exec(query, QStringLiteral("reservar o %1").arg(layout.ownerDescription));
    return query.numRowsAffected() > 0;
}

void MenuRepository::replaceConfiguration(const ConfigLayout &layout, const QString &owner,
                                          const QString &system, const std::vector<TRow> &rows)
{
    QSqlQuery remove = prepare(m_db,
                               QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?")
                                   .arg(layout.table, layout.columns[CfgOwner], layout.columns[CfgSistema]),
                               QStringLiteral("apagar a configuração anterior"));
    remove.addBindValue(owner);
    remove.addBindValue(system);
    exec(remove, QStringLiteral("apagar a configuração anterior"));
    insertRows(layout.table, layout.columns, typesOf(layout.fields), rows);
}

std::vector<TRow> MenuRepository::groupScreens(const QString &group)
{
    const ConfigLayout &layout = configLayout(OwnerKind::Group);
    const QStringList columns = layout.columns.mid(0, CfgImagem);
    QSqlQuery query =
        prepare(m_db,
                QStringLiteral("SELECT %1 FROM MENUGRUPOP WHERE CDGRUPOPER = ? AND CDSISTGRUP <> ? "
                               "AND DSBPLGRUP IS NOT NULL AND DSBPLGRUP <> '' AND NRTPMENUGRUP >= 0")
                    .arg(columns.join(QStringLiteral(", "))),
                QStringLiteral("ler os menus do grupo"));
    query.addBindValue(group);
    query.addBindValue(CompositeProduct);
    exec(query, QStringLiteral("ler os menus do grupo"));
    std::vector<TRow> rows = readRows(query, typesOf(layout.fields.mid(0, CfgImagem)));
    sortByColumns(rows, {CfgSistema, CfgCodigo});
    return rows;
}

std::vector<TRow> MenuRepository::runQuery(const AllowedQuery &allowed, const QList<QueryParam> &params)
{
    QSqlQuery query = prepare(m_db, allowed.sql, QStringLiteral("preparar a consulta"));
    for (const QueryParam &param : params) {
        QVariant value = param.value;
        if (param.type == QueryParam::Type::Null)
            value = QVariant(QMetaType::fromType<QString>());
        query.bindValue(u':' + param.name, value);
    }
    exec(query, QStringLiteral("executar a consulta"));
    return readRows(query, typesOf(allowed.resultFields));
}

void MenuRepository::insertRows(const QString &table, const QStringList &columns,
                                const QList<TFieldType> &types, const std::vector<TRow> &rows)
{
    const QString action = QStringLiteral("gravar em %1").arg(table);
    const QString head =
        QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns.join(QStringLiteral(", ")));
    QStringList marks;
    marks.fill(QStringLiteral("?"), columns.size());
    const QString tuple = u'(' + marks.join(QStringLiteral(", ")) + u')';

    auto statementFor = [&](qsizetype count) {
        QStringList tuples;
        tuples.fill(tuple, count);
        return prepare(m_db, head + tuples.join(QStringLiteral(", ")), action);
    };

    std::optional<QSqlQuery> full;
    for (size_t start = 0; start < rows.size(); start += InsertChunkRows) {
        const size_t count = std::min<size_t>(InsertChunkRows, rows.size() - start);
        std::optional<QSqlQuery> partial;
        QSqlQuery *query = nullptr;
        if (count == InsertChunkRows) {
            if (!full)
                full.emplace(statementFor(InsertChunkRows));
            query = &*full;
        } else {
            partial.emplace(statementFor(qsizetype(count)));
            query = &*partial;
        }
        for (size_t r = start; r < start + count; ++r) {
            const TRow &row = rows[r];
            for (qsizetype c = 0; c < types.size(); ++c)
                query->addBindValue(variantFrom(row[size_t(c)], types.at(c)));
        }
        exec(*query, action);
    }
}

} // namespace menucfg::server
