/*
 * Implements the public dataset over its Impl: structure, cursor movement and editing. The cursor
 * always walks the lazily built view. Each movement first posts any pending edit, and each read of
 * position or bounds builds the view through ensureView first. Edits go to a buffer that post
 * copies into the rows. A deferred last() lets a load end at the end of an index without sorting
 * it.
 */
#include "TClientDataSetImpl.h"

EDatabaseError::EDatabaseError(const QString &message) : std::runtime_error(message.toStdString()) {}

// ---------------------------------------------------------------------------------------------
// TClientDataSet

TClientDataSet::TClientDataSet() : d(std::make_unique<Impl>()) {}

TClientDataSet::~TClientDataSet() = default;

void TClientDataSet::createDataSet(const QList<TFieldDef> &fieldDefs)
{
    // fail throws EDatabaseError, so nothing below runs for an empty definition list.
    if (fieldDefs.isEmpty())
        fail(QStringLiteral("Não é possível criar um conjunto de dados sem campos."));
    checkFieldDefs(fieldDefs);
    // No rows yet, so the rows are trivially in first-field order.
    d->install(fieldDefs, {}, true);
}

void TClientDataSet::close()
{
    d->active = false;
    d->fields.clear();
    d->rows.clear();
    // Releases the rows' memory, not only their contents.
    d->rows.shrink_to_fit();
    d->state = TDataSetState::Inactive;
    d->buffer.clear();
    d->editRow = -1;
    d->indexFields.clear();
    d->invalidateView();
    d->view.clear();
    d->identity = false;
    d->lastPending = false;
    d->curRow = d->curPos = -1;
    d->bof = d->eof = true;
}

bool TClientDataSet::active() const
{
    return d->active;
}

const QList<TFieldDef> &TClientDataSet::fieldDefs() const
{
    return d->fields;
}

int TClientDataSet::fieldCount() const
{
    return int(d->fields.size());
}

TField TClientDataSet::fields(int index)
{
    if (index < 0 || index >= d->fields.size())
        fail(QStringLiteral("Índice de campo fora dos limites: %1.").arg(index));
    return TField(this, index);
}

TField TClientDataSet::fieldByName(const QString &name)
{
    return TField(this, d->requireField(name));
}

int TClientDataSet::findFieldIndex(const QString &name) const
{
    return d->fieldIndex(name);
}

int TClientDataSet::recordCount() const
{
    if (!d->active)
        return 0;
    // Even through a const call, this may filter and sort the view.
    d->ensureView();
    return d->viewSize();
}

bool TClientDataSet::isEmpty() const
{
    return recordCount() == 0;
}

void TClientDataSet::first()
{
    d->checkBrowseMode();
    d->lastPending = false; // wherever the cursor was, it goes to the first row
    d->ensureView();
    d->bof = true;
    d->eof = d->viewSize() == 0;
    if (d->viewSize() != 0)
        d->moveTo(0);
}

void TClientDataSet::next()
{
    d->checkBrowseMode();
    // After a deferred last() with no re-sort, next stays past the end without sorting.
    if (d->lastPending && d->lastPendingAtEnd) {
        d->bof = d->rows.empty();
        d->eof = true; // past the last row, wherever it is
        return;
    }
    d->ensureView();
    if (d->viewSize() == 0) {
        d->bof = d->eof = true;
        return;
    }
    // At the last position the cursor stays on its row and only eof is set.
    if (d->curPos + 1 < d->viewSize()) {
        d->moveTo(d->curPos + 1);
        d->bof = false;
        d->eof = false;
    } else {
        d->eof = true;
    }
}

void TClientDataSet::prior()
{
    d->checkBrowseMode();
    d->ensureView();
    if (d->viewSize() == 0) {
        d->bof = d->eof = true;
        return;
    }
    if (d->curPos > 0) {
        d->moveTo(d->curPos - 1);
        d->bof = false;
        d->eof = false;
    } else {
        d->bof = true;
    }
}

void TClientDataSet::last()
{
    d->checkBrowseMode();
    // With no view built, no filter and an index set, the last row is found only when the cursor
    // is next read.
    if (d->canDeferLast()) {
        d->deferLast();
        return;
    }
    d->ensureView();
    d->eof = true;
    d->bof = d->viewSize() == 0;
    if (d->viewSize() != 0)
        d->moveTo(d->viewSize() - 1);
}

bool TClientDataSet::eof() const
{
    if (!d->active)
        return true;
    d->ensureView();
    return d->eof;
}

bool TClientDataSet::bof() const
{
    if (!d->active)
        return true;
    d->ensureView();
    return d->bof;
}

int TClientDataSet::recNo() const
{
    if (!d->active)
        return 0;
    // A row being inserted has no place in the order yet.
    if (d->state == TDataSetState::Insert)
        return 0;
    d->ensureView();
    // With no current row curPos is -1, so this gives 0.
    return d->curPos + 1;
}

std::span<const TCell> TClientDataSet::currentCells() const
{
    if (!d->active || d->fields.isEmpty())
        return {};
    const TCell *first = d->currentCell(0);
    return first ? std::span<const TCell>(first, std::size_t(d->fields.size())) : std::span<const TCell>();
}

std::span<const TCell> TClientDataSet::cellsAhead(int steps) const
{
    // Needs a view that is already built, so it never triggers a sort; negative steps give
    // nothing.
    if (!d->active || d->editing() || !d->viewValid || d->curPos < 0 || steps < 0)
        return {};
    const int position = d->curPos + steps;
    if (position >= d->viewSize())
        return {};
    const TRow &row = d->rows[size_t(d->viewRow(size_t(position)))];
    return std::span<const TCell>(row.data(), row.size());
}

void TClientDataSet::setRecNo(int recNo)
{
    d->checkBrowseMode();
    d->ensureView();
    // With 5 rows, 0 or 6 throws and the cursor stays where it was.
    if (recNo < 1 || recNo > d->viewSize())
        fail(QStringLiteral("Registro %1 fora dos limites (1 a %2).").arg(recNo).arg(d->viewSize()));
    d->moveTo(recNo - 1);
    d->bof = d->eof = false;
}

TDataSetState TClientDataSet::state() const
{
    return d->state;
}

void TClientDataSet::append()
{
    d->checkBrowseMode();
    // The new row starts with every field null.
    d->buffer.assign(size_t(d->fields.size()), TCell());
    d->editRow = -1;
    d->state = TDataSetState::Insert;
}

void TClientDataSet::edit()
{
    d->checkActive();
    // A second edit keeps the buffer as it is.
    if (d->editing())
        return;
    d->ensureView();
    // Editing with no current row, as on an empty dataset, starts an insert.
    if (d->curRow < 0) {
        append();
        return;
    }
    d->buffer = d->rows[size_t(d->curRow)];
    d->editRow = d->curRow;
    d->state = TDataSetState::Edit;
}

void TClientDataSet::post()
{
    d->checkActive();
    if (d->editing())
        d->post();
}

void TClientDataSet::cancel()
{
    if (!d->editing())
        return;
    d->buffer.clear();
    d->editRow = -1;
    d->state = TDataSetState::Browse;
}

void TClientDataSet::deleteRecord()
{
    d->checkActive();
    // Deleting an unposted insert only discards its buffer.
    if (d->state == TDataSetState::Insert) {
        cancel();
        return;
    }
    // An open edit is discarded, not posted, before the delete.
    cancel();
    d->ensureView();
    if (d->curRow < 0)
        fail(QStringLiteral("Não é possível executar esta operação em um conjunto de dados vazio."));

    const int row = d->curRow;
    const int pos = d->curPos;
    d->rows.erase(d->rows.begin() + row);
    // Without identity, the position is removed from the view and row numbers above the deleted
    // row shift down. View [2,0,3] minus row 0 at position 1 gives [2,3], then [1,2].
    if (!d->identity) {
        d->view.erase(d->view.begin() + pos);
        for (int &v : d->view) {
            if (v > row)
                --v;
        }
    }
    // Cached lookup positions refer to old rows.
    d->lookup = Impl::Lookup();
    if (d->viewSize() == 0) {
        d->curRow = d->curPos = -1;
        d->bof = d->eof = true;
    } else if (pos < d->viewSize()) {
        d->moveTo(pos);
        d->bof = d->eof = false;
    } else {
        // Deleting the last row leaves the cursor on the new last row, at the end.
        d->moveTo(d->viewSize() - 1);
        d->bof = false;
        d->eof = true;
    }
}

void TClientDataSet::emptyDataSet()
{
    d->checkActive();
    cancel();
    d->rows.clear();
    // No rows are trivially in first-field order.
    d->firstFieldInOrder = true;
    d->invalidateView();
    d->lastPending = false;
    d->curRow = -1;
    d->bof = d->eof = true;
}

void TClientDataSet::appendRecord(const QVariantList &values)
{
    // Fewer values than fields are allowed; the remaining fields stay null.
    if (values.size() > d->fields.size())
        fail(QStringLiteral("%1 valores para %2 campos.").arg(values.size()).arg(d->fields.size()));
    append();
    try {
        for (qsizetype i = 0; i < values.size(); ++i)
            fields(int(i)).setValue(values.at(i));
        d->post();
    } catch (...) {
        cancel();
        throw;
    }
}
