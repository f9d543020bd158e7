#include "DemoLoader.h"

#include "MenuLayouts.h"
#include "MenuRepository.h"
#include "ShortCut.h"
#include "TClientDataSet.h"
#include "auth/AuthRepository.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <optional>

namespace menucfg::server {

namespace {

const QStringList Languages{QStringLiteral("POR"), QStringLiteral("ESP"), QStringLiteral("ING")};
const QSet<QString> ItemKeys{QStringLiteral("caption"), QStringLiteral("esp"),   QStringLiteral("ing"),
                             QStringLiteral("bpl"),     QStringLiteral("kind"),  QStringLiteral("shortcut"),
                             QStringLiteral("group"),   QStringLiteral("image"), QStringLiteral("button"),
                             QStringLiteral("items")};

[[noreturn]] void refuse(const QString &file, const QString &reason)
{
    throw DemoDataError(QStringLiteral("%1: %2").arg(file, reason));
}

QJsonDocument readJson(const QDir &dir, const QString &name)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        refuse(name, QStringLiteral("não foi possível ler (%1)").arg(file.errorString()));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        refuse(name,
               QStringLiteral("JSON inválido na posição %1: %2").arg(error.offset).arg(error.errorString()));
    return document;
}

QString requiredText(const QString &file, const QJsonObject &object, const QString &key, int maxLength,
                     const QString &where)
{
    const QJsonValue value = object.value(key);
    if (!value.isString() || value.toString().isEmpty())
        refuse(file, QStringLiteral("%1: \"%2\" ausente ou vazio").arg(where, key));
    if (characterCount(value.toString()) > maxLength)
        refuse(file, QStringLiteral("%1: \"%2\" passa de %3 caracteres").arg(where, key).arg(maxLength));
    return value.toString();
}

std::optional<int> optionalInt(const QString &file, const QJsonObject &object, const QString &key,
                               const QString &where)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        return std::nullopt;
    const double number = value.toDouble(0.5);
    if (!value.isDouble() || number != double(int(number)))
        refuse(file, QStringLiteral("%1: \"%2\" deve ser um número inteiro").arg(where, key));
    return int(number);
}

TCell cellOf(const std::optional<int> &value)
{
    return value ? TCell(qint32(*value)) : TCell();
}

TCell cellOf(const QString &text)
{
    return text.isEmpty() ? TCell() : TCell(text);
}

TCell cellOf(const QByteArray &bytes)
{
    return bytes.isNull() ? TCell() : TCell(bytes);
}

} // namespace

struct DemoLoader::Item
{
    QString code;
    int level = 0;
    QString captions[3]; // POR, ESP, ING
    QString bpl;
    int kind = 0;
    int shortcut = 0;
    int group = 0;
    QByteArray image;
    std::optional<int> button;
};

DemoLoader::DemoLoader(const QString &dataDir) : m_dir(dataDir) {}

int DemoLoader::codeWidth(int siblings)
{
    // The editor's rule: two digits while they suffice, one more for each power of ten beyond,
    // so that the codes of siblings keep one width and their text order is their menu order.
    int width = 2;
    for (qint64 limit = 100; siblings >= limit; limit *= 10)
        ++width;
    return width;
}

void DemoLoader::read()
{
    if (!m_dir.exists())
        throw DemoDataError(QStringLiteral("pasta de dados não encontrada: %1").arg(m_dir.path()));
    readSystems();
    readMenus();
    readOperatorsAndGroups();
    readConfigurations();
}

void DemoLoader::readSystems()
{
    const QString file = QStringLiteral("systems.json");
    const QJsonDocument document = readJson(m_dir, file);
    if (!document.isArray())
        refuse(file, QStringLiteral("esperada uma lista de sistemas"));
    QSet<QString> seen;
    for (const QJsonValue &value : document.array()) {
        const QJsonObject object = value.toObject();
        const QString code =
            requiredText(file, object, QStringLiteral("code"), 10, QStringLiteral("sistema"));
        const QString name = requiredText(file, object, QStringLiteral("name"), 60, code);
        if (seen.contains(code))
            refuse(file, QStringLiteral("sistema %1 repetido").arg(code));
        seen.insert(code);
        m_systems.emplace_back(code, name);
    }
    m_summary.systems = int(m_systems.size());
}

QByteArray DemoLoader::image(const QString &file, const QString &name)
{
    if (const auto found = m_images.constFind(name); found != m_images.cend())
        return *found;
    if (name.contains(u'/') || name.contains(u'\\'))
        refuse(file, QStringLiteral("nome de imagem inválido \"%1\"").arg(name));
    QFile bitmap(m_dir.filePath(QStringLiteral("images/") + name));
    if (!bitmap.open(QIODevice::ReadOnly))
        refuse(file, QStringLiteral("imagem %1 não encontrada em images/").arg(name));
    const QByteArray bytes = bitmap.readAll();
    if (!bytes.startsWith("BM"))
        refuse(file, QStringLiteral("images/%1 não é um bitmap").arg(name));
    // Stored as the editor stores images: behind the graphic field's header.
    const QByteArray stored = addGraphicHeader(bytes);
    m_images.insert(name, stored);
    return stored;
}

void DemoLoader::flatten(const QString &file, const QJsonArray &items, const QString &parentCode, int level,
                         std::vector<Item> &out, std::vector<std::pair<QString, int>> *toolbarSeparators)
{
    int number = 0;
    const int width = codeWidth(int(std::count_if(items.begin(), items.end(), [](const QJsonValue &value) {
        return !value.toObject().contains(QStringLiteral("separator_button"));
    })));
    for (const QJsonValue &value : items) {
        if (!value.isObject())
            refuse(file, QStringLiteral("item sob \"%1\" não é um objeto").arg(parentCode));
        const QJsonObject object = value.toObject();
        if (object.contains(QStringLiteral("separator_button"))) {
            const QString where = QStringLiteral("separador da barra");
            if (!toolbarSeparators || object.size() != 1)
                refuse(file,
                       QStringLiteral("\"separator_button\" só vale sozinho na lista do primeiro nível"));
            const int position = *optionalInt(file, object, QStringLiteral("separator_button"), where);
            toolbarSeparators->emplace_back(QStringLiteral("SEP%1").arg(position), position);
            continue;
        }
        ++number;
        Item item;
        item.code = (parentCode.isEmpty() ? QString() : parentCode + u'.') +
                    QStringLiteral("%1").arg(number, width, 10, QChar(u'0'));
        item.level = level;
        const QString where = QStringLiteral("item %1").arg(item.code);
        if (item.code.size() > 20)
            refuse(file, QStringLiteral("%1: código passa de 20 caracteres (nível fundo demais)").arg(where));
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            if (!ItemKeys.contains(it.key()))
                refuse(file, QStringLiteral("%1: chave desconhecida \"%2\"").arg(where, it.key()));
        }
        item.captions[0] = requiredText(file, object, QStringLiteral("caption"), 80, where);
        item.captions[1] = object.contains(QStringLiteral("esp"))
                               ? requiredText(file, object, QStringLiteral("esp"), 80, where)
                               : item.captions[0];
        item.captions[2] = object.contains(QStringLiteral("ing"))
                               ? requiredText(file, object, QStringLiteral("ing"), 80, where)
                               : item.captions[0];
        if (object.contains(QStringLiteral("bpl")))
            item.bpl = requiredText(file, object, QStringLiteral("bpl"), 10, where);
        item.kind = optionalInt(file, object, QStringLiteral("kind"), where).value_or(0);
        if (item.kind < -16 || item.kind > 15)
            refuse(file, QStringLiteral("%1: tipo de menu %2 fora de -16..15").arg(where).arg(item.kind));
        if (object.contains(QStringLiteral("shortcut"))) {
            const QString text = requiredText(file, object, QStringLiteral("shortcut"), 40, where);
            item.shortcut = TextToShortCut(text);
            if (item.shortcut == 0)
                refuse(file, QStringLiteral("%1: atalho desconhecido \"%2\"").arg(where, text));
        }
        item.group = optionalInt(file, object, QStringLiteral("group"), where).value_or(0);
        if (object.contains(QStringLiteral("image")))
            item.image = image(file, requiredText(file, object, QStringLiteral("image"), 200, where));
        item.button = optionalInt(file, object, QStringLiteral("button"), where);
        const QJsonValue children = object.value(QStringLiteral("items"));
        if (!children.isUndefined() && !children.isArray())
            refuse(file, QStringLiteral("%1: \"items\" deve ser uma lista").arg(where));
        const QString code = item.code;
        out.push_back(std::move(item));
        flatten(file, children.toArray(), code, level + 1, out, nullptr);
    }
}

void DemoLoader::readMenus()
{
    for (const auto &[system, name] : m_systems) {
        const QString file = QStringLiteral("menus/%1.json").arg(system);
        if (!m_dir.exists(file))
            continue; // a system without a default menu
        const QJsonObject object = readJson(m_dir, file).object();
        if (object.value(QStringLiteral("system")).toString() != system)
            refuse(file, QStringLiteral("\"system\" deve ser \"%1\"").arg(system));
        std::vector<Item> items;
        std::vector<std::pair<QString, int>> separators;
        flatten(file, object.value(QStringLiteral("items")).toArray(), QString(), 0, items, &separators);
        if (items.empty())
            refuse(file, QStringLiteral("menu sem itens"));
        QHash<QString, QString> &captions = m_defaultCaptions[system];
        for (const Item &item : items) {
            if (!item.bpl.isEmpty() && !captions.contains(item.bpl))
                captions.insert(item.bpl, item.captions[0]);
            for (int language = 0; language < 3; ++language)
                m_defaultTable.push_back(TRow{Languages[language], system, item.code, item.captions[language],
                                              cellOf(item.bpl), qint32(item.kind), qint32(item.shortcut),
                                              qint32(item.group), qint32(item.level), cellOf(item.image),
                                              cellOf(item.button)});
        }
        for (const auto &[code, position] : separators) {
            for (const QString &language : Languages)
                m_defaultTable.push_back(
                    TRow{language, system, code, {}, {}, {}, {}, {}, {}, {}, qint32(position)});
        }
        m_summary.defaultItems += int(items.size());
    }
}

void DemoLoader::readOperatorsAndGroups()
{
    QSet<QString> operators;
    {
        const QString file = QStringLiteral("operators.json");
        for (const QJsonValue &value : readJson(m_dir, file).array()) {
            const QJsonObject object = value.toObject();
            const QString code =
                requiredText(file, object, QStringLiteral("code"), 12, QStringLiteral("operador"));
            const QString name = requiredText(file, object, QStringLiteral("name"), 40, code);
            if (operators.contains(code))
                refuse(file, QStringLiteral("operador %1 repetido").arg(code));
            operators.insert(code);
            m_operators.push_back(TRow{code, name});
            // Only a hash ever lives in the data: the demo passwords are in the README.
            const QJsonValue hash = object.value(QStringLiteral("password_hash"));
            if (hash.isUndefined())
                continue;
            if (!hash.isString() || !hash.toString().startsWith(QLatin1String("$argon2id$")))
                refuse(file, QStringLiteral("operador %1: password_hash deve ser um hash Argon2id "
                                            "(\"$argon2id$...\")")
                                 .arg(code));
            m_passwords.push_back(TRow{code, hash.toString()});
        }
    }
    const QString file = QStringLiteral("groups.json");
    QSet<QString> groups;
    for (const QJsonValue &value : readJson(m_dir, file).array()) {
        const QJsonObject object = value.toObject();
        const QString code = requiredText(file, object, QStringLiteral("code"), 2, QStringLiteral("grupo"));
        const QString name = requiredText(file, object, QStringLiteral("name"), 30, code);
        if (groups.contains(code))
            refuse(file, QStringLiteral("grupo %1 repetido").arg(code));
        groups.insert(code);
        m_groups.push_back(TRow{code, name});
        QSet<QString> members;
        for (const QJsonValue &member : object.value(QStringLiteral("members")).toArray()) {
            const QString op = member.toString();
            if (!operators.contains(op))
                refuse(file, QStringLiteral("grupo %1: operador %2 não cadastrado").arg(code, op));
            if (!members.contains(op))
                m_members.push_back(TRow{code, op});
            members.insert(op);
        }
    }
    m_summary.operators = int(m_operators.size());
    m_summary.groups = int(m_groups.size());
}

void DemoLoader::readConfigurations()
{
    static const QRegularExpression pattern(QStringLiteral("^([OG])_([^_]+)_(.+)\\.json$"));
    QSet<QString> operators, groups;
    for (const TRow &row : m_operators)
        operators.insert(std::get<QString>(row[0]));
    for (const TRow &row : m_groups)
        groups.insert(std::get<QString>(row[0]));

    const QStringList files = QDir(m_dir.filePath(QStringLiteral("configs")))
                                  .entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        const QString file = QStringLiteral("configs/") + name;
        const QRegularExpressionMatch match = pattern.match(name);
        if (!match.hasMatch())
            refuse(file, QStringLiteral("nome fora do padrão <O|G>_<código>_<SISTEMA>.json"));
        const bool oper = match.captured(1) == QLatin1String("O");
        const QString owner = match.captured(2);
        const QString system = match.captured(3);
        if (!(oper ? operators : groups).contains(owner))
            refuse(file, QStringLiteral("%1 %2 não cadastrado")
                             .arg(oper ? QStringLiteral("operador") : QStringLiteral("grupo"), owner));
        if (!m_defaultCaptions.contains(system))
            refuse(file, QStringLiteral("o sistema %1 não tem menu padrão").arg(system));
        const QJsonObject object = readJson(m_dir, file).object();
        if (object.contains(QStringLiteral("system")) &&
            object.value(QStringLiteral("system")).toString() != system)
            refuse(file, QStringLiteral("\"system\" deve ser \"%1\"").arg(system));

        std::vector<Item> items;
        std::vector<std::pair<QString, int>> separators;
        flatten(file, object.value(QStringLiteral("items")).toArray(), QString(), 0, items, &separators);
        const QHash<QString, QString> &captions = m_defaultCaptions[system];
        std::vector<TRow> &table = oper ? m_operatorConfigs : m_groupConfigs;
        for (const Item &item : items) {
            // A caption equal to the screen's default is stored null, so that it follows the
            // default menu (and its language).
            const bool isDefault = !item.bpl.isEmpty() && captions.value(item.bpl) == item.captions[0];
            table.push_back(TRow{owner, system, item.code, isDefault ? TCell() : TCell(item.captions[0]),
                                 cellOf(item.bpl), qint32(item.kind), qint32(item.shortcut),
                                 qint32(item.level), cellOf(item.button), qint32(item.group),
                                 cellOf(item.image)});
        }
        for (const auto &[code, position] : separators)
            table.push_back(TRow{owner, system, code, {}, {}, {}, {}, {}, qint32(position), {}, {}});
        ++m_summary.configurations;
        m_summary.configurationRows += int(items.size() + separators.size());
    }
}

bool DemoLoader::databaseHasData(MenuRepository &repo)
{
    return repo.hasRows(QStringLiteral("SISTEMA")) || repo.hasRows(QStringLiteral("OPERADOR"));
}

DemoSummary DemoLoader::store(MenuRepository &repo) const
{
    AuthRepository(repo.connection()).createSchema();
    Transaction transaction(repo.connection(), TransactionKind::Write);
    // Sessions and failed sign-ins of the replaced operators go with them, and so does the
    // history of the replaced configurations.
    for (const QString &table :
         {QStringLiteral("RESPOSTAMENU"), QStringLiteral("REVISAOCONTEUDO"), QStringLiteral("REVISAOMENU"),
          QStringLiteral("SESSAOOPER"), QStringLiteral("FALHAENTRADA"), QStringLiteral("SENHAOPER"),
          QStringLiteral("MENUOPER"), QStringLiteral("MENUGRUPOP"), QStringLiteral("OPERGRUPOP"),
          QStringLiteral("OPERADOR"), QStringLiteral("GRUPOPER"), QStringLiteral("MENUPADRAO"),
          QStringLiteral("SISTEMA")})
        repo.execute(QStringLiteral("DELETE FROM ") + table);

    std::vector<TRow> systems;
    for (const auto &[code, name] : m_systems)
        systems.push_back(TRow{code, name});
    repo.insertRows(QStringLiteral("SISTEMA"), {QStringLiteral("CDSISTEMA"), QStringLiteral("NMSISTEMA")},
                    systems);
    repo.insertRows(QStringLiteral("MENUPADRAO"),
                    {QStringLiteral("CDIDIOMA"), QStringLiteral("CDSISTEMA"), QStringLiteral("CDMENUITEM"),
                     QStringLiteral("DSCAPTION"), QStringLiteral("DSBPL"), QStringLiteral("NRTIPOMENU"),
                     QStringLiteral("NRATALHO"), QStringLiteral("NRGRUPO"), QStringLiteral("NRNIVEL"),
                     QStringLiteral("FGIMAGEM"), QStringLiteral("NRBUTTONLEFT")},
                    m_defaultTable);
    repo.insertRows(QStringLiteral("OPERADOR"), {QStringLiteral("CDOPERADOR"), QStringLiteral("NMOPERADOR")},
                    m_operators);
    repo.insertRows(QStringLiteral("SENHAOPER"),
                    {QStringLiteral("CDOPERADOR"), QStringLiteral("DSHASHSENHA")}, m_passwords);
    repo.insertRows(QStringLiteral("GRUPOPER"), {QStringLiteral("CDGRUPOPER"), QStringLiteral("DSGRUPOPER")},
                    m_groups);
    repo.insertRows(QStringLiteral("OPERGRUPOP"),
                    {QStringLiteral("CDGRUPOPER"), QStringLiteral("CDOPERADOR")}, m_members);
    for (OwnerKind kind : {OwnerKind::Operator, OwnerKind::Group}) {
        const ConfigLayout &layout = configLayout(kind);
        repo.insertRows(layout.table, layout.columns,
                        kind == OwnerKind::Operator ? m_operatorConfigs : m_groupConfigs);
    }
    repo.recordChange(QStringLiteral("*")); // every answer kept by a running server is now stale
    transaction.commit();
    return m_summary;
}

} // namespace menucfg::server
