#include "storage/StoredAnswers.h"

namespace menucfg::server {

namespace {

std::string_view view(const QByteArray &bytes)
{
    return {bytes.constData(), size_t(bytes.size())};
}

} // namespace

StoredAnswers::StoredAnswers(SqlConnection &db) : m_db(db) {}

QStringList StoredAnswers::schema(bool postgres)
{
    // PostgreSQL would compress each answer (a few hundred KB of JSON) and expand it at every
    // read; kept as it is, a read is a copy. Changed once only: the change locks the table, which
    // other servers may be reading.
    if (postgres)
        return schema(false) << QStringLiteral(
                   "DO $$ BEGIN IF (SELECT attstorage FROM pg_attribute WHERE attrelid = "
                   "'respostamenu'::regclass AND attname = 'fgresposta') <> 'e' THEN ALTER TABLE "
                   "RESPOSTAMENU ALTER COLUMN FGRESPOSTA SET STORAGE EXTERNAL; END IF; END $$");
    // CDSISTEMA as asked: a language prefix (4 characters) and the system code (10).
    return {
        QStringLiteral("CREATE TABLE IF NOT EXISTS RESPOSTAMENU (TPCONFIG VARCHAR(1) NOT NULL, "
                       "CDDONO VARCHAR(12) NOT NULL, CDSISTEMA VARCHAR(14) NOT NULL, "
                       "NRVERSAO INTEGER NOT NULL, NRFORMATO INTEGER NOT NULL, FGRESPOSTA BYTEA NOT NULL, "
                       "PRIMARY KEY (TPCONFIG, CDDONO, CDSISTEMA))")};
}

std::optional<QByteArray> StoredAnswers::find(const ConfigurationKey &key, qint64 stamp)
{
    static const std::string sql = "SELECT FGRESPOSTA FROM RESPOSTAMENU WHERE TPCONFIG = ? AND "
                                   "CDDONO = ? AND CDSISTEMA = ? AND NRVERSAO = ? AND NRFORMATO = ?";
    const QByteArray kind = kindCode(key.kind).toUtf8(), owner = key.owner.toUtf8(),
                     system = key.system.toUtf8();
    const SqlValue values[] = {SqlValue::text(view(kind)), SqlValue::text(view(owner)),
                               SqlValue::text(view(system)), SqlValue::integer(stamp),
                               SqlValue::integer(Format)};
    const auto cursor = m_db.run(sql, values);
    if (!cursor->next())
        return std::nullopt;
    const std::string_view bytes = cursor->blob(0);
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

void StoredAnswers::save(const ConfigurationKey &key, qint64 stamp, const QByteArray &answer)
{
    // An answer of an earlier stamp never replaces a later one: two servers building the same
    // answer at different moments leave the newer.
    static const std::string sql =
        "INSERT INTO RESPOSTAMENU (TPCONFIG, CDDONO, CDSISTEMA, NRVERSAO, NRFORMATO, FGRESPOSTA) "
        "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (TPCONFIG, CDDONO, CDSISTEMA) DO UPDATE SET "
        "NRVERSAO = excluded.NRVERSAO, NRFORMATO = excluded.NRFORMATO, FGRESPOSTA = excluded.FGRESPOSTA "
        "WHERE RESPOSTAMENU.NRVERSAO <= excluded.NRVERSAO OR RESPOSTAMENU.NRFORMATO <> excluded.NRFORMATO";
    const QByteArray kind = kindCode(key.kind).toUtf8(), owner = key.owner.toUtf8(),
                     system = key.system.toUtf8();
    const SqlValue values[] = {SqlValue::text(view(kind)),   SqlValue::text(view(owner)),
                               SqlValue::text(view(system)), SqlValue::integer(stamp),
                               SqlValue::integer(Format),    SqlValue::blob(view(answer))};
    m_db.run(sql, values);
}

void StoredAnswers::forget(OwnerKind kind, const QString &owner, const QStringList &systems)
{
    static const std::string sql =
        "DELETE FROM RESPOSTAMENU WHERE TPCONFIG = ? AND CDDONO = ? AND CDSISTEMA = ?";
    const QByteArray kindBytes = kindCode(kind).toUtf8(), ownerBytes = owner.toUtf8();
    for (const QString &system : systems) {
        const QByteArray systemBytes = system.toUtf8();
        const SqlValue values[] = {SqlValue::text(view(kindBytes)), SqlValue::text(view(ownerBytes)),
                                   SqlValue::text(view(systemBytes))};
        m_db.run(sql, values);
    }
}

} // namespace menucfg::server
