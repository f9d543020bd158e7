/*
 * Serves the menu editor's remote calls: system lists, default and configured menus, storing a
 * configuration, allowed queries and the screens of an operator group. Reads go through cached(),
 * which first brings the optional answer cache up to date with the database change counter and, on
 * a miss, builds the answer inside one snapshot transaction and keeps it under that counter and
 * the scopes it depends on. Configured menus can also be saved in the database as stored answers,
 * stamped with the last change of their scopes, and saved only after the reading snapshot ends.
 * Stores check their arguments and packet layout, then storeRows replaces the owner's rows in one
 * write transaction, records the change and drops stale stored answers; afterwards the cache is
 * synchronized so that this process sees its own store at once.
 */
#include "MenuService.h"

#include "DatabaseWork.h"
#include "MenuRepository.h"
#include "ParamText.h"
#include "TDataPacket.h"
#include "TPacketDecoding.h"
#include "history/RevisionRecorder.h"
#include "storage/MenuPackets.h"
#include "storage/PacketRowReader.h"
#include "storage/StoredAnswers.h"

#include <QJsonArray>
#include <QSet>
#include <algorithm>

namespace menucfg::server {

namespace {

// Language prefixes a system code may carry; splitLanguage turns "ESP_FAT" into language "ESP"
// (the first three characters) and system "FAT".
const QString ProtectedPrefixEsp = QStringLiteral("ESP_");
const QString ProtectedPrefixIng = QStringLiteral("ING_");

// A parameter of the system's queries is a code or a flag; none is longer.
constexpr int MaxQueryParamCharacters = 80;
// Limit for system codes; getMenu applies it after the language prefix is removed,
// checkStoreArguments to the code as given.
constexpr int SystemCodeCharacters = 10;

// A null or numeric cell reads as the static empty string, so callers that must tell null from ""
// also use isText.
const QString &textOf(const TCell &cell)
{
    static const QString empty;
    const auto *text = std::get_if<QString>(&cell);
    return text ? *text : empty;
}

// Separates an empty text from a null cell, which textOf alone cannot.
bool isText(const TCell &cell)
{
    return std::holds_alternative<QString>(cell);
}

RemoteResult menuNotFound(const QString &system)
{
    // The editor shows what follows "ERRO_MENU" inside its "menu not found" message.
    return RemoteResult::text(QStringLiteral("ERRO_MENU") + system);
}

// Only "O" and "G" are owner kinds; anything else, the empty kind included, gives nullopt, so
// getMenu handles the empty kind before calling this.
std::optional<OwnerKind> ownerKindOf(const QString &kind)
{
    if (kind == QLatin1String("O"))
        return OwnerKind::Operator;
    if (kind == QLatin1String("G"))
        return OwnerKind::Group;
    return std::nullopt;
}

// Portuguese wording for refusal messages; any type other than String or Integer is described as
// "gráfico".
QString describeField(const TFieldDef &def)
{
    const QString type = def.type == TFieldType::String    ? QStringLiteral("texto")
                         : def.type == TFieldType::Integer ? QStringLiteral("inteiro")
                                                           : QStringLiteral("gráfico");
    return QStringLiteral("%1 (%2)").arg(def.name, type);
}

// The packet must be laid out like the editor's dataset: same number of fields, and at each
// position the same name (letter case ignored, as the dataset looks names up) and type.
QString checkLayout(const QList<TFieldDef> &fields, const ConfigLayout &layout)
{
    // Returns an empty string when the layout matches, otherwise the reason prefixed with the
    // dataset name.
    const QString prefix = QStringLiteral("o pacote não tem a estrutura de %1: ").arg(layout.dataSetName);
    // The counts are compared first so that the loop can index both lists at the same position.
    if (fields.size() != layout.fields.size())
        return prefix +
               QStringLiteral("%1 campos, esperados %2").arg(fields.size()).arg(layout.fields.size());
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const TFieldDef &got = fields.at(i);
        const TFieldDef &want = layout.fields.at(i);
        // Names match ignoring case, so a packet field "codigo" is accepted for "CODIGO", but the
        // type must be the same.
        if (got.name.compare(want.name, Qt::CaseInsensitive) != 0 || got.type != want.type)
            return prefix + QStringLiteral("o campo %1 é %2, esperado %3")
                                .arg(i + 1)
                                .arg(describeField(got), describeField(want));
    }
    return {};
}

// One row of a configuration, checked before it is written; the reason of a refusal.
QString checkRow(const TRow &row, qsizetype index, const ConfigLayout &layout, const QString &code,
                 const QString &system, QSet<QString> &codes)
{
    // index is zero-based and the message is one-based: the first row reads "linha 1".
    const QString where = QStringLiteral("linha %1 do pacote: ").arg(index + 1);
    // Lengths first: the packet declares its own sizes, and a message quotes these texts.
    for (int column : {CfgOwner, CfgSistema, CfgCodigo, CfgCaption, CfgBpl}) {
        // Null cells read as empty text here, so they pass the length check and are judged by the
        // checks below.
        const QString fault = textFault(textOf(row[size_t(column)]), configColumnCapacity(layout, column),
                                        layout.columns[column]);
        if (!fault.isEmpty())
            return where + fault;
    }
    // A null owner is refused even when code is empty, since textOf would read it as "" too.
    if (!isText(row[CfgOwner]) || textOf(row[CfgOwner]) != code)
        return where +
               QStringLiteral("%1 \"%2\" difere do %3 \"%4\"")
                   .arg(layout.columns[CfgOwner], textOf(row[CfgOwner]), layout.ownerDescription, code);
    if (!isText(row[CfgSistema]) || textOf(row[CfgSistema]) != system)
        return where + QStringLiteral("%1 \"%2\" difere do sistema \"%3\"")
                           .arg(layout.columns[CfgSistema], textOf(row[CfgSistema]), system);
    const QString item = textOf(row[CfgCodigo]);
    // A null item code reads as "" and is refused here as well.
    if (item.isEmpty())
        return where + QStringLiteral("%1 vazio").arg(layout.columns[CfgCodigo]);
    // codes lives for the whole store, so the second row with the same item code is refused, even
    // when it is far from the first.
    if (codes.contains(item))
        return where + QStringLiteral("código de item \"%1\" repetido").arg(item);
    codes.insert(item);
    return {};
}

// A little more than the last answer of the kind: most answers then fit without growing.
qsizetype expectedBytes(const std::atomic<qsizetype> &lastBytes)
{
    // Relaxed is enough because the value is only a capacity hint. Example: last 16000 gives 16000
    // + 1000 + 1024 = 18024 bytes; before any answer, 1024.
    const qsizetype last = lastBytes.load(std::memory_order_relaxed);
    return last + last / 16 + 1024;
}

// Holds one of the few places for large stores while it lives.
class LargeStoreSlot
{
public:
    // acquire blocks while LargeStoresAtOnce slots are taken; the destructor releases, so every
    // return or exception frees the slot, and copying is deleted so it is released once.
    explicit LargeStoreSlot(std::counting_semaphore<MenuService::LargeStoresAtOnce> &places)
        : m_places(places)
    {
        m_places.acquire();
    }
    ~LargeStoreSlot() { m_places.release(); }
    LargeStoreSlot(const LargeStoreSlot &) = delete;
    LargeStoreSlot &operator=(const LargeStoreSlot &) = delete;

private:
    std::counting_semaphore<MenuService::LargeStoresAtOnce> &m_places;
};

} // namespace

// Counts characters as code points, not UTF-16 units: "a" plus a surrogate pair has size 3 but
// counts 2. U+0000 and unpaired surrogates are refused before the length is judged; an empty text
// passes; an empty result means the text is acceptable.
QString textFault(const QString &text, int maxCharacters, const QString &what)
{
    qsizetype characters = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++characters) {
        const QChar c = text.at(i);
        if (c.unicode() == 0)
            return QStringLiteral("%1 contém o caractere nulo (U+0000)").arg(what);
        // A valid pair advances i past its low half, while the loop adds one to characters for the
        // whole pair.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            return QStringLiteral("%1 contém um substituto UTF-16 isolado (texto inválido)").arg(what);
    }
    // Example: with a limit of 10, an 11-character text gives "… tem 11 caracteres; o máximo é
    // 10".
    if (characters > maxCharacters)
        return QStringLiteral("%1 tem %2 caracteres; o máximo é %3")
            .arg(what)
            .arg(characters)
            .arg(maxCharacters);
    return {};
}

// Only the two protected prefixes are removed; any other code, "POR_FAT" included, is taken whole
// with language "POR". "ING_FAT" gives {"ING", "FAT"}.
LanguageSystem splitLanguage(const QString &systemCode)
{
    for (const QString &prefix : {ProtectedPrefixEsp, ProtectedPrefixIng}) {
        if (systemCode.startsWith(prefix))
            return {prefix.left(3), systemCode.mid(prefix.size())};
    }
    return {QStringLiteral("POR"), systemCode};
}

// The listener exists only with a cache on a non-SQLite database; each notification calls
// expireCheck, so the next checkCacheIfDue consults the database.
MenuService::MenuService(ThreadConnections &connections, AnswerCache *cache)
    : m_connections(connections), m_cache(cache)
{
    if (m_cache && !connections.config().isSqlite())
        m_listener =
            std::make_unique<PgChangeListener>(connections.config(), [cache] { cache->expireCheck(); });
}

// Runs work on this service's connections through the shared helper.
RemoteResult MenuService::withDatabase(const std::function<RemoteResult(MenuRepository &)> &work)
{
    return server::withDatabase(m_connections, work);
}

// Example: known 5 and database 8 list the scopes changed since 5; equal counters pass no changes;
// a negative known or a database counter not ahead of it passes DataChanges{true, {}}, used when
// the changes cannot be listed.
void MenuService::synchronizeCache(MenuRepository &repo)
{
    const qint64 known = m_cache->knownVersion();
    const qint64 version = repo.version();
    DataChanges changes;
    if (version != known)
        changes = known >= 0 && version > known ? repo.changesSince(known) : DataChanges{true, {}};
    m_cache->synchronize(known, version, changes);
}

// beginCheck reports whether a check is due; the counter is read only then or when the connection
// reports changes by others.
void MenuService::checkCacheIfDue()
{
    try {
        const bool due = m_cache->beginCheck();
        SqlConnection &db = m_connections.current();
        // Returning here skips the database round trip on most calls.
        if (!db.othersChanged() && !due)
            return;
        MenuRepository repo(db);
        synchronizeCache(repo);
    } catch (const DatabaseError &error) {
        // The answers kept stay until the database answers again; a miss reports the fault.
        m_cache->abandonCheck();
        // A lost connection is discarded so that the next call opens a fresh one.
        if (error.connectionLost())
            m_connections.discardCurrent();
    }
}

// build receives the repository and the counter read in the same snapshot (-1 without a cache);
// the cache is checked before the lookup so a hit reflects the latest synchronization.
template <typename Build>
RemoteResult MenuService::cached(const QString &key, const QStringList &scopes, Build &&build)
{
    if (m_cache) {
        checkCacheIfDue();
        if (std::optional<RemoteResult> hit = m_cache->find(key))
            return *hit;
    }
    return withDatabase([&](MenuRepository &repo) {
        // The counter and the data come from one snapshot, so that an answer is never kept
        // under a counter that it does not belong to.
        Transaction snapshot(repo.connection(), TransactionKind::Snapshot);
        const qint64 version = m_cache ? repo.version() : -1;
        RemoteResult answer = build(repo, version);
        // Committed before storing, so only answers built from a completed snapshot are kept.
        snapshot.commit();
        if (m_cache)
            m_cache->store(key, scopes, version, answer);
        return answer;
    });
}

bool MenuService::databaseReachable(QString *error)
{
    try {
        // Reading the change counter is the probe: it needs a working connection and the schema.
        MenuRepository(m_connections.current()).version();
        return true;
    } catch (const DatabaseError &fault) {
        if (fault.connectionLost())
            m_connections.discardCurrent();
        if (error)
            *error = fault.message();
        return false;
    }
}

// An empty prefix means Portuguese; "ESP_" and "ING_" give their language; other prefixes are
// refused, with a textFault reason (limit 4) taking precedence over "unknown".
RemoteResult MenuService::getSistemasMenu(const QString &prefix)
{
    QString language;
    if (prefix.isEmpty())
        language = QStringLiteral("POR");
    else if (prefix == ProtectedPrefixEsp || prefix == ProtectedPrefixIng)
        language = prefix.left(3);
    else if (const QString fault = textFault(prefix, 4, QStringLiteral("prefixo de idioma"));
             !fault.isEmpty())
        return errorText(fault);
    else
        return errorText(QStringLiteral("prefixo de idioma desconhecido: \"%1\"").arg(prefix));

    // Only loading the demo data changes the systems and their default menus.
    return cached(QStringLiteral("GetSistemasMenu\x1f") + prefix, {}, [&](MenuRepository &repo, qint64) {
        // One "code=name" line per system, joined by CRLF, e.g. "FAT=Faturamento\r\nEST=Estoque".
        QStringList lines;
        for (const SystemEntry &entry : repo.systemsWithMenu(language))
            lines.append(entry.code + u'=' + entry.name);
        return RemoteResult::text(lines.join(QStringLiteral("\r\n")));
    });
}

RemoteResult MenuService::getMenu(const QString &kind, const QString &code, const QString &system)
{
    // The length limit applies to the system without its language prefix.
    const LanguageSystem target = splitLanguage(system);
    if (const QString fault =
            textFault(target.system, SystemCodeCharacters, QStringLiteral("código do sistema"));
        !fault.isEmpty())
        return errorText(fault);
    if (kind.isEmpty()) {
        // The key holds the full system, so "ESP_FAT" and "FAT" are cached apart, while both
        // depend on the default menu scope of "FAT".
        return cached(QStringLiteral("GetMenu\x1f\x1f\x1f") + system, {defaultMenuScope(target.system)},
                      [&](MenuRepository &repo, qint64) {
                          qsizetype rows = 0;
                          const auto cursor = repo.defaultMenu(target.language, target.system);
                          // Rows are counted while the packet is written; with zero rows the
                          // packet is dropped for menuNotFound, though its size still updates the
                          // hint.
                          QByteArray packet =
                              defaultMenuPacket(*cursor, &rows, expectedBytes(m_defaultMenuBytes));
                          m_defaultMenuBytes.store(packet.size(), std::memory_order_relaxed);
                          return rows == 0 ? menuNotFound(system) : RemoteResult::packet(std::move(packet));
                      });
    }
    const std::optional<OwnerKind> owner = ownerKindOf(kind);
    // Only the first ten characters of the bad kind are quoted.
    if (!owner)
        return errorText(QStringLiteral("tipo de configuração inválido \"%1\": use \"\", \"O\" ou \"G\"")
                             .arg(kind.left(10)));
    const ConfigLayout &layout = configLayout(*owner);
    if (const QString fault = textFault(code, configColumnCapacity(layout, CfgOwner),
                                        QStringLiteral("código do %1").arg(layout.ownerDescription));
        !fault.isEmpty()) {
        // No such configuration can exist; a system without a default menu still says so first,
        // as for any code. The code itself reaches neither the cache nor the database.
        return withDatabase([&](MenuRepository &repo) {
            // One row is enough to show that the system has a default menu.
            return repo.defaultScreens(target.language, target.system)->next() ? errorText(fault)
                                                                               : menuNotFound(system);
        });
    }
    // Filled inside the build, but saved only after cached returns, outside the snapshot, in a
    // transaction of its own.
    std::optional<StoredAnswer> toSave;
    RemoteResult answer = cached(
        QStringLiteral("GetMenu\x1f%1\x1f%2\x1f%3").arg(kind, code, system),
        {configurationScope(*owner, code, target.system), defaultMenuScope(target.system)},
        [&](MenuRepository &repo, qint64) { return configuredMenu(repo, layout, code, system, toSave); });
    if (toSave)
        saveAnswer(ConfigurationKey{*owner, code, system}, *toSave);
    return answer;
}

RemoteResult MenuService::configuredMenu(MenuRepository &repo, const ConfigLayout &layout,
                                         const QString &code, const QString &system,
                                         std::optional<StoredAnswer> &toSave)
{
    // Without stored answers every miss builds the menu from the rows.
    if (!m_storesAnswers)
        return buildConfiguredMenu(repo, layout, code, system);
    // Read in the snapshot of the rows: a stamp never names data other than what it was built from.
    const LanguageSystem target = splitLanguage(system);
    // The stamp is the later of the last change of this configuration and of the system's default
    // menu, since the answer is built from both.
    const qint64 stamp = repo.lastChange(configurationScope(layout.kind, code, target.system),
                                         defaultMenuScope(target.system));
    if (std::optional<QByteArray> stored =
            StoredAnswers(repo.connection()).find({layout.kind, code, system}, stamp)) {
        // Counters only feed storedAnswerCounts.
        m_answersRead.fetch_add(1, std::memory_order_relaxed);
        return RemoteResult::packet(std::move(*stored));
    }
    m_answersBuilt.fetch_add(1, std::memory_order_relaxed);
    qsizetype rows = 0;
    RemoteResult built = buildConfiguredMenu(repo, layout, code, system, &rows);
    // Only stored configurations: codes that no configuration has leave nothing behind.
    if (rows > 0 && !built.isText())
        toSave = StoredAnswer{stamp, built.json()};
    return built;
}

// WriteUnlessBusy lets the save give way to a store in progress; any database fault only counts as
// skipped.
void MenuService::saveAnswer(const ConfigurationKey &key, const StoredAnswer &answer)
{
    try {
        SqlConnection &db = m_connections.current();
        Transaction transaction(db, TransactionKind::WriteUnlessBusy);
        StoredAnswers(db).save(key, answer.stamp, answer.packet);
        transaction.commit();
        m_answersSaved.fetch_add(1, std::memory_order_relaxed);
    } catch (const DatabaseError &error) {
        m_answersSkipped.fetch_add(1, std::memory_order_relaxed);
        // The answer went out all the same; a later read keeps it when no store is in the way.
        if (error.connectionLost())
            m_connections.discardCurrent();
    }
}

MenuService::StoredAnswerCounts MenuService::storedAnswerCounts() const
{
    return {m_answersRead.load(std::memory_order_relaxed), m_answersBuilt.load(std::memory_order_relaxed),
            m_answersSaved.load(std::memory_order_relaxed), m_answersSkipped.load(std::memory_order_relaxed)};
}

// Memoized per language, system and default-menu version, so a changed default menu is read again;
// an empty result is not kept.
std::shared_ptr<const DefaultScreens>
MenuService::defaultScreens(MenuRepository &repo, const QString &language, const QString &system)
{
    // Kept with or without the answer cache: a configured menu needs them at every call, and
    // their version is one row to read where the screens are two thousand.
    const qint64 version = repo.lastChange(defaultMenuScope(system));
    if (auto found = m_defaults.find(language, system, version))
        return found;
    const auto cursor = repo.defaultScreens(language, system);
    auto screens = std::make_shared<const DefaultScreens>(DefaultScreens::read(*cursor));
    if (!screens->empty)
        m_defaults.store(language, system, screens, version);
    return screens;
}

RemoteResult MenuService::buildConfiguredMenu(MenuRepository &repo, const ConfigLayout &layout,
                                              const QString &code, const QString &system, qsizetype *rows)
{
    // Default screens and history are looked up by the system without its language prefix.
    const LanguageSystem target = splitLanguage(system);
    const std::shared_ptr<const DefaultScreens> defaults =
        defaultScreens(repo, target.language, target.system);
    if (defaults->empty)
        return menuNotFound(system);
    // The current revision number of the configuration goes into the packet; it is the value a
    // client later sends back in its version row.
    const qint64 revision = HistoryRepository(repo.connection())
                                .current(ConfigurationKey{layout.kind, code, target.system})
                                .number;
    const auto cursor = repo.configuration(layout, code, target.system);
    QByteArray packet =
        configuredMenuPacket(*cursor, *defaults, expectedBytes(m_configuredMenuBytes), revision, rows);
    m_configuredMenuBytes.store(packet.size(), std::memory_order_relaxed);
    return RemoteResult::packet(std::move(packet));
}

// layout is set only once kind is valid; the result is the refusal, or nullopt when all arguments
// pass. The system is checked whole, so a prefix counts toward its ten characters.
std::optional<RemoteResult> MenuService::checkStoreArguments(const QString &kind, const QString &code,
                                                             const QString &system,
                                                             const ConfigLayout *&layout)
{
    const std::optional<OwnerKind> owner = ownerKindOf(kind);
    if (!owner)
        return errorText(
            QStringLiteral("tipo de configuração inválido \"%1\": use \"O\" ou \"G\"").arg(kind.left(10)));
    layout = &configLayout(*owner);
    if (const QString fault = textFault(code, configColumnCapacity(*layout, CfgOwner),
                                        QStringLiteral("código do %1").arg(layout->ownerDescription));
        !fault.isEmpty())
        return errorText(fault);
    if (const QString fault = textFault(system, SystemCodeCharacters, QStringLiteral("código do sistema"));
        !fault.isEmpty())
        return errorText(fault);
    return std::nullopt;
}

RemoteResult MenuService::setMenu(const QString &kind, const QString &code, const QString &system,
                                  const QJsonObject &packet, const RevisionAuthor &author)
{
    const ConfigLayout *layout = nullptr;
    if (std::optional<RemoteResult> refused = checkStoreArguments(kind, code, system, layout))
        return *refused;

    QList<TFieldDef> fields;
    // Faults in the field list come back as EDatabaseError and are returned as error text.
    const QJsonValue rows = packet.value(QStringLiteral("rows"));
    try {
        const QJsonValue fieldList = packet.value(QStringLiteral("fields"));
        if (!fieldList.isArray() || !rows.isArray())
            refusePacket(QStringLiteral("faltam as listas \"fields\" e \"rows\""));
        fields = decodeFieldDefs(fieldList.toArray());
    } catch (const EDatabaseError &error) {
        return errorText(error.message());
    }
    if (const QString fault = checkLayout(fields, *layout); !fault.isEmpty())
        return errorText(fault);

    // cells is reused across rows so that each row does not allocate a new vector.
    const QJsonArray rowList = rows.toArray();
    std::vector<TJsonScalar> cells;
    // A store counts as large here when the packet has more than LargeStoreRows rows.
    return store(
        *layout, code, system, rowList.size() > LargeStoreRows,
        [&](TRow &row, qsizetype index) {
            // Returning false ends the row loop of storeRows.
            if (index >= rowList.size())
                return false;
            const QJsonValue value = rowList.at(index);
            // The refusal names the kind of the value found in place of a row list.
            if (!value.isArray())
                refuseRowNotList(index, toScalar(value).kind);
            const QJsonArray array = value.toArray();
            cells.clear();
            for (const QJsonValue &cell : array)
                cells.push_back(toScalar(cell));
            decodeRowCells(cells, index, fields, row);
            return true;
        },
        author);
}

RemoteResult MenuService::setMenuPacket(const QString &kind, const QString &code, const QString &system,
                                        QByteArrayView packetJson, const RevisionAuthor &author)
{
    const ConfigLayout *layout = nullptr;
    if (std::optional<RemoteResult> refused = checkStoreArguments(kind, code, system, layout))
        return *refused;
    // The reader parses the packet bytes as rows are requested, so the rows are never decoded into
    // a second structure up front.
    std::optional<PacketRowReader> reader;
    try {
        reader.emplace(packetJson);
    } catch (const EDatabaseError &error) {
        return errorText(error.message());
    }
    if (const QString fault = checkLayout(reader->fields(), *layout); !fault.isEmpty())
        return errorText(fault);
    // Here the size of the raw packet decides whether the store is large.
    return store(
        *layout, code, system, packetJson.size() > LargeStoreBytes,
        [&](TRow &row, qsizetype) { return reader->next(row); }, author);
}

RemoteResult MenuService::store(const ConfigLayout &layout, const QString &code, const QString &system,
                                bool large, const NextRow &nextRow, const RevisionAuthor &author)
{
    // The slot is held for the whole database work and the cache synchronization after it.
    std::optional<LargeStoreSlot> slot;
    if (large)
        slot.emplace(m_largeStores);
    bool stored = false;
    RemoteResult result = withDatabase([&](MenuRepository &repo) {
        RemoteResult answer = storeRows(repo, layout, code, system, nextRow, author);
        // Refusals and errors are text answers; a successful store answers a number or true.
        stored = !answer.isText();
        return answer;
    });
    if (stored && m_cache) {
        // This process's own store shows in its answers at once.
        try {
            MenuRepository repo(m_connections.current());
            synchronizeCache(repo);
        } catch (const DatabaseError &) {
            m_cache->clear(); // stored all the same; no answer kept can be trusted now
        }
    }
    return result;
}

RemoteResult MenuService::storeRows(MenuRepository &repo, const ConfigLayout &layout, const QString &code,
                                    const QString &system, const NextRow &nextRow,
                                    const RevisionAuthor &author)
{
    // The owner is locked first so that two stores of the same owner run one after the other; each
    // refusal below returns before commit().
    Transaction transaction(repo.connection(), TransactionKind::Write);
    if (!repo.lockOwner(layout, code))
        return errorText(QStringLiteral("%1 não cadastrado: \"%2\"").arg(layout.ownerDescription, code));
    if (!repo.systemExists(system))
        return errorText(QStringLiteral("sistema não cadastrado: \"%1\"").arg(system));
    std::optional<RevisionRecorder> history;
    // With history, every inserted row and the version row also go to the recorder.
    if (m_keepsHistory)
        history.emplace(repo, ConfigurationKey{layout.kind, code, system}, &m_revisions);
    // The whole stored configuration of this owner and system is replaced: old rows are deleted,
    // then the packet's rows inserted.
    repo.deleteConfiguration(layout, code, system);

    // Row by row: the packet is never held a second time in another form.
    RowInserter inserter(repo.connection(), layout.table, layout.columns);
    QSet<QString> codes;
    TRow row;
    for (qsizetype index = 0; nextRow(row, index); ++index) {
        // A bad row ends the store with the first reason found; rows already sent to the inserter
        // are not committed.
        if (const QString fault = checkRow(row, index, layout, code, system, codes); !fault.isEmpty())
            return errorText(fault);
        // The version row is not a menu item: it is checked against the history when one is kept
        // and never inserted.
        if (textOf(row[CfgCodigo]) == RevisionRecorder::VersionCode) {
            if (std::optional<QString> refused = history ? history->checkVersion(row) : std::nullopt)
                return errorText(*refused);
            continue;
        }
        // An empty screen text is stored as null.
        if (isText(row[CfgBpl]) && textOf(row[CfgBpl]).isEmpty())
            row[CfgBpl] = std::monostate{}; // no screen: null, as the queries on screens expect
        inserter.add(row);
        if (history)
            history->add(row);
    }
    // Writes the last partial chunk; needed before the change is recorded and the transaction
    // commits.
    inserter.finish();
    const qint64 revision = history ? history->finish(author) : 0;
    // Raising the counter inside the transaction makes caches and stamps see the store only once
    // it commits.
    repo.recordChange(configurationScope(layout.kind, code, system));
    // No longer readable under the new stamp in any case; dropped so that they take no room.
    StoredAnswers(repo.connection())
        .forget(layout.kind, code, {system, ProtectedPrefixEsp + system, ProtectedPrefixIng + system});
    // committed() on the recorder runs only after the commit has succeeded.
    transaction.commit();
    if (history)
        history->committed();
    // A client that sent no version row gets the answer it always got.
    return history && history->sawVersion() ? RemoteResult::number(revision) : RemoteResult::value(true);
}

RemoteResult MenuService::getQueryData(const QString &sql, const QString &paramText)
{
    // Only statements listed in the catalog run; the SQL text is a lookup key.
    const AllowedQuery *query = m_catalog.find(sql);
    if (!query)
        return errorText(QStringLiteral("consulta não permitida"));

    ParamTextResult parsed = parseParamText(paramText);
    if (!parsed.ok())
        return errorText(QStringLiteral("parâmetros da consulta inválidos: ") + parsed.error);
    // Every declared parameter must be given, even as null.
    for (const QString &name : query->parameters) {
        const bool given = std::any_of(parsed.params.cbegin(), parsed.params.cend(),
                                       [&](const QueryParam &param) { return param.name == name; });
        if (!given)
            return errorText(QStringLiteral("parâmetro %1 não informado").arg(name));
    }
    // The hash also owns the UTF-8 bytes that the bound string views point into, so it must
    // outlive runQuery.
    QHash<QString, QByteArray> values; // null values are absent
    for (QueryParam &param : parsed.params) {
        if (!query->parameters.contains(param.name))
            return errorText(QStringLiteral("parâmetro %1 desconhecido nesta consulta").arg(param.name));
        if (param.type != QueryParam::Type::Text && param.type != QueryParam::Type::Null)
            return errorText(QStringLiteral("o parâmetro %1 deve ser um texto, recebido %2")
                                 .arg(param.name, paramTypeName(param.type)));
        if (param.type == QueryParam::Type::Null)
            continue;
        QString text = param.value.toString();
        // Stored configurations never carry the language prefix of the system code.
        if (query->systemParams.contains(param.name))
            text = splitLanguage(text).system;
        if (const QString fault =
                textFault(text, MaxQueryParamCharacters, QStringLiteral("o parâmetro ") + param.name);
            !fault.isEmpty())
            return errorText(fault);
        values.insert(param.name, text.toUtf8());
    }
    std::vector<SqlValue> bound;
    // Binding follows parameterOrder, the order the statement expects; a parameter given as null
    // binds SQL null.
    for (const QString &name : query->parameterOrder) {
        const auto found = values.constFind(name);
        bound.push_back(found == values.cend()
                            ? SqlValue::null()
                            : SqlValue::text(std::string_view(found->constData(), size_t(found->size()))));
    }

    return withDatabase([&](MenuRepository &repo) {
        const auto cursor = repo.runQuery(*query, bound);
        return RemoteResult::packet(packetOfRows(*cursor, query->resultFields));
    });
}

RemoteResult MenuService::getMenuGrupOper(const QString &group)
{
    const ConfigLayout &layout = configLayout(OwnerKind::Group);
    if (const QString fault =
            textFault(group, configColumnCapacity(layout, CfgOwner), QStringLiteral("código do grupo"));
        !fault.isEmpty())
        return errorText(fault);
    return withDatabase([&](MenuRepository &repo) {
        // An unknown group is refused, while a known group with no configurations yields an empty
        // packet.
        if (!repo.ownerExists(layout, group))
            return errorText(QStringLiteral("grupo de operadores não cadastrado: \"%1\"").arg(group));
        std::vector<TRow> rows = repo.groupScreens(group);

        // A null caption stands for the default caption of the screen.
        QHash<QString, std::shared_ptr<const DefaultScreens>> screensBySystem;
        for (TRow &row : rows) {
            if (isText(row[CfgCaption]))
                continue;
            const QString system = textOf(row[CfgSistema]);
            auto screens = screensBySystem.value(system);
            if (!screens) {
                const auto cursor = repo.defaultScreens(QStringLiteral("POR"), system);
                screens = std::make_shared<const DefaultScreens>(DefaultScreens::read(*cursor));
                screensBySystem.insert(system, screens);
            }
            const QByteArray bpl = textOf(row[CfgBpl]).toUtf8();
            const size_t found = screens->find(std::string_view(bpl.constData(), size_t(bpl.size())));
            // A screen missing from the default menu, or without a default caption, keeps its null
            // caption.
            if (found != DefaultScreens::NotFound && screens->captions[found])
                row[CfgCaption] = QString::fromStdString(*screens->captions[found]);
        }
        // Declares only the fields before CfgImagem, matching the columns that groupScreens
        // returns.
        return RemoteResult::packet(encodeDataPacketBytes(layout.fields.mid(0, CfgImagem), rows));
    });
}

} // namespace menucfg::server
