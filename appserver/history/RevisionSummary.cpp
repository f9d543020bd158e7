#include "history/RevisionSummary.h"

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>

namespace menucfg::server {

namespace {

using Row = RevisionContent::Row;

struct Item
{
    std::string key;
    std::string parent; // key of the parent; empty at the top
    const Row *row;
};

bool isSpecial(const Row &row)
{
    const std::string &code = row[RevisionContent::Codigo].bytes;
    return code.rfind("SEP", 0) == 0 || code.rfind("XXX", 0) == 0 || code == "VERSAO";
}

int kindOf(const Row &row)
{
    const qint64 kind = row[RevisionContent::TipoMenu].number;
    return int(kind < 0 ? ~kind : kind);
}

bool isDisabled(const Row &row)
{
    return row[RevisionContent::TipoMenu].number < 0;
}

// The items in tree order with their keys, the tree rebuilt from the levels as a loader does.
std::vector<Item> itemsOf(const RevisionContent &content)
{
    std::vector<const Row *> ordered;
    for (const Row &row : content.rows()) {
        if (!isSpecial(row))
            ordered.push_back(&row);
    }
    std::stable_sort(ordered.begin(), ordered.end(), [](const Row *a, const Row *b) {
        return a[0][RevisionContent::Codigo].bytes < b[0][RevisionContent::Codigo].bytes;
    });

    std::vector<Item> items;
    items.reserve(ordered.size());
    std::vector<size_t> path; // the current item and its ancestors
    std::unordered_map<std::string, int> seen;
    for (const Row *row : ordered) {
        const qint64 level = (*row)[RevisionContent::Nivel].number;
        if (!path.empty()) {
            qint64 depth = qint64(path.size()) - 1;
            if (level <= depth) {
                for (; level < depth && depth > 0; --depth)
                    path.pop_back();
                path.pop_back(); // a sibling of the current item
            }
        }
        const std::string parent = path.empty() ? std::string() : items[path.back()].key;
        const std::string &bpl = (*row)[RevisionContent::Bpl].bytes;
        std::string key =
            bpl.empty() ? "C" + parent + '\x1f' + (*row)[RevisionContent::Caption].bytes : "B" + bpl;
        const int repeated = seen[key]++;
        if (repeated > 0)
            key += '#' + std::to_string(repeated);
        path.push_back(items.size());
        items.push_back({std::move(key), parent, row});
    }
    return items;
}

// How many of the values are out of place: all but a longest increasing run of them.
int outOfOrder(const std::vector<int> &positions)
{
    std::vector<int> tails;
    for (int position : positions) {
        const auto at = std::lower_bound(tails.begin(), tails.end(), position);
        if (at == tails.end())
            tails.push_back(position);
        else
            *at = position;
    }
    return int(positions.size() - tails.size());
}

bool sameCell(const Row &a, const Row &b, int column)
{
    const RevisionContent::Cell &x = a[size_t(column)];
    const RevisionContent::Cell &y = b[size_t(column)];
    return x.null == y.null && x.number == y.number && x.bytes == y.bytes;
}

// The toolbar as a list of keys in the order of its positions.
std::vector<std::string> toolbarOf(const RevisionContent &content, const std::vector<Item> &items)
{
    std::vector<std::pair<qint64, std::string>> entries;
    int separators = 0;
    for (const Row &row : content.rows()) {
        if (!row[RevisionContent::PosBotao].null && row[RevisionContent::Codigo].bytes.rfind("SEP", 0) == 0)
            entries.emplace_back(row[RevisionContent::PosBotao].number, "S" + std::to_string(separators++));
    }
    for (const Item &item : items) {
        if (!(*item.row)[RevisionContent::PosBotao].null)
            entries.emplace_back((*item.row)[RevisionContent::PosBotao].number, item.key);
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<std::string> keys;
    for (auto &entry : entries)
        keys.push_back(std::move(entry.second));
    return keys;
}

int toolbarChanges(const std::vector<std::string> &before, const std::vector<std::string> &after)
{
    std::unordered_map<std::string, int> oldPlace;
    for (size_t i = 0; i < before.size(); ++i)
        oldPlace.emplace(before[i], int(i));
    std::vector<int> kept;
    int changes = 0;
    for (const std::string &key : after) {
        const auto found = oldPlace.find(key);
        if (found == oldPlace.end())
            ++changes;
        else
            kept.push_back(found->second);
    }
    changes += int(before.size() - kept.size()); // removed
    return changes + outOfOrder(kept);
}

} // namespace

RevisionSummary RevisionSummary::between(const RevisionContent &before, const RevisionContent &after)
{
    const std::vector<Item> oldItems = itemsOf(before);
    const std::vector<Item> newItems = itemsOf(after);
    RevisionSummary summary;
    summary.items = int(newItems.size());

    std::unordered_map<std::string, size_t> oldByKey;
    for (size_t i = 0; i < oldItems.size(); ++i)
        oldByKey.emplace(oldItems[i].key, i);

    // Siblings that both revisions have under the same parent, in the new order, by old place.
    std::map<std::string, std::vector<int>> siblings;
    size_t common = 0;
    for (const Item &item : newItems) {
        const auto found = oldByKey.find(item.key);
        if (found == oldByKey.end()) {
            ++summary.added;
            continue;
        }
        ++common;
        const Item &old = oldItems[found->second];
        if (old.parent != item.parent)
            ++summary.moved;
        else
            siblings[item.parent].push_back(int(found->second));
        const Row &a = *old.row;
        const Row &b = *item.row;
        if (isDisabled(a) && !isDisabled(b))
            ++summary.enabled;
        else if (!isDisabled(a) && isDisabled(b))
            ++summary.disabled;
        if (kindOf(a) != kindOf(b) || !sameCell(a, b, RevisionContent::Caption) ||
            !sameCell(a, b, RevisionContent::Atalho) || !sameCell(a, b, RevisionContent::Grupo) ||
            !sameCell(a, b, RevisionContent::Imagem))
            ++summary.changed;
    }
    summary.removed = int(oldItems.size() - common);
    for (const auto &entry : siblings)
        summary.moved += outOfOrder(entry.second);
    summary.toolbar = toolbarChanges(toolbarOf(before, oldItems), toolbarOf(after, newItems));
    return summary;
}

} // namespace menucfg::server
