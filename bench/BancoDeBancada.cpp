/*
 * Builds a benchmark database. It writes a demo data directory of JSON files and a bitmap into a
 * temporary directory, then has DemoLoader read it. The loaded data is stored through a
 * MenuRepository on a connection opened from the URL, after the schema is created.
 */
#include "BancoDeBancada.h"

#include "DemoLoader.h"
#include "MenuRepository.h"
#include "ThreadConnections.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace menucfg::server;

namespace {

constexpr int TopMenus = 20;
constexpr int ItemsPerMenu = 99; // 20 + 20 * 99 = 1,999 items, and one separator

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("não foi possível escrever %s", qPrintable(path));
}

// Screen numbers run on across menus, so the flags depend on the global index: in the
// configuration screen 0 gets an image, a shortcut, its own caption and kind -1, and screen 70
// gets an image and its own caption; bpl is FIN plus 10000 + screen in five digits, e.g. FIN10005
// for screen 5.
QJsonObject item(int screen, bool configured)
{
    QJsonObject object{{"caption", QStringLiteral("Lançamento de Movimentação %1").arg(screen)},
                       {"bpl", QStringLiteral("FIN%1").arg(10000 + screen, 5, 10, QChar(u'0'))}};
    if (screen % 10 == 0)
        object.insert("image", "item.bmp");
    if (screen % 25 == 0)
        object.insert("shortcut", "Ctrl+F5");
    if (configured && screen % 7 == 0)
        object.insert("caption", QStringLiteral("Minha Tela ¤ %1").arg(screen));
    if (configured && screen % 11 == 0)
        object.insert("kind", -1);
    return object;
}

} // namespace

void CarregaBancoDeBancada(const QString &url)
{
    QTemporaryDir dir;
    const QString data = dir.path();
    for (const char *sub : {"menus", "configs", "images"})
        QDir(data).mkpath(QLatin1String(sub));
    // A 54-byte header area plus 16×16 pixels of three bytes, all filled with one value, with only
    // the BM signature set.
    QByteArray bitmap(54 + 16 * 16 * 3, '\x5a');
    bitmap[0] = 'B';
    bitmap[1] = 'M';
    writeFile(data + "/images/item.bmp", bitmap);
    writeFile(data + "/systems.json", R"([{"code":"FIN","name":"Financeiro"}])");
    writeFile(data + "/operators.json", R"([{"code":"000000000001","name":"Administrador"}])");
    writeFile(data + "/groups.json", "[]");
    QJsonArray defaults, config;
    for (int m = 0, screen = 0; m < TopMenus; ++m) {
        QJsonArray defaultItems, configItems;
        for (int i = 0; i < ItemsPerMenu; ++i, ++screen) {
            defaultItems.append(item(screen, false));
            configItems.append(item(screen, true));
        }
        const QString caption = QStringLiteral("&Menu %1").arg(m);
        defaults.append(QJsonObject{{"caption", caption}, {"items", defaultItems}});
        config.append(QJsonObject{{"caption", caption}, {"items", configItems}});
    }
    // Only the configuration gets this trailing entry after its 20 menus.
    config.append(QJsonObject{{"separator_button", 3}});
    auto menu = [](const QJsonArray &items) {
        return QJsonDocument(QJsonObject{{"system", "FIN"}, {"items", items}}).toJson(QJsonDocument::Compact);
    };
    writeFile(data + "/menus/FIN.json", menu(defaults));
    writeFile(data + "/configs/O_000000000001_FIN.json", menu(config));

    DemoLoader loader(data);
    loader.read();
    ThreadConnections connections(*parseDatabaseUrl(url, nullptr));
    MenuRepository repo(connections.current());
    repo.createSchema();
    loader.store(repo);
}
