/*
 * Builds the drift report of one system inside a snapshot transaction. It reads the default
 * screens once, then streams the screen rows of operator configurations and then of group
 * configurations. Consecutive rows of one owner are folded into a Configuration, whose lacking and
 * surplus screens are written as packet rows when the owner changes or the rows end. The field
 * list in driftFields must stay in the order in which writeRow writes its cells.
 */
#include "drift/DriftService.h"

#include "DatabaseWork.h"
#include "MenuLayouts.h"
#include "MenuRepository.h"
#include "MenuService.h"
#include "storage/MenuPackets.h"
#include "storage/PacketWriter.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace menucfg::server {

namespace {

TFieldDef text(const char *name, int size)
{
    return TFieldDef{QString::fromLatin1(name), TFieldType::String, size, false};
}

const QList<TFieldDef> &driftFields()
{
    static const QList<TFieldDef> fields{text("TPCONFIG", 1),      text("CDDONO", 12), text("NMDONO", 40),
                                         text("TPDIVERGENCIA", 1), text("DSBPL", 10),  text("DSCAPTION", 80)};
    return fields;
}

std::string_view textOrEmpty(const SqlCursor &rows, int column)
{
    return rows.isNull(column) ? std::string_view() : rows.text(column);
}

struct SurplusScreen
{
    std::string screen;
    std::string caption;
};

// One configuration as its rows are read: which default screens it holds, and the screens it
// holds that the default menu has not.
struct Configuration
{
    std::string owner;
    std::string name;
    // One flag per default screen, indexed like defaults.screens, and set when the configuration
    // holds that screen.
    std::vector<char> holds;
    std::vector<SurplusScreen> surplus;
    // Keeps a surplus screen listed once even when the configuration stores it more than once.
    std::unordered_set<std::string> seenSurplus;
};

void writeRow(PacketWriter &out, std::string_view kind, const Configuration &config, std::string_view drift,
              std::string_view screen, std::string_view caption)
{
    out.beginRow();
    out.text(kind);
    out.text(config.owner);
    out.text(config.name);
    out.text(drift);
    out.text(screen);
    out.text(caption);
    out.endRow();
}

void writeConfiguration(PacketWriter &out, std::string_view kind, const Configuration &config,
                        const DefaultScreens &defaults)
{
    // Lacking screens follow the default menu's order, and a default screen without a caption
    // gives an empty cell.
    for (size_t i = 0; i < defaults.screens.size(); ++i)
        if (!config.holds[i])
            writeRow(out, kind, config, "F", defaults.screens[i],
                     defaults.captions[i].value_or(std::string()));
    for (const SurplusScreen &screen : config.surplus)
        writeRow(out, kind, config, "S", screen.screen, screen.caption);
}

void writeKind(PacketWriter &out, MenuRepository &repo, OwnerKind kind, const QString &system,
               const DefaultScreens &defaults)
{
    const std::string_view kindText = kind == OwnerKind::Operator ? "O" : "G";
    const auto rows = repo.configurationScreens(configLayout(kind), system);
    Configuration config;
    bool open = false;
    while (rows->next()) {
        const std::string_view owner = rows->text(0);
        // A new owner closes the previous configuration, so the rows of one owner must come
        // together; split rows would report that owner twice.
        if (!open || owner != config.owner) {
            if (open)
                writeConfiguration(out, kindText, config, defaults);
            // Owner and name are copied because the configuration is written only after later rows
            // have been read.
            config = Configuration{std::string(owner),
                                   std::string(textOrEmpty(*rows, 1)),
                                   std::vector<char>(defaults.screens.size(), 0),
                                   {},
                                   {}};
            open = true;
        }
        const std::string_view screen = textOrEmpty(*rows, 2);
        // A row with no screen still opens its configuration, so a configuration without any
        // stored screen reports every default screen as lacking.
        if (screen.empty())
            continue;
        const size_t found = defaults.find(screen);
        if (found != DefaultScreens::NotFound) {
            config.holds[found] = 1;
        } else if (config.seenSurplus.emplace(screen).second) {
            config.surplus.push_back({std::string(screen), std::string(textOrEmpty(*rows, 3))});
        }
    }
    if (open)
        writeConfiguration(out, kindText, config, defaults);
}

} // namespace

RemoteResult DriftService::report(const QString &system)
{
    if (const QString fault = textFault(system, 14, QStringLiteral("sistema")); !fault.isEmpty())
        return errorText(fault);
    const LanguageSystem target = splitLanguage(system);
    return withDatabase(m_connections, [&](MenuRepository &repo) {
        // Every read sees the same stored state.
        Transaction snapshot(repo.connection(), TransactionKind::Snapshot);
        const auto screens = repo.defaultScreens(target.language, target.system);
        const DefaultScreens defaults = DefaultScreens::read(*screens);
        // A system without default screens answers ERRO_MENU followed by the code as it was given,
        // prefix included.
        if (defaults.empty)
            return RemoteResult::text(QStringLiteral("ERRO_MENU") + system);
        PacketWriter out(driftFields());
        writeKind(out, repo, OwnerKind::Operator, target.system, defaults);
        writeKind(out, repo, OwnerKind::Group, target.system, defaults);
        return RemoteResult::packet(out.finish());
    });
}

} // namespace menucfg::server
