#pragma once

// What the dataset's implementation files share: the rows, the index view, the cursor and the
// edit buffer of one dataset, and the helpers they use. Not part of the dataset's interface.

#include "TClientDataSet.h"
#include "TDataPacket.h"
#include "TDataSetFilter.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace TDataSetInterno {

constexpr quint16 GraphicHeaderCount = 1;
constexpr quint16 GraphicHeaderType = 0x0100;
constexpr int GraphicHeaderSize = 8;

[[noreturn]] inline void fail(const QString &message)
{
    throw EDatabaseError(message);
}

inline int compareCells(const TCell &a, const TCell &b)
{
    const bool nullA = std::holds_alternative<std::monostate>(a);
    const bool nullB = std::holds_alternative<std::monostate>(b);
    if (nullA || nullB)
        return nullA == nullB ? 0 : (nullA ? -1 : 1);
    if (const auto *ia = std::get_if<qint32>(&a)) {
        const qint32 ib = std::get<qint32>(b);
        return *ia < ib ? -1 : (*ia > ib ? 1 : 0);
    }
    if (const auto *sa = std::get_if<QString>(&a))
        return compareOrdinal(*sa, std::get<QString>(b));
    const QByteArray &ba = std::get<QByteArray>(a);
    const QByteArray &bb = std::get<QByteArray>(b);
    return ba < bb ? -1 : (bb < ba ? 1 : 0);
}

// Whether the row just appended keeps the rows in the order of their first field.
inline bool lastRowKeepsOrder(const std::vector<TRow> &rows)
{
    const std::size_t count = rows.size();
    if (count < 2)
        return true;
    const TRow &before = rows[count - 2];
    const TRow &last = rows[count - 1];
    return before.empty() || last.empty() || compareCells(before.front(), last.front()) <= 0;
}

// The key under which a text is found when letter case is ignored: the same simple case
// folding, code point by code point, that QString::compare uses with Qt::CaseInsensitive.
inline QString foldedKey(const QString &text)
{
    QString key;
    key.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(c, text.at(i + 1)));
            key.append(QChar::fromUcs4(folded));
            ++i;
        } else {
            key.append(c.toCaseFolded());
        }
    }
    return key;
}

inline QString quoted(const QString &name)
{
    return u'\'' + name + u'\'';
}

} // namespace TDataSetInterno

using namespace TDataSetInterno;

struct TClientDataSet::Impl
{
    bool active = false;
    QList<TFieldDef> fields;
    std::vector<TRow> rows; // insertion order

    TDataSetState state = TDataSetState::Inactive;
    TRow buffer;      // values being edited or inserted
    int editRow = -1; // the row that buffer replaces at post (Edit)

    QString indexNames;
    std::vector<int> indexFields;

    QString filterText;
    TDataSetFilter filter;
    bool filtered = false;

    bool logChanges = true;

    // The rows that the cursor walks: filter applied, in index order. Rebuilt lazily, so that a
    // run of appends into an ordered dataset sorts once and not at every post.
    std::vector<int> view;
    std::vector<int> scratch; // reused by the sorts
    bool viewValid = false;
    int curRow = -1; // row under the cursor; -1 for none
    int curPos = -1; // its position in view while viewValid
    bool bof = true;
    bool eof = true;

    // Repeated locates on one text column use a hash of first positions, built at the second
    // locate after a change: the group rule looks up every screen code of a menu.
    struct Lookup
    {
        int field = -1;
        bool caseInsensitive = false;
        int uses = 0;
        bool built = false;
        QHash<QString, int> firstPosition;
    } lookup;

    void checkActive() const
    {
        if (!active)
            fail(QStringLiteral("Não é possível executar esta operação em um conjunto de dados fechado."));
    }

    bool editing() const { return state == TDataSetState::Edit || state == TDataSetState::Insert; }

    int fieldIndex(const QString &name) const
    {
        // Callers nearly always spell the name as declared: try that first, it is much cheaper
        // than a comparison that ignores letter case, and a menu load asks for every column of
        // every row.
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (fields.at(i).name == name)
                return int(i);
        }
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
                return int(i);
        }
        return -1;
    }

    int requireField(const QString &name) const
    {
        const int index = fieldIndex(name);
        if (index < 0)
            fail(QStringLiteral("Campo %1 não encontrado.").arg(quoted(name)));
        return index;
    }

    void invalidateView()
    {
        viewValid = false;
        lookup = Lookup();
    }

    bool ordered() const { return !indexFields.empty(); }
    bool filtering() const { return filtered && !filter.isEmpty(); }

    // The rows in insertion order, as they are when nothing filters them and they are already in
    // index order (a menu from the server): no list of positions is made at all then.
    bool identity = false;

    // The rows in insertion order keep the order of the first field: noted as rows come in, so
    // that an index on that field alone (a menu's item code) needs no pass over them to check.
    bool firstFieldInOrder = true;
    bool knownInOrder() const
    {
        return firstFieldInOrder && indexFields.size() == 1 && indexFields.front() == 0;
    }

    int viewSize() const { return identity ? int(rows.size()) : int(view.size()); }
    int viewRow(std::size_t position) const { return identity ? int(position) : view[position]; }

    void materialize()
    {
        if (!identity)
            return;
        view.resize(rows.size());
        std::iota(view.begin(), view.end(), 0);
        identity = false;
    }

    // last() before any view of the order is made leaves the cursor on "the last row in this
    // order" without sorting for it: a load that ends by moving to the end of an index that nobody
    // reads before the next load never sorts by it. The row is found when someone asks.
    bool lastPending = false;
    std::vector<int> lastPendingIndex; // the order whose last row the cursor is on
    bool lastPendingAtEnd = false;     // and nothing re-sorted since: still at the end

    bool canDeferLast() const { return !viewValid && ordered() && !filtering(); }

    void deferLast()
    {
        lastPending = true;
        lastPendingIndex = indexFields;
        lastPendingAtEnd = true;
        bof = rows.empty();
        eof = true;
    }

    // The row that a stable sort on these fields puts last: among equal keys, the last one added.
    int lastRowIn(const std::vector<int> &order) const
    {
        int last = -1;
        for (int row = 0; row < int(rows.size()); ++row) {
            if (last < 0) {
                last = row;
                continue;
            }
            int c = 0;
            for (int f : order)
                if ((c = compareCells(rows[size_t(row)][size_t(f)], rows[size_t(last)][size_t(f)])) != 0)
                    break;
            if (c >= 0)
                last = row;
        }
        return last;
    }

    // Before the rows or the filter change, the cursor is put on its row for real.
    void settleLast()
    {
        if (lastPending)
            ensureView();
    }

    void ensureView()
    {
        if (viewValid)
            return;
        view.clear();
        identity = !filtering();
        if (!identity) {
            view.reserve(rows.size());
            for (int i = 0; i < int(rows.size()); ++i) {
                if (filter.accepts(rows[size_t(i)]))
                    view.push_back(i);
            }
        }
        if (ordered() && !knownInOrder() && !viewInOrder()) {
            materialize();
            sortView();
        }
        viewValid = true;
        if (lastPending) {
            lastPending = false;
            if (lastPendingAtEnd) {
                // The order last() was called in: its last row, at the end, as last() left it.
                curPos = viewSize() - 1;
                curRow = curPos >= 0 ? viewRow(size_t(curPos)) : -1;
                return;
            }
            curRow = lastRowIn(lastPendingIndex);
        }
        curPos = -1;
        if (curRow >= 0) {
            if (identity) {
                curPos = curRow < int(rows.size()) ? curRow : -1;
            } else {
                const auto it = std::find(view.begin(), view.end(), curRow);
                if (it != view.end())
                    curPos = int(it - view.begin());
            }
        }
        const bool empty = viewSize() == 0;
        if (curPos >= 0) {
            // The row under the cursor stays current wherever the new order puts it.
            bof = eof = false;
        } else {
            // It is gone (filtered out, or there was none): the cursor starts over.
            curPos = empty ? -1 : 0;
            curRow = empty ? -1 : viewRow(0);
            bof = true;
            eof = empty;
        }
    }

    // The index keys are copied out of the rows first, so that the sort walks one compact array
    // instead of chasing every row's cells: 100,000 rows sort several times faster so.
    struct SortKey
    {
        QStringView text;
        const QByteArray *bytes = nullptr;
        qint32 number = 0;
        quint8 kind = 0; // 0 null, 1 integer, 2 text, 3 bytes
    };

    static int compareKeys(const SortKey &a, const SortKey &b)
    {
        if (a.kind == 0 || b.kind == 0)
            return a.kind == b.kind ? 0 : (a.kind == 0 ? -1 : 1);
        if (a.kind == 1)
            return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
        if (a.kind == 2)
            return compareOrdinal(a.text, b.text);
        return *a.bytes < *b.bytes ? -1 : (*b.bytes < *a.bytes ? 1 : 0);
    }

    bool viewInOrder() const
    {
        for (std::size_t i = 1; i < std::size_t(viewSize()); ++i) {
            const TRow &a = rows[size_t(viewRow(i - 1))];
            const TRow &b = rows[size_t(viewRow(i))];
            for (int f : indexFields) {
                const int c = compareCells(a[size_t(f)], b[size_t(f)]);
                if (c > 0)
                    return false;
                if (c < 0)
                    break;
            }
        }
        return true;
    }

    // Servers deliver menus in code order: ensureView checks that in one pass and spares this.
    void sortView()
    {
        auto begin = view.begin();
        if (indexFields.size() == 1) {
            // Nulls come first and tie among themselves: only the other rows need sorting (most
            // rows of a menu have no toolbar position).
            const int f = indexFields.front();
            scratch.clear();
            auto nulls = view.begin();
            for (int row : view) {
                if (std::holds_alternative<std::monostate>(rows[size_t(row)][size_t(f)]))
                    *nulls++ = row;
                else
                    scratch.push_back(row);
            }
            begin = std::copy(scratch.begin(), scratch.end(), nulls) - std::ptrdiff_t(scratch.size());
        }
        const size_t k = indexFields.size();
        const size_t n = size_t(view.end() - begin);
        std::vector<SortKey> keys(n * k);
        for (size_t i = 0; i < n; ++i) {
            const TRow &row = rows[size_t(begin[std::ptrdiff_t(i)])];
            for (size_t j = 0; j < k; ++j) {
                const TCell &cell = row[size_t(indexFields[j])];
                SortKey &key = keys[i * k + j];
                if (const auto *number = std::get_if<qint32>(&cell)) {
                    key.kind = 1;
                    key.number = *number;
                } else if (const auto *text = std::get_if<QString>(&cell)) {
                    key.kind = 2;
                    key.text = *text;
                } else if (const auto *bytes = std::get_if<QByteArray>(&cell)) {
                    key.kind = 3;
                    key.bytes = bytes;
                }
            }
        }
        std::vector<int> order(n);
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&keys, k](int a, int b) {
            const SortKey *ka = &keys[size_t(a) * k];
            const SortKey *kb = &keys[size_t(b) * k];
            for (size_t j = 0; j < k; ++j) {
                const int c = compareKeys(ka[j], kb[j]);
                if (c != 0)
                    return c < 0;
            }
            return false;
        });
        std::vector<int> sorted(n);
        for (size_t i = 0; i < n; ++i)
            sorted[i] = begin[order[i]];
        std::copy(sorted.begin(), sorted.end(), begin);
    }

    void moveTo(int position)
    {
        curPos = position;
        curRow = viewRow(size_t(position));
    }

    const TCell *currentCell(int field)
    {
        if (editing())
            return &buffer[size_t(field)];
        ensureView();
        if (curRow < 0)
            return nullptr;
        return &rows[size_t(curRow)][size_t(field)];
    }

    TCell &writableCell(int field)
    {
        if (!editing())
            fail(QStringLiteral("O conjunto de dados não está em modo de edição ou inclusão."));
        return buffer[size_t(field)];
    }

    void resolveIndex(const QString &names)
    {
        std::vector<int> resolved;
        for (const QString &name : names.split(u';', Qt::SkipEmptyParts)) {
            const QString trimmed = name.trimmed();
            if (!trimmed.isEmpty())
                resolved.push_back(requireField(trimmed));
        }
        indexFields = std::move(resolved);
    }

    // A new structure keeps the order and the filter when their fields still exist.
    void adoptStructure()
    {
        try {
            resolveIndex(indexNames);
        } catch (const EDatabaseError &) {
            indexNames.clear();
            indexFields.clear();
        }
        try {
            filter.resolve(fields);
        } catch (const EDatabaseError &) {
            filterText.clear();
            filter = TDataSetFilter();
        }
    }

    void install(QList<TFieldDef> newFields, std::vector<TRow> newRows, bool newRowsInOrder)
    {
        fields = std::move(newFields);
        rows = std::move(newRows);
        firstFieldInOrder = newRowsInOrder;
        active = true;
        state = TDataSetState::Browse;
        buffer.clear();
        editRow = -1;
        adoptStructure();
        invalidateView();
        lastPending = false;
        curRow = -1;
        bof = true;
        eof = rows.empty();
    }

    void checkRequired() const
    {
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (fields.at(i).required && std::holds_alternative<std::monostate>(buffer[size_t(i)]))
                fail(QStringLiteral("O campo %1 precisa de um valor.").arg(quoted(fields.at(i).name)));
        }
    }

    void post()
    {
        checkRequired();
        lastPending = false; // the cursor goes to the posted row
        if (state == TDataSetState::Insert) {
            rows.push_back(std::move(buffer));
            const int row = int(rows.size()) - 1;
            firstFieldInOrder = firstFieldInOrder && lastRowKeepsOrder(rows);
            if (viewValid && !ordered() && !filtering()) {
                if (!identity)
                    view.push_back(row);
                curPos = viewSize() - 1;
                lookup = Lookup();
            } else {
                invalidateView();
            }
            curRow = row;
        } else {
            const bool keepsPlace = keepsPlaceInView(rows[size_t(editRow)], buffer);
            if (compareCells(rows[size_t(editRow)].front(), buffer.front()) != 0)
                firstFieldInOrder = false; // not worth finding out where it went
            rows[size_t(editRow)] = std::move(buffer);
            curRow = editRow;
            if (keepsPlace)
                lookup = Lookup();
            else
                invalidateView();
        }
        buffer.clear();
        editRow = -1;
        state = TDataSetState::Browse;
        bof = eof = false;
    }

    // An edit that changes neither the index keys nor the filter's verdict leaves the order as it
    // is; only other edits pay for sorting again.
    bool keepsPlaceInView(const TRow &before, const TRow &after) const
    {
        for (int f : indexFields) {
            if (compareCells(before[size_t(f)], after[size_t(f)]) != 0)
                return false;
        }
        return !filtering() || filter.accepts(after);
    }

    void checkBrowseMode()
    {
        checkActive();
        if (editing())
            post();
    }
};
