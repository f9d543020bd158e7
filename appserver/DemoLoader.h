#pragma once

#include "TDataPacket.h"

#include <QDir>
#include <QHash>
#include <QString>
#include <stdexcept>
#include <vector>

namespace menucfg::server {

class MenuRepository;

// A fault in the demo files, naming the file and the place in it.
class DemoDataError : public std::runtime_error
{
public:
    explicit DemoDataError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

struct DemoSummary
{
    int systems = 0;
    int defaultItems = 0; // per language
    int operators = 0;
    int groups = 0;
    int configurations = 0;
    int configurationRows = 0;
};

// Reads the demo data (systems, default menus in three languages, operators, groups and their
// members, stored configurations) from a data folder and writes it into the database.
class DemoLoader
{
public:
    explicit DemoLoader(const QString &dataDir);

    // Reads and checks every file; DemoDataError on the first fault. Nothing is written.
    void read();

    // Whether the database already holds systems or operators.
    static bool databaseHasData(MenuRepository &repo);

    // Replaces every table's contents with the data read, in one transaction.
    DemoSummary store(MenuRepository &repo) const;

    // Digits of the item number in the code of each of that many siblings (as the editor writes
    // codes when it stores a menu).
    static int codeWidth(int siblings);

private:
    struct Item;
    void readSystems();
    void readMenus();
    void readOperatorsAndGroups();
    void readConfigurations();
    QByteArray image(const QString &file, const QString &name);
    void flatten(const QString &file, const QJsonArray &items, const QString &parentCode, int level,
                 std::vector<Item> &out, std::vector<std::pair<QString, int>> *toolbarSeparators);

    QDir m_dir;
    std::vector<std::pair<QString, QString>> m_systems;
    QHash<QString, QHash<QString, QString>> m_defaultCaptions; // system -> screen -> caption (POR)
    std::vector<TRow> m_defaultTable;
    std::vector<TRow> m_operators;
    std::vector<TRow> m_passwords; // operator code, Argon2id hash
    std::vector<TRow> m_groups;
    std::vector<TRow> m_members;
    std::vector<TRow> m_operatorConfigs;
    std::vector<TRow> m_groupConfigs;
    QHash<QString, QByteArray> m_images;
    DemoSummary m_summary;
};

} // namespace menucfg::server
