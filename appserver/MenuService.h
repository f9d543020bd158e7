#pragma once

#include "AnswerCache.h"
#include "MenuLayouts.h"
#include "QueryCatalog.h"
#include "RemoteResult.h"
#include "ThreadConnections.h"

#include <QJsonObject>
#include <QString>

namespace menucfg::server {

class MenuRepository;

// The five remote methods of the server object, in plain C++. Every failure comes back as an
// error text beginning with "ERRO" (the system's way); nothing here throws.
class MenuService
{
public:
    // cache may be null: every answer is then built afresh.
    MenuService(ThreadConnections &connections, AnswerCache *cache);

    // "CODE=Name" lines (CR LF between them) of the systems with a default menu in the language
    // of the prefix ("", "ESP_" or "ING_").
    RemoteResult getSistemasMenu(const QString &prefix);

    // kind "" gives the default menu of the system, "O"/"G" the configuration of that operator or
    // group, in the menu dataset form. A system code may carry a language prefix (ESP_, ING_).
    RemoteResult getMenu(const QString &kind, const QString &code, const QString &system);

    // Replaces the configuration of one operator ("O") or group ("G") for one system with the
    // rows of the packet, all or nothing. Answers true when stored.
    RemoteResult setMenu(const QString &kind, const QString &code, const QString &system,
                         const QJsonObject &packet);

    // Runs one of the queries that the system itself sends, with bound parameters.
    RemoteResult getQueryData(const QString &sql, const QString &paramText);

    // The enabled screens of all configurations of a group, except the composite product's.
    RemoteResult getMenuGrupOper(const QString &group);

private:
    template <typename Work> RemoteResult withDatabase(Work &&work);
    template <typename Build> RemoteResult cached(const QString &key, Build &&build);

    RemoteResult buildDefaultMenu(MenuRepository &repo, const QString &system);
    RemoteResult buildConfiguredMenu(MenuRepository &repo, const ConfigLayout &layout, const QString &code,
                                     const QString &system);

    ThreadConnections &m_connections;
    AnswerCache *m_cache;
    QueryCatalog m_catalog;
};

struct LanguageSystem
{
    QString language; // POR, ESP or ING
    QString system;   // without the prefix
};

// "ESP_PLS" -> ESP, PLS; "PLS" -> POR, PLS.
LanguageSystem splitLanguage(const QString &systemCode);

} // namespace menucfg::server
