#include "MenuService.h"

#include "MenuRepository.h"
#include "ParamText.h"
#include "TDataPacket.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>

namespace menucfg::server {

namespace {

const QString ProtectedPrefixEsp = QStringLiteral("ESP_");
const QString ProtectedPrefixIng = QStringLiteral("ING_");

const QString &textOf(const TCell &cell)
{
    static const QString empty;
    const auto *text = std::get_if<QString>(&cell);
    return text ? *text : empty;
}

bool isText(const TCell &cell)
{
    return std::holds_alternative<QString>(cell);
}

RemoteResult packetOf(const QList<TFieldDef> &fields, const std::vector<TRow> &rows)
{
    return RemoteResult::packet(encodeDataPacketBytes(fields, rows));
}

RemoteResult menuNotFound(const QString &system)
{
    // The editor shows what follows "ERRO_MENU" inside its "menu not found" message.
    return RemoteResult::text(QStringLiteral("ERRO_MENU") + system);
}

std::optional<OwnerKind> ownerKindOf(const QString &kind)
{
    if (kind == QLatin1String("O"))
        return OwnerKind::Operator;
    if (kind == QLatin1String("G"))
        return OwnerKind::Group;
    return std::nullopt;
}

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
    const QString prefix = QStringLiteral("o pacote não tem a estrutura de %1: ").arg(layout.dataSetName);
    if (fields.size() != layout.fields.size())
        return prefix +
               QStringLiteral("%1 campos, esperados %2").arg(fields.size()).arg(layout.fields.size());
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const TFieldDef &got = fields.at(i);
        const TFieldDef &want = layout.fields.at(i);
        if (got.name.compare(want.name, Qt::CaseInsensitive) != 0 || got.type != want.type)
            return prefix + QStringLiteral("o campo %1 é %2, esperado %3")
                                .arg(i + 1)
                                .arg(describeField(got), describeField(want));
    }
    return {};
}

// Checks every row before anything is written; returns the reason of the first refusal.
QString checkRows(const std::vector<TRow> &rows, const ConfigLayout &layout, const QString &code,
                  const QString &system)
{
    QSet<QString> codes;
    codes.reserve(qsizetype(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) {
        const TRow &row = rows[r];
        const QString where = QStringLiteral("linha %1 do pacote: ").arg(r + 1);
        if (!isText(row[CfgOwner]) || textOf(row[CfgOwner]) != code)
            return where +
                   QStringLiteral("%1 \"%2\" difere do %3 \"%4\"")
                       .arg(layout.columns[CfgOwner], textOf(row[CfgOwner]), layout.ownerDescription, code);
        if (!isText(row[CfgSistema]) || textOf(row[CfgSistema]) != system)
            return where + QStringLiteral("%1 \"%2\" difere do sistema \"%3\"")
                               .arg(layout.columns[CfgSistema], textOf(row[CfgSistema]), system);
        const QString item = textOf(row[CfgCodigo]);
        if (item.isEmpty())
            return where + QStringLiteral("%1 vazio").arg(layout.columns[CfgCodigo]);
        if (codes.contains(item))
            return where + QStringLiteral("código de item \"%1\" repetido").arg(item);
        codes.insert(item);
        for (int column : {CfgCodigo, CfgCaption, CfgBpl}) {
            const qsizetype length = characterCount(textOf(row[size_t(column)]));
            const int capacity = configColumnCapacity(layout, column);
            if (length > capacity)
                return where + QStringLiteral("%1 tem %2 caracteres; o máximo é %3")
                                   .arg(layout.columns[column])
                                   .arg(length)
                                   .arg(capacity);
        }
    }
    return {};
}

} // namespace

LanguageSystem splitLanguage(const QString &systemCode)
{
    for (const QString &prefix : {ProtectedPrefixEsp, ProtectedPrefixIng}) {
        if (systemCode.startsWith(prefix))
            return {prefix.left(3), systemCode.mid(prefix.size())};
    }
    return {QStringLiteral("POR"), systemCode};
}

MenuService::MenuService(ThreadConnections &connections, AnswerCache *cache)
    : m_connections(connections), m_cache(cache)
{
}

template <typename Work> RemoteResult MenuService::withDatabase(Work &&work)
{
    try {
        MenuRepository repo(m_connections.current());
        return work(repo);
    } catch (const DatabaseError &error) {
        bool lost = error.connectionLost();
        if (!lost) {
            // A statement can fail because the server went away under an open connection; a
            // fresh connection for the next request is then the only way back.
            try {
                QSqlQuery probe(m_connections.current());
                lost = !probe.exec(QStringLiteral("SELECT 1"));
            } catch (const DatabaseError &) {
                lost = true;
            }
        }
        if (lost)
            m_connections.discardCurrent();
        qWarning("menucfg-server: %s", error.what());
        return errorText(error.message());
    } catch (const EDatabaseError &error) {
        return errorText(error.message());
    }
}

template <typename Build> RemoteResult MenuService::cached(const QString &key, Build &&build)
{
    return withDatabase([&](MenuRepository &repo) {
        if (m_cache) {
            if (std::optional<RemoteResult> hit = m_cache->find(key, repo.version()))
                return *hit;
        }
        // The version and the data come from one snapshot, so that an answer is never kept
        // under a version that it does not belong to.
        Transaction snapshot(repo.database());
        const qint64 version = m_cache ? repo.version() : 0;
        RemoteResult answer = build(repo);
        snapshot.commit();
        if (m_cache)
            m_cache->store(key, version, answer);
        return answer;
    });
}

RemoteResult MenuService::getSistemasMenu(const QString &prefix)
{
    QString language;
    if (prefix.isEmpty())
        language = QStringLiteral("POR");
    else if (prefix == ProtectedPrefixEsp || prefix == ProtectedPrefixIng)
        language = prefix.left(3);
    else
        return errorText(QStringLiteral("prefixo de idioma desconhecido: \"%1\"").arg(prefix));

    return cached(QStringLiteral("GetSistemasMenu\x1f") + prefix, [&](MenuRepository &repo) {
        QStringList lines;
        for (const SystemEntry &entry : repo.systemsWithMenu(language))
            lines.append(entry.code + u'=' + entry.name);
        return RemoteResult::text(lines.join(QStringLiteral("\r\n")));
    });
}

RemoteResult MenuService::getMenu(const QString &kind, const QString &code, const QString &system)
{
    if (kind.isEmpty()) {
        return cached(QStringLiteral("GetMenu\x1f\x1f\x1f") + system,
                      [&](MenuRepository &repo) { return buildDefaultMenu(repo, system); });
    }
    const std::optional<OwnerKind> owner = ownerKindOf(kind);
    if (!owner)
        return errorText(
            QStringLiteral("tipo de configuração inválido \"%1\": use \"\", \"O\" ou \"G\"").arg(kind));
    const ConfigLayout &layout = configLayout(*owner);
    return cached(QStringLiteral("GetMenu\x1f%1\x1f%2\x1f%3").arg(kind, code, system),
                  [&](MenuRepository &repo) { return buildConfiguredMenu(repo, layout, code, system); });
}

RemoteResult MenuService::buildDefaultMenu(MenuRepository &repo, const QString &system)
{
    const LanguageSystem target = splitLanguage(system);
    const std::vector<TRow> rows = repo.defaultMenu(target.language, target.system);
    if (rows.empty())
        return menuNotFound(system);
    return packetOf(menuDataSetFields(), rows);
}

RemoteResult MenuService::buildConfiguredMenu(MenuRepository &repo, const ConfigLayout &layout,
                                              const QString &code, const QString &system)
{
    const LanguageSystem target = splitLanguage(system);
    const std::vector<TRow> defaults = repo.defaultScreens(target.language, target.system);
    if (defaults.empty())
        return menuNotFound(system);
    const std::vector<TRow> stored = repo.configuration(layout, code, target.system);
    if (stored.empty())
        return packetOf(menuDataSetFields(), {});

    // Default caption of each screen: the first item of the default menu that opens it.
    QHash<QString, TCell> defaultCaptions;
    defaultCaptions.reserve(qsizetype(defaults.size()));
    for (const TRow &row : defaults) {
        const QString bpl = textOf(row[ColBpl]);
        if (!bpl.isEmpty() && !defaultCaptions.contains(bpl))
            defaultCaptions.insert(bpl, row[ColCaption]);
    }

    std::vector<TRow> rows;
    rows.reserve(stored.size() + defaults.size() / 4);
    QSet<QString> storedScreens;
    storedScreens.reserve(qsizetype(stored.size()));
    for (const TRow &item : stored) {
        const QString bpl = textOf(item[CfgBpl]);
        if (!bpl.isEmpty())
            storedScreens.insert(bpl);
        TCell caption;
        if (isText(item[CfgCaption]))
            caption = QString(OwnCaptionMarker + textOf(item[CfgCaption]));
        else if (const auto found = defaultCaptions.constFind(bpl);
                 !bpl.isEmpty() && found != defaultCaptions.cend())
            caption = *found;
        rows.push_back(TRow{item[CfgCodigo], caption, item[CfgBpl], item[CfgTipoMenu], item[CfgAtalho],
                            item[CfgGrupo], item[CfgNivel], item[CfgImagem], item[CfgPosBotao]});
    }

    // One mark per default screen that the configuration lacks; the loader reads the screen
    // code from the fifth character of the item code.
    QSet<QString> marked;
    for (const TRow &row : defaults) {
        const QString bpl = textOf(row[ColBpl]);
        if (bpl.isEmpty() || storedScreens.contains(bpl) || marked.contains(bpl))
            continue;
        marked.insert(bpl);
        TRow mark(MenuColumnCount);
        mark[ColCodigo] = QString(QStringLiteral("XXX_") + bpl);
        mark[ColBpl] = bpl;
        rows.push_back(std::move(mark));
    }
    std::stable_sort(rows.begin(), rows.end(), [](const TRow &a, const TRow &b) {
        return textOf(a[ColCodigo]) < textOf(b[ColCodigo]);
    });
    return packetOf(menuDataSetFields(), rows);
}

RemoteResult MenuService::setMenu(const QString &kind, const QString &code, const QString &system,
                                  const QJsonObject &packet)
{
    const std::optional<OwnerKind> owner = ownerKindOf(kind);
    if (!owner)
        return errorText(
            QStringLiteral("tipo de configuração inválido \"%1\": use \"O\" ou \"G\"").arg(kind));
    const ConfigLayout &layout = configLayout(*owner);

    TPacketTable table;
    try {
        table = decodeDataPacket(packet);
    } catch (const EDatabaseError &error) {
        return errorText(error.message());
    }
    if (const QString fault = checkLayout(table.fields, layout); !fault.isEmpty())
        return errorText(fault);
    if (const QString fault = checkRows(table.rows, layout, code, system); !fault.isEmpty())
        return errorText(fault);
    for (TRow &row : table.rows) {
        if (isText(row[CfgBpl]) && textOf(row[CfgBpl]).isEmpty())
            row[CfgBpl] = std::monostate{}; // no screen: null, as the queries on screens expect
    }

    return withDatabase([&](MenuRepository &repo) {
        Transaction transaction(repo.database());
        if (!repo.lockOwner(layout, code))
            return errorText(QStringLiteral("%1 não cadastrado: \"%2\"").arg(layout.ownerDescription, code));
        if (!repo.systemExists(system))
            return errorText(QStringLiteral("sistema não cadastrado: \"%1\"").arg(system));
        repo.replaceConfiguration(layout, code, system, table.rows);
        repo.bumpVersion();
        transaction.commit();
        return RemoteResult::value(true);
    });
}

RemoteResult MenuService::getQueryData(const QString &sql, const QString &paramText)
{
    const AllowedQuery *query = m_catalog.find(sql);
    if (!query)
        return errorText(QStringLiteral("consulta não permitida"));

    ParamTextResult parsed = parseParamText(paramText);
    if (!parsed.ok())
        return errorText(QStringLiteral("parâmetros da consulta inválidos: ") + parsed.error);
    for (const QString &name : query->parameters) {
        const bool given = std::any_of(parsed.params.cbegin(), parsed.params.cend(),
                                       [&](const QueryParam &param) { return param.name == name; });
        if (!given)
            return errorText(QStringLiteral("parâmetro %1 não informado").arg(name));
    }
    for (QueryParam &param : parsed.params) {
        if (!query->parameters.contains(param.name))
            return errorText(QStringLiteral("parâmetro %1 desconhecido nesta consulta").arg(param.name));
        if (param.type != QueryParam::Type::Text && param.type != QueryParam::Type::Null)
            return errorText(QStringLiteral("o parâmetro %1 deve ser um texto, recebido %2")
                                 .arg(param.name, paramTypeName(param.type)));
        // Stored configurations never carry the language prefix of the system code.
        if (param.type == QueryParam::Type::Text && query->systemParams.contains(param.name))
            param.value = splitLanguage(param.value.toString()).system;
    }

    return withDatabase([&](MenuRepository &repo) {
        return packetOf(query->resultFields, repo.runQuery(*query, parsed.params));
    });
}

RemoteResult MenuService::getMenuGrupOper(const QString &group)
{
    const ConfigLayout &layout = configLayout(OwnerKind::Group);
    return withDatabase([&](MenuRepository &repo) {
        if (!repo.ownerExists(layout, group))
            return errorText(QStringLiteral("grupo de operadores não cadastrado: \"%1\"").arg(group));
        std::vector<TRow> rows = repo.groupScreens(group);

        // A null caption stands for the default caption of the screen.
        QHash<QString, QHash<QString, TCell>> captionsBySystem;
        for (TRow &row : rows) {
            if (isText(row[CfgCaption]))
                continue;
            const QString system = textOf(row[CfgSistema]);
            auto captions = captionsBySystem.find(system);
            if (captions == captionsBySystem.end()) {
                QHash<QString, TCell> map;
                for (const TRow &item : repo.defaultScreens(QStringLiteral("POR"), system)) {
                    const QString bpl = textOf(item[ColBpl]);
                    if (!bpl.isEmpty() && !map.contains(bpl))
                        map.insert(bpl, item[ColCaption]);
                }
                captions = captionsBySystem.insert(system, map);
            }
            row[CfgCaption] = captions->value(textOf(row[CfgBpl]));
        }
        return packetOf(layout.fields.mid(0, CfgImagem), rows);
    });
}

} // namespace menucfg::server
