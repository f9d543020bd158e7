/*
 * Answers the remote history requests: the revision list of one configuration, the menu of one
 * stored revision, the audit across configurations, and the renewal and release of editing leases.
 * Each request first validates its text arguments through configurationOf or textFault and returns
 * an error result on the first fault. It then opens a database connection through withDatabase and
 * uses a HistoryRepository on it. Revision rows are written to packets by revisionPacket, which
 * turns the stored millisecond time into ISO text. prune works on a thread's connections directly
 * and reports failure as -1 with the message.
 */
#include "history/HistoryService.h"

#include "DatabaseWork.h"
#include "MenuRepository.h"
#include "MenuService.h"
#include "ThreadConnections.h"
#include "storage/MenuPackets.h"
#include "storage/PacketWriter.h"

#include <QDateTime>
#include <cstdio>

namespace menucfg::server {

namespace {

// The width of CDSISTEMA in REVISAOMENU, checked after the language prefix is removed.
constexpr int SystemCharacters = 10;

TFieldDef text(const char *name, int size)
{
    return TFieldDef{QString::fromLatin1(name), TFieldType::String, size, false};
}

TFieldDef integer(const char *name)
{
    return TFieldDef{QString::fromLatin1(name), TFieldType::Integer, 0, false};
}

const QList<TFieldDef> &revisionFields()
{
    static const QList<TFieldDef> fields{
        integer("NRREVISAO"),   text("CDAUTOR", 12),    text("NMAUTOR", 40),      text("DTREVISAO", 24),
        text("DSENDERECO", 64), integer("NRITENS"),     integer("NRINCLUIDOS"),   integer("NREXCLUIDOS"),
        integer("NRMOVIDOS"),   integer("NRALTERADOS"), integer("NRHABILITADOS"), integer("NRDESABILITADOS"),
        integer("NRBARRA")};
    return fields;
}

const QList<TFieldDef> &auditFields()
{
    // The audit columns are kind, owner and system followed by the revision columns, matching the
    // select list of audit.
    static const QList<TFieldDef> fields =
        QList<TFieldDef>{text("TPCONFIG", 1), text("CDDONO", 12), text("CDSISTEMA", 10)} + revisionFields();
    return fields;
}

// "yyyy-MM-ddTHH:mm:ss.zzzZ" of milliseconds since the epoch, written without a QDateTime: a list
// of a thousand revisions writes a thousand of them.
std::string isoInstant(qint64 ms)
{
    // Floor division makes instants before the epoch fall on the previous day: -1 gives day -1 and
    // inDay 86399999, the last millisecond of the day before the epoch.
    const qint64 day = ms >= 0 ? ms / 86400000 : (ms - 86399999) / 86400000;
    const qint64 inDay = ms - day * 86400000;
    const QDate date = QDate(1970, 1, 1).addDays(day);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", date.year(), date.month(),
                  date.day(), int(inDay / 3600000), int(inDay / 60000 % 60), int(inDay / 1000 % 60),
                  int(inDay % 1000));
    return text;
}

// The column that holds the time of a revision, in revisionFields().
constexpr int WhenColumn = 3;

// first is the number of columns before the revision columns, 0 for a list and 3 for the audit, so
// the time column is 3 or 6; every other column is copied as its field type.
QByteArray revisionPacket(SqlCursor &rows, const QList<TFieldDef> &fields, int first)
{
    PacketWriter out(fields);
    while (rows.next()) {
        out.beginRow();
        for (int c = 0; c < fields.size(); ++c) {
            if (c == first + WhenColumn)
                out.text(isoInstant(rows.integer(c)));
            else
                out.cell(rows, c, fields.at(c).type);
        }
        out.endRow();
    }
    return out.finish();
}

// The configuration named by the arguments, or the error text of the first that names none.
std::variant<ConfigurationKey, RemoteResult> configurationOf(const QString &kind, const QString &code,
                                                             const QString &system)
{
    OwnerKind owner;
    // Only the exact texts O and G are accepted, and the echoed text is cut to 10 characters.
    if (kind == QLatin1String("O"))
        owner = OwnerKind::Operator;
    else if (kind == QLatin1String("G"))
        owner = OwnerKind::Group;
    else
        return errorText(
            QStringLiteral("tipo de configuração inválido \"%1\": use \"O\" ou \"G\"").arg(kind.left(10)));
    const ConfigLayout &layout = configLayout(owner);
    // The owner code is measured against the capacity of the owner column in this kind's layout.
    if (const QString fault = textFault(code, configColumnCapacity(layout, CfgOwner),
                                        QStringLiteral("código do %1").arg(layout.ownerDescription));
        !fault.isEmpty())
        return errorText(fault);
    // The key keeps only the plain system code; the language prefix matters to revision alone,
    // where it picks the captions.
    const QString plain = splitLanguage(system).system;
    if (const QString fault = textFault(plain, SystemCharacters, QStringLiteral("código do sistema"));
        !fault.isEmpty())
        return errorText(fault);
    return ConfigurationKey{owner, code, plain};
}

// A bound of the period in milliseconds since the epoch; a date alone stands for its first
// moment, or for the first moment of the next day when it ends the period.
std::optional<qint64> instantOf(const QString &text, bool end, QString *fault)
{
    if (text.isEmpty())
        return std::nullopt;
    const QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    // Only text containing a T is taken as a moment, so a date alone falls to the branch below and
    // is counted in UTC days.
    if (moment.isValid() && text.contains(u'T'))
        return moment.toMSecsSinceEpoch();
    const QDate day = QDate::fromString(text, Qt::ISODate);
    // An end date moves to the start of the next day; because untilMs is exclusive, the whole
    // named day is included.
    if (day.isValid())
        return day.addDays(end ? 1 : 0).startOfDay(Qt::UTC).toMSecsSinceEpoch();
    *fault =
        QStringLiteral("data inválida \"%1\": use AAAA-MM-DD ou AAAA-MM-DDThh:mm:ssZ").arg(text.left(40));
    return std::nullopt;
}

} // namespace

RemoteResult HistoryService::revisions(const QString &kind, const QString &code, const QString &system)
{
    const auto key = configurationOf(kind, code, system);
    if (const auto *refused = std::get_if<RemoteResult>(&key))
        return *refused;
    return withDatabase(m_connections, [&](MenuRepository &repo) {
        const auto cursor = HistoryRepository(repo.connection()).list(std::get<ConfigurationKey>(key));
        return RemoteResult::packet(revisionPacket(*cursor, revisionFields(), 0));
    });
}

RemoteResult HistoryService::revision(const QString &kind, const QString &code, const QString &system,
                                      const QString &number)
{
    const auto key = configurationOf(kind, code, system);
    if (const auto *refused = std::get_if<RemoteResult>(&key))
        return *refused;
    bool ok = false;
    const qint64 wanted = number.toLongLong(&ok);
    // Zero and negative numbers are refused; 0 is the number that means no revision is kept.
    if (!ok || wanted <= 0)
        return errorText(QStringLiteral("número de revisão inválido \"%1\"").arg(number.left(20)));
    const ConfigurationKey &configuration = std::get<ConfigurationKey>(key);
    const LanguageSystem target = splitLanguage(system);
    return withDatabase(m_connections, [&](MenuRepository &repo) {
        // The snapshot makes the content and the default screens come from the same stored state.
        Transaction snapshot(repo.connection(), TransactionKind::Snapshot);
        const std::optional<QByteArray> stored =
            HistoryRepository(repo.connection()).content(configuration, wanted);
        if (!stored)
            return errorText(
                QStringLiteral("a revisão %1 desta configuração não existe ou foi descartada").arg(wanted));
        const auto screens = repo.defaultScreens(target.language, target.system);
        const DefaultScreens defaults = DefaultScreens::read(*screens);
        // The stored content is laid over the current default screens, not over the ones of the
        // revision's time.
        const RevisionContent content = RevisionContent::decode(*stored);
        const auto rows = content.cursor();
        return RemoteResult::packet(configuredMenuPacket(*rows, defaults));
    });
}

RemoteResult HistoryService::audit(const QString &author, const QString &operatorCode, const QString &group,
                                   const QString &system, const QString &from, const QString &until)
{
    QString fault;
    AuditFilter filter;
    filter.author = author;
    filter.operatorCode = operatorCode;
    filter.group = group;
    // The system filter drops the language prefix, as the configuration key does.
    filter.system = splitLanguage(system).system;
    filter.fromMs = instantOf(from, false, &fault);
    // Both bounds write to the same fault, so a bad until replaces the message of a bad from.
    filter.untilMs = instantOf(until, true, &fault);
    if (!fault.isEmpty())
        return errorText(fault);
    // Every filter, the system included, is held to 12 characters.
    for (const QString &value : {author, operatorCode, group, filter.system}) {
        if (const QString bad = textFault(value, 12, QStringLiteral("filtro")); !bad.isEmpty())
            return errorText(bad);
    }
    return withDatabase(m_connections, [&](MenuRepository &repo) {
        const auto cursor = HistoryRepository(repo.connection()).audit(filter);
        return RemoteResult::packet(revisionPacket(*cursor, auditFields(), 3));
    });
}

RemoteResult HistoryService::renewLease(const QString &kind, const QString &code, const QString &system,
                                        const QString &edition, const RevisionAuthor &holder)
{
    const auto key = configurationOf(kind, code, system);
    if (const auto *refused = std::get_if<RemoteResult>(&key))
        return *refused;
    if (edition.isEmpty())
        return errorText(QStringLiteral("identificador da edição vazio"));
    // Edition identifiers are held to 40 characters, the width of CDEDICAO.
    if (const QString fault = textFault(edition, 40, QStringLiteral("identificador da edição"));
        !fault.isEmpty())
        return errorText(fault);
    static const QList<TFieldDef> fields{text("CDOPERADOR", 12), text("NMOPERADOR", 40),
                                         text("DSENDERECO", 64)};
    return withDatabase(m_connections, [&](MenuRepository &repo) {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        HistoryRepository history(repo.connection());
        {
            // The renewal commits in its own block before the other leases are read, so the answer
            // is read outside that transaction.
            Transaction transaction(repo.connection(), TransactionKind::Write);
            // The lease runs LeaseSeconds from now, and the same now both purges expired leases
            // and filters the live ones.
            history.renewLease(std::get<ConfigurationKey>(key), edition, holder, now + LeaseSeconds * 1000,
                               now);
            transaction.commit();
        }
        const auto others = history.otherLeases(std::get<ConfigurationKey>(key), edition, now);
        return RemoteResult::packet(packetOfRows(*others, fields));
    });
}

RemoteResult HistoryService::releaseLease(const QString &kind, const QString &code, const QString &system,
                                          const QString &edition)
{
    const auto key = configurationOf(kind, code, system);
    if (const auto *refused = std::get_if<RemoteResult>(&key))
        return *refused;
    return withDatabase(m_connections, [&](MenuRepository &repo) {
        // Releasing a lease that does not exist deletes nothing and still answers true.
        Transaction transaction(repo.connection(), TransactionKind::Write);
        HistoryRepository(repo.connection()).releaseLease(std::get<ConfigurationKey>(key), edition);
        transaction.commit();
        return RemoteResult::value(true);
    });
}

qint64 HistoryService::prune(ThreadConnections &connections, std::optional<qint64> keep,
                             std::optional<qint64> olderThanDays, QString *error)
{
    try {
        // Both prunings run in one write transaction, which is committed only after both have run.
        HistoryRepository history(connections.current());
        Transaction transaction(connections.current(), TransactionKind::Write);
        qint64 dropped = 0;
        if (keep)
            dropped += history.pruneKeeping(*keep);
        // Days become milliseconds at 86400000 each, counted back from now.
        if (olderThanDays)
            dropped +=
                history.pruneOlderThan(QDateTime::currentMSecsSinceEpoch() - *olderThanDays * 86400000);
        transaction.commit();
        return dropped;
    } catch (const DatabaseError &fault) {
        *error = fault.message();
        // A DatabaseError gives -1 with its message in *error; other exceptions pass through.
        return -1;
    }
}

} // namespace menucfg::server
