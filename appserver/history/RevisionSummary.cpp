#include "history/RevisionSummary.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

namespace menucfg::server {

namespace {

using Row = RevisionContent::Row;
// An item's identity as a hash of what identifies it: a summary counts, and two items that
// differ colliding in 64 bits is not worth more than a counting slip.
using Key = quint64;

Key mix(Key seed, std::string_view bytes)
{
    Key hash = seed ^ 0xcbf29ce484222325ULL;
    for (const char c : bytes)
        hash = (hash ^ quint8(c)) * 0x100000001b3ULL;
    return hash;
}

struct Item
{
    Key key;      // unique in its revision: what its children name as their parent
    Key identity; // what it is: its screen, or its caption under its parent
    Key parent;   // key of the parent; 0 at the top
    const Row *row;
};

bool isSpecial(std::string_view code)
{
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
        if (!isSpecial(content.bytes(row[RevisionContent::Codigo])))
            ordered.push_back(&row);
    }
    const auto byCode = [&content](const Row *a, const Row *b) {
        return content.bytes((*a)[RevisionContent::Codigo]) < content.bytes((*b)[RevisionContent::Codigo]);
    };
    // The editor sends its rows in code order already.
    if (!std::is_sorted(ordered.begin(), ordered.end(), byCode))
        std::stable_sort(ordered.begin(), ordered.end(), byCode);

    std::vector<Item> items;
    items.reserve(ordered.size());
    std::vector<size_t> path; // the current item and its ancestors
    std::unordered_map<Key, int> seen;
    seen.reserve(ordered.size());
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
        const Key parent = path.empty() ? 0 : items[path.back()].key;
        const std::string_view bpl = content.bytes((*row)[RevisionContent::Bpl]);
        const Key identity =
            bpl.empty() ? mix(parent * 31 + 1, content.bytes((*row)[RevisionContent::Caption])) : mix(2, bpl);
        Key key = identity;
        const int repeated = seen[key]++;
        if (repeated > 0)
            key = key * 31 + Key(repeated);
        path.push_back(items.size());
        items.push_back({key, identity, parent, row});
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

bool sameCell(const RevisionContent &before, const Row &a, const RevisionContent &after, const Row &b,
              int column)
{
    const RevisionContent::Cell &x = a[size_t(column)];
    const RevisionContent::Cell &y = b[size_t(column)];
    return x.null == y.null && x.number == y.number && before.bytes(x) == after.bytes(y);
}

// The toolbar as a list of keys in the order of its positions.
std::vector<Key> toolbarOf(const RevisionContent &content, const std::vector<Item> &items)
{
    std::vector<std::pair<qint64, Key>> entries;
    int separators = 0;
    for (const Row &row : content.rows()) {
        if (!row[RevisionContent::PosBotao].null &&
            content.bytes(row[RevisionContent::Codigo]).rfind("SEP", 0) == 0)
            entries.emplace_back(row[RevisionContent::PosBotao].number,
                                 Key(0x5E9) + Key(separators++) * 0x9E3779B97F4A7C15ULL);
    }
    for (const Item &item : items) {
        if (!(*item.row)[RevisionContent::PosBotao].null)
            entries.emplace_back((*item.row)[RevisionContent::PosBotao].number, item.key);
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<Key> keys;
    for (auto &entry : entries)
        keys.push_back(entry.second);
    return keys;
}

int toolbarChanges(const std::vector<Key> &before, const std::vector<Key> &after)
{
    std::unordered_map<Key, int> oldPlace;
    for (size_t i = 0; i < before.size(); ++i)
        oldPlace.emplace(before[i], int(i));
    std::vector<int> kept;
    int changes = 0;
    for (const Key key : after) {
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

    // Each new item takes an old one of the same identity, under the same parent when there is
    // one (a screen placed twice, e.g. in a favourites menu, pairs with its own place), else the
    // first one left.
    const auto underParent = [](const Item &item) {
        return item.identity * 0x9E3779B97F4A7C15ULL ^ item.parent;
    };
    std::unordered_map<Key, std::vector<size_t>> oldByPlace, oldByIdentity;
    for (size_t i = oldItems.size(); i-- > 0;) {
        oldByPlace[underParent(oldItems[i])].push_back(i);
        oldByIdentity[oldItems[i].identity].push_back(i);
    }
    std::vector<bool> taken(oldItems.size(), false);
    const auto take = [&taken](std::vector<size_t> &candidates) -> std::optional<size_t> {
        while (!candidates.empty()) {
            const size_t i = candidates.back();
            candidates.pop_back();
            if (!taken[i]) {
                taken[i] = true;
                return i;
            }
        }
        return std::nullopt;
    };
    std::vector<std::optional<size_t>> match(newItems.size());
    for (size_t n = 0; n < newItems.size(); ++n) {
        const auto found = oldByPlace.find(underParent(newItems[n]));
        if (found != oldByPlace.end())
            match[n] = take(found->second);
    }
    for (size_t n = 0; n < newItems.size(); ++n) {
        if (match[n])
            continue;
        const auto found = oldByIdentity.find(newItems[n].identity);
        if (found != oldByIdentity.end())
            match[n] = take(found->second);
    }

    // Siblings that both revisions have under the same parent, in the new order, by old place.
    std::unordered_map<Key, std::vector<int>> siblings;
    size_t common = 0;
    for (size_t n = 0; n < newItems.size(); ++n) {
        const Item &item = newItems[n];
        if (!match[n]) {
            ++summary.added;
            continue;
        }
        ++common;
        const Item &old = oldItems[*match[n]];
        if (old.parent != item.parent)
            ++summary.moved;
        else
            siblings[item.parent].push_back(int(*match[n]));
        const Row &a = *old.row;
        const Row &b = *item.row;
        if (isDisabled(a) && !isDisabled(b))
            ++summary.enabled;
        else if (!isDisabled(a) && isDisabled(b))
            ++summary.disabled;
        const auto same = [&](int column) { return sameCell(before, a, after, b, column); };
        if (kindOf(a) != kindOf(b) || !same(RevisionContent::Caption) || !same(RevisionContent::Atalho) ||
            !same(RevisionContent::Grupo) || !same(RevisionContent::Imagem))
            ++summary.changed;
    }
    summary.removed = int(oldItems.size() - common);
    for (const auto &entry : siblings)
        summary.moved += outOfOrder(entry.second);
    summary.toolbar = toolbarChanges(toolbarOf(before, oldItems), toolbarOf(after, newItems));
    return summary;
}

} // namespace menucfg::server
