/*
 * Sets the dataset's order, its filter and the filter switch, and finds a row by the value of one
 * field. The setters check or resolve their input before storing it, then call invalidateView so
 * the visible row sequence is rebuilt later. locate calls ensureView and walks that sequence,
 * mapping each position through viewRow into the shared rows table, and moves the cursor to the
 * first match.
 */
#include "TClientDataSetImpl.h"

// The dataset's order, search and filter.

void TClientDataSet::setIndexFieldNames(const QString &names)
{
    // Names are resolved only while the dataset is active, and before they are stored, so if
    // resolving throws, the previous order stays in place.
    if (d->active) {
        d->checkBrowseMode();
        d->resolveIndex(names);
    }
    d->indexNames = names;
    d->invalidateView();
    d->lastPendingAtEnd = false; // a new order keeps the row, not the end
}

QString TClientDataSet::indexFieldNames() const
{
    return d->indexNames;
}

bool TClientDataSet::locate(const QString &fieldName, const QVariant &value, bool caseInsensitive)
{
    d->checkBrowseMode();
    const int field = d->requireField(fieldName);
    // The view must be current before positions are counted, because every loop below maps a view
    // position to a stored row through viewRow.
    d->ensureView();
    const TFieldType type = d->fields.at(field).type;

    // A null value matches only empty (monostate) cells, whatever the field's type.
    if (value.isNull()) {
        for (size_t pos = 0; pos < size_t(d->viewSize()); ++pos) {
            if (std::holds_alternative<std::monostate>(d->rows[size_t(d->viewRow(pos))][size_t(field)])) {
                d->moveTo(int(pos));
                d->bof = d->eof = false;
                return true;
            }
        }
        return false;
    }

    auto found = [this](int pos) {
        d->moveTo(pos);
        d->bof = d->eof = false;
        return true;
    };

    if (type == TFieldType::String) {
        const QString target = value.toString();
        auto &lookup = d->lookup;
        // The lookup cache serves one field and one case mode. Asking for another pair starts a
        // fresh, unbuilt cache with its use count at zero.
        if (lookup.field != field || lookup.caseInsensitive != caseInsensitive)
            lookup = Impl::Lookup{field, caseInsensitive, 0, false, {}};
        // The map is built on the second call for the same pair, so a single search pays only for
        // a scan. Inserting from the last position down lets an earlier position overwrite a later
        // one: texts b, a, b at positions 0, 1, 2 leave b mapped to 0.
        if (++lookup.uses >= 2 && !lookup.built) {
            lookup.firstPosition.reserve(qsizetype(d->viewSize()));
            // Backwards, so that the first position of a repeated text is the one kept.
            for (size_t pos = size_t(d->viewSize()); pos-- > 0;) {
                const auto *text = std::get_if<QString>(&d->rows[size_t(d->viewRow(pos))][size_t(field)]);
                if (text)
                    lookup.firstPosition.insert(caseInsensitive ? foldedKey(*text) : *text, int(pos));
            }
            lookup.built = true;
        }
        if (lookup.built) {
            const auto it = lookup.firstPosition.constFind(caseInsensitive ? foldedKey(target) : target);
            // A miss in the built map returns false without scanning, and the cursor stays where
            // it was.
            return it == lookup.firstPosition.cend() ? false : found(it.value());
        }
        const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
        for (size_t pos = 0; pos < size_t(d->viewSize()); ++pos) {
            const auto *text = std::get_if<QString>(&d->rows[size_t(d->viewRow(pos))][size_t(field)]);
            if (text && text->compare(target, cs) == 0)
                return found(int(pos));
        }
        return false;
    }

    if (type == TFieldType::Integer) {
        bool ok = false;
        // A value that does not convert to a whole number can match no cell, so the search ends
        // without moving.
        const qlonglong wanted = value.toLongLong(&ok);
        if (!ok)
            return false;
        for (size_t pos = 0; pos < size_t(d->viewSize()); ++pos) {
            const auto *number = std::get_if<qint32>(&d->rows[size_t(d->viewRow(pos))][size_t(field)]);
            if (number && *number == wanted)
                return found(int(pos));
        }
        return false;
    }

    // Any other field type is compared as raw bytes, so a graphic cell matches only an identical
    // byte array.
    const QByteArray wanted = value.toByteArray();
    for (size_t pos = 0; pos < size_t(d->viewSize()); ++pos) {
        const auto *bytes = std::get_if<QByteArray>(&d->rows[size_t(d->viewRow(pos))][size_t(field)]);
        if (bytes && *bytes == wanted)
            return found(int(pos));
    }
    return false;
}

void TClientDataSet::setFilter(const QString &expression)
{
    // The expression is parsed, and resolved if active, before anything changes, so a failure
    // leaves the old filter text and filter in place.
    TDataSetFilter parsed = TDataSetFilter::parse(expression);
    if (d->active) {
        d->checkBrowseMode();
        parsed.resolve(d->fields);
    }
    d->settleLast();
    d->filterText = expression;
    d->filter = std::move(parsed);
    d->invalidateView();
}

QString TClientDataSet::filter() const
{
    return d->filterText;
}

void TClientDataSet::setFiltered(bool filtered)
{
    if (d->active)
        d->checkBrowseMode();
    // Setting the same value returns early, after the browse-mode check, and leaves the view
    // untouched.
    if (d->filtered == filtered)
        return;
    d->settleLast();
    d->filtered = filtered;
    d->invalidateView();
}

bool TClientDataSet::filtered() const
{
    return d->filtered;
}
