#pragma once

#include "AnswerCache.h"
#include "MenuLayouts.h"
#include "QueryCatalog.h"
#include "RemoteResult.h"
#include "ThreadConnections.h"
#include "history/HistoryRepository.h"
#include "history/RevisionRecorder.h"
#include "storage/MenuPackets.h"
#include "storage/PgChangeListener.h"

#include <QByteArrayView>
#include <QJsonObject>
#include <QString>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <semaphore>

namespace menucfg::server {

class MenuRepository;

// The five remote methods of the server object, in plain C++. Every failure comes back as an
// error text beginning with "ERRO" (the system's way); nothing here throws. Arguments are checked
// before any work: a code or text that its column cannot hold as sent is refused and reaches
// neither the cache nor the database.
class MenuService
{
public:
    // Stores of more rows (or packet bytes) than these wait for one of the few places for large
    // stores: memory stays bounded however many arrive at once.
    static constexpr qsizetype LargeStoreRows = 5000;
    static constexpr qsizetype LargeStoreBytes = 1024 * 1024;
    static constexpr int LargeStoresAtOnce = 2;

    // cache may be null: every answer is then built afresh.
    MenuService(ThreadConnections &connections, AnswerCache *cache);

    // "CODE=Name" lines (CR LF between them) of the systems with a default menu in the language
    // of the prefix ("", "ESP_" or "ING_").
    RemoteResult getSistemasMenu(const QString &prefix);

    // kind "" gives the default menu of the system, "O"/"G" the configuration of that operator or
    // group, in the menu dataset form. A system code may carry a language prefix (ESP_, ING_).
    RemoteResult getMenu(const QString &kind, const QString &code, const QString &system);

    // Replaces the configuration of one operator ("O") or group ("G") for one system with the
    // rows of the packet, all or nothing; the rows are checked and written one chunk at a time.
    // Answers true when stored.
    // A version row among the rows (see RevisionRecorder) is checked against the stored revision
    // and not stored; the answer is then the number of the new revision. author: who stores.
    RemoteResult setMenu(const QString &kind, const QString &code, const QString &system,
                         const QJsonObject &packet, const RevisionAuthor &author = {});

    // The same from the packet's JSON bytes as the request carries them, read one row at a time:
    // a store of any size then holds no other form of the packet beside its bytes.
    RemoteResult setMenuPacket(const QString &kind, const QString &code, const QString &system,
                               QByteArrayView packetJson, const RevisionAuthor &author = {});

    // Runs one of the queries that the system itself sends, with bound parameters.
    RemoteResult getQueryData(const QString &sql, const QString &paramText);

    // The enabled screens of all configurations of a group, except the composite product's.
    RemoteResult getMenuGrupOper(const QString &group);

    // Stores keep a revision each (the default). Off only to measure what the history costs.
    void setKeepsHistory(bool keeps) { m_keepsHistory = keeps; }

    // Configured menus are answered from their encoded answer kept in the database while it is
    // current (the default), else from their rows. Off: always from the rows.
    void setStoresAnswers(bool stores) { m_storesAnswers = stores; }

    // How configured menus were answered while answers are kept in the database: read from a
    // kept answer, built from the rows, and of those kept, or not kept (another writer in the way).
    struct StoredAnswerCounts
    {
        quint64 read = 0;
        quint64 built = 0;
        quint64 saved = 0;
        quint64 skipped = 0;
    };
    StoredAnswerCounts storedAnswerCounts() const;

    // Whether the database answers; the reason in *error when not.
    bool databaseReachable(QString *error);

private:
    RemoteResult withDatabase(const std::function<RemoteResult(MenuRepository &)> &work);
    template <typename Build>
    RemoteResult cached(const QString &key, const QStringList &scopes, Build &&build);
    void synchronizeCache(MenuRepository &repo);
    void checkCacheIfDue();

    struct StoredAnswer
    {
        qint64 stamp;
        QByteArray packet;
    };
    RemoteResult configuredMenu(MenuRepository &repo, const ConfigLayout &layout, const QString &code,
                                const QString &system, std::optional<StoredAnswer> &toSave);
    void saveAnswer(const ConfigurationKey &key, const StoredAnswer &answer);
    // *rows: the number of stored rows of the configuration.
    RemoteResult buildConfiguredMenu(MenuRepository &repo, const ConfigLayout &layout, const QString &code,
                                     const QString &system, qsizetype *rows = nullptr);
    std::shared_ptr<const DefaultScreens> defaultScreens(MenuRepository &repo, const QString &language,
                                                         const QString &system);
    // Gives the row of that index (checked against the packet's fields); false after the last.
    using NextRow = std::function<bool(TRow &row, qsizetype index)>;
    std::optional<RemoteResult> checkStoreArguments(const QString &kind, const QString &code,
                                                    const QString &system, const ConfigLayout *&layout);
    RemoteResult store(const ConfigLayout &layout, const QString &code, const QString &system, bool large,
                       const NextRow &nextRow, const RevisionAuthor &author);
    RemoteResult storeRows(MenuRepository &repo, const ConfigLayout &layout, const QString &code,
                           const QString &system, const NextRow &nextRow, const RevisionAuthor &author);

    ThreadConnections &m_connections;
    AnswerCache *m_cache;
    DefaultScreensCache m_defaults;
    QueryCatalog m_catalog;
    std::counting_semaphore<LargeStoresAtOnce> m_largeStores{LargeStoresAtOnce};
    // Size of the last menu answer of each kind (default, configured), to reserve the next one.
    std::atomic<qsizetype> m_defaultMenuBytes{FirstPacketBytes};
    std::atomic<qsizetype> m_configuredMenuBytes{FirstPacketBytes};
    bool m_keepsHistory = true;
    bool m_storesAnswers = true;
    std::atomic<quint64> m_answersRead{0};
    std::atomic<quint64> m_answersBuilt{0};
    std::atomic<quint64> m_answersSaved{0};
    std::atomic<quint64> m_answersSkipped{0};
    RevisionCache m_revisions;
    std::unique_ptr<PgChangeListener> m_listener; // last: it calls into the cache
};

struct LanguageSystem
{
    QString language; // POR, ESP or ING
    QString system;   // without the prefix
};

// "ESP_PLS" -> ESP, PLS; "PLS" -> POR, PLS.
LanguageSystem splitLanguage(const QString &systemCode);

// Why a text cannot be kept as sent (U+0000, a lone surrogate), or longer than maxCharacters;
// empty when it can. what names the argument.
QString textFault(const QString &text, int maxCharacters, const QString &what);

} // namespace menucfg::server
