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
    std::map<quint64, QString> names; // ThreadConnections id -> connection name

    ~ThreadSlots()
    {
        for (const auto &entry : names)
            remove(entry.second);
    }

    static void remove(const QString &name)
    {
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            if (db.isValid())
                db.close();
        }
        QSqlDatabase::removeDatabase(name);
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
    const auto found = threadSlots.names.find(m_id);
    if (found != threadSlots.names.end()) {
        QSqlDatabase db = QSqlDatabase::database(found->second, false);
        if (db.isOpen())
            return db;
    }

    const QString name = connectionName();
    if (!QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(m_config.driver, name);
        if (!db.isValid()) {
            QSqlDatabase::removeDatabase(name);
            throw DatabaseError(
                QStringLiteral("driver %1 de banco de dados não disponível").arg(m_config.driver), true);
        }
        threadSlots.names[m_id] = name;
    }
    QSqlDatabase db = QSqlDatabase::database(name, false);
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
    const auto found = threadSlots.names.find(m_id);
    if (found == threadSlots.names.end())
        return;
    const QString name = found->second;
    threadSlots.names.erase(found);
    ThreadSlots::remove(name);
}

} // namespace menucfg::server
