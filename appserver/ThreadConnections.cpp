#include "ThreadConnections.h"

#include <QSqlQuery>
#include <atomic>
#include <map>
#include <thread>

namespace menucfg::server {

namespace {

std::atomic<quint64> nextId{1};

// The connections opened by one thread, removed from Qt's registry when the thread ends.
struct ThreadSlots
{
    struct Slot
    {
        QString name;
        QSqlDatabase db; // kept here: looking it up by name takes a lock shared by all threads
    };
    std::map<quint64, Slot> slots; // by ThreadConnections id

    ~ThreadSlots()
    {
        for (auto &entry : slots)
            remove(entry.second);
    }

    static void remove(Slot &slot)
    {
        if (slot.db.isValid())
            slot.db.close();
        slot.db = QSqlDatabase();
        QSqlDatabase::removeDatabase(slot.name);
    }
};

thread_local ThreadSlots threadSlots;

QString threadTag()
{
    return QString::number(std::hash<std::thread::id>{}(std::this_thread::get_id()), 16);
}

} // namespace

ThreadConnections::ThreadConnections(DatabaseConfig config) : m_config(std::move(config)), m_id(nextId++) {}

ThreadConnections::~ThreadConnections()
{
    discardCurrent();
}

QString ThreadConnections::connectionName() const
{
    return QStringLiteral("menucfg-%1-%2").arg(m_id).arg(threadTag());
}

QSqlDatabase ThreadConnections::current()
{
    auto found = threadSlots.slots.find(m_id);
    if (found != threadSlots.slots.end() && found->second.db.isOpen())
        return found->second.db;

    if (found == threadSlots.slots.end()) {
        const QString name = connectionName();
        QSqlDatabase added = QSqlDatabase::addDatabase(m_config.driver, name);
        if (!added.isValid()) {
            added = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw DatabaseError(
                QStringLiteral("driver %1 de banco de dados não disponível").arg(m_config.driver), true);
        }
        found = threadSlots.slots.emplace(m_id, ThreadSlots::Slot{name, added}).first;
    }
    QSqlDatabase &db = found->second.db;
    configure(db);
    if (!db.open())
        throw DatabaseError(QStringLiteral("não foi possível abrir o banco de dados %1: %2")
                                .arg(m_config.describe(), db.lastError().text()),
                            true);
    if (m_config.isSqlite()) {
        // WAL lets readers go on while a configuration is stored, and keeps a store atomic
        // when the process dies in the middle of it.
        QSqlQuery pragma(db);
        if (!pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL")))
            throw DatabaseError(QStringLiteral("não foi possível preparar o banco de dados %1: %2")
                                    .arg(m_config.describe(), pragma.lastError().text()));
    }
    return db;
}

void ThreadConnections::configure(QSqlDatabase &db) const
{
    db.setDatabaseName(m_config.databaseName);
    if (m_config.isSqlite()) {
        // Writers wait for each other instead of failing at once.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
        return;
    }
    db.setHostName(m_config.host);
    db.setPort(m_config.port);
    db.setUserName(m_config.user);
    db.setPassword(m_config.password);
    db.setConnectOptions(m_config.connectOptions);
}

void ThreadConnections::discardCurrent()
{
    const auto found = threadSlots.slots.find(m_id);
    if (found == threadSlots.slots.end())
        return;
    ThreadSlots::Slot slot = std::move(found->second);
    threadSlots.slots.erase(found);
    ThreadSlots::remove(slot);
}

} // namespace menucfg::server
