#include "TClientDataSet.h"

#include "TDataPacket.h"
#include "TDataSetFilter.h"

#include <QHash>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

EDatabaseError::EDatabaseError(const QString &message) : std::runtime_error(message.toStdString()) {}

namespace {

constexpr quint16 GraphicHeaderCount = 1;
constexpr quint16 GraphicHeaderType = 0x0100;
constexpr int GraphicHeaderSize = 8;

[[noreturn]] void fail(const QString &message)
{
    throw EDatabaseError(message);
}

int compareCells(const TCell &a, const TCell &b)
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

// The key under which a text is found when letter case is ignored: the same simple case
// folding, code point by code point, that QString::compare uses with Qt::CaseInsensitive.
QString foldedKey(const QString &text)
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

QString quoted(const QString &name)
{
    return u'\'' + name + u'\'';
}

} // namespace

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
        if (ordered() && !viewInOrder()) {
            materialize();
            sortView();
        }
        viewValid = true;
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

    void install(QList<TFieldDef> newFields, std::vector<TRow> newRows)
    {
        fields = std::move(newFields);
        rows = std::move(newRows);
        active = true;
        state = TDataSetState::Browse;
        buffer.clear();
        editRow = -1;
        adoptStructure();
        invalidateView();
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
        if (state == TDataSetState::Insert) {
            rows.push_back(std::move(buffer));
            const int row = int(rows.size()) - 1;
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

// ---------------------------------------------------------------------------------------------
// TField

const TFieldDef &TField::def() const
{
    const auto &fields = m_dataSet->d->fields;
    if (m_index < 0 || m_index >= fields.size())
        fail(QStringLiteral("Índice de campo fora dos limites: %1.").arg(m_index));
    return fields.at(m_index);
}

bool TField::isNull() const
{
    def();
    const TCell *cell = m_dataSet->d->currentCell(m_index);
    return !cell || std::holds_alternative<std::monostate>(*cell);
}

QVariant TField::value() const
{
    def();
    const TCell *cell = m_dataSet->d->currentCell(m_index);
    if (!cell)
        return {};
    if (const auto *text = std::get_if<QString>(cell))
        return *text;
    if (const auto *number = std::get_if<qint32>(cell))
        return *number;
    if (const auto *bytes = std::get_if<QByteArray>(cell))
        return *bytes;
    return {};
}

QString TField::asString() const
{
    def();
    const TCell *cell = m_dataSet->d->currentCell(m_index);
    if (!cell)
        return {};
    if (const auto *text = std::get_if<QString>(cell))
        return *text;
    if (const auto *number = std::get_if<qint32>(cell))
        return QString::number(*number);
    if (const auto *bytes = std::get_if<QByteArray>(cell))
        return QString::fromLatin1(*bytes);
    return {};
}

int TField::asInteger() const
{
    const TFieldDef &field = def();
    const TCell *cell = m_dataSet->d->currentCell(m_index);
    if (!cell)
        return 0;
    if (const auto *number = std::get_if<qint32>(cell))
        return *number;
    if (const auto *text = std::get_if<QString>(cell)) {
        bool ok = false;
        const int value = text->trimmed().toInt(&ok);
        if (!ok)
            fail(QStringLiteral("%1 não é um valor inteiro válido (campo %2).")
                     .arg(quoted(*text), quoted(field.name)));
        return value;
    }
    if (std::holds_alternative<QByteArray>(*cell))
        fail(QStringLiteral("O campo %1 é gráfico e não tem valor inteiro.").arg(quoted(field.name)));
    return 0;
}

QByteArray TField::asBytes() const
{
    const TFieldDef &field = def();
    if (field.type != TFieldType::Graphic)
        fail(QStringLiteral("O campo %1 não é gráfico.").arg(quoted(field.name)));
    const TCell *cell = m_dataSet->d->currentCell(m_index);
    if (!cell)
        return {};
    if (const auto *bytes = std::get_if<QByteArray>(cell))
        return *bytes;
    return {};
}

const TCell &TField::cell() const
{
    static const TCell null;
    def();
    const TCell *cell = m_dataSet->d->currentCell(m_index);
    return cell ? *cell : null;
}

QByteArray TField::asBitmap() const
{
    return stripGraphicHeader(asBytes());
}

void TField::setValue(const QVariant &value)
{
    const TFieldDef &field = def();
    if (value.isNull()) {
        clear();
        return;
    }
    switch (value.typeId()) {
    case QMetaType::QString:
        setString(value.toString());
        return;
    case QMetaType::QByteArray:
        setBytes(value.toByteArray());
        return;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
        setInteger(value.toInt());
        return;
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        if (number != std::floor(number) || number < std::numeric_limits<qint32>::min() ||
            number > std::numeric_limits<qint32>::max())
            fail(QStringLiteral("%1 não é um valor inteiro de 32 bits (campo %2).")
                     .arg(value.toString(), quoted(field.name)));
        setInteger(int(number));
        return;
    }
    default:
        break;
    }
    if (value.canConvert<QString>()) {
        setString(value.toString());
        return;
    }
    fail(QStringLiteral("Valor de tipo %1 não aceito pelo campo %2.")
             .arg(QString::fromLatin1(value.typeName()), quoted(field.name)));
}

void TField::setString(const QString &value)
{
    const TFieldDef &field = def();
    TCell &cell = m_dataSet->d->writableCell(m_index);
    switch (field.type) {
    case TFieldType::String:
        if (value.size() > field.size && characterCount(value) > field.size)
            fail(QStringLiteral("Texto de %1 caracteres para o campo %2, cujo máximo é %3.")
                     .arg(characterCount(value))
                     .arg(quoted(field.name))
                     .arg(field.size));
        cell = value;
        return;
    case TFieldType::Integer: {
        const QString trimmed = value.trimmed();
        if (trimmed.isEmpty()) {
            cell = std::monostate();
            return;
        }
        bool ok = false;
        const int number = trimmed.toInt(&ok);
        if (!ok)
            fail(QStringLiteral("%1 não é um valor inteiro válido (campo %2).")
                     .arg(quoted(value), quoted(field.name)));
        cell = qint32(number);
        return;
    }
    case TFieldType::Graphic:
        fail(QStringLiteral("O campo gráfico %1 não aceita texto.").arg(quoted(field.name)));
    }
}

void TField::setInteger(int value)
{
    const TFieldDef &field = def();
    switch (field.type) {
    case TFieldType::String:
        setString(QString::number(value));
        return;
    case TFieldType::Integer:
        m_dataSet->d->writableCell(m_index) = qint32(value);
        return;
    case TFieldType::Graphic:
        fail(QStringLiteral("O campo gráfico %1 não aceita número.").arg(quoted(field.name)));
    }
}

void TField::setBytes(const QByteArray &value)
{
    const TFieldDef &field = def();
    if (field.type != TFieldType::Graphic)
        fail(QStringLiteral("O campo %1 não é gráfico.").arg(quoted(field.name)));
    TCell &cell = m_dataSet->d->writableCell(m_index);
    if (value.isNull())
        cell = std::monostate();
    else
        cell = value;
}

void TField::setBitmap(const QByteArray &bitmap)
{
    if (bitmap.isEmpty()) {
        def();
        if (dataType() != TFieldType::Graphic)
            fail(QStringLiteral("O campo %1 não é gráfico.").arg(quoted(fieldName())));
        clear();
        return;
    }
    setBytes(addGraphicHeader(bitmap));
}

void TField::clear()
{
    def();
    m_dataSet->d->writableCell(m_index) = std::monostate();
}

// ---------------------------------------------------------------------------------------------
// TClientDataSet

TClientDataSet::TClientDataSet() : d(std::make_unique<Impl>()) {}

TClientDataSet::~TClientDataSet() = default;

void TClientDataSet::createDataSet(const QList<TFieldDef> &fieldDefs)
{
    if (fieldDefs.isEmpty())
        fail(QStringLiteral("Não é possível criar um conjunto de dados sem campos."));
    checkFieldDefs(fieldDefs);
    d->install(fieldDefs, {});
}

void TClientDataSet::close()
{
    d->active = false;
    d->fields.clear();
    d->rows.clear();
    d->rows.shrink_to_fit();
    d->state = TDataSetState::Inactive;
    d->buffer.clear();
    d->editRow = -1;
    d->indexFields.clear();
    d->invalidateView();
    d->view.clear();
    d->identity = false;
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
    d->ensureView();
    d->bof = true;
    d->eof = d->viewSize() == 0;
    if (d->viewSize() != 0)
        d->moveTo(0);
}

void TClientDataSet::next()
{
    d->checkBrowseMode();
    d->ensureView();
    if (d->viewSize() == 0) {
        d->bof = d->eof = true;
        return;
    }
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
    if (d->state == TDataSetState::Insert)
        return 0;
    d->ensureView();
    return d->curPos + 1;
}

void TClientDataSet::setRecNo(int recNo)
{
    d->checkBrowseMode();
    d->ensureView();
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
    d->buffer.assign(size_t(d->fields.size()), TCell());
    d->editRow = -1;
    d->state = TDataSetState::Insert;
}

void TClientDataSet::edit()
{
    d->checkActive();
    if (d->editing())
        return;
    d->ensureView();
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
    if (d->state == TDataSetState::Insert) {
        cancel();
        return;
    }
    cancel();
    d->ensureView();
    if (d->curRow < 0)
        fail(QStringLiteral("Não é possível executar esta operação em um conjunto de dados vazio."));

    const int row = d->curRow;
    const int pos = d->curPos;
    d->rows.erase(d->rows.begin() + row);
    if (!d->identity) {
        d->view.erase(d->view.begin() + pos);
        for (int &v : d->view) {
            if (v > row)
                --v;
        }
    }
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
    d->invalidateView();
    d->curRow = -1;
    d->bof = d->eof = true;
}

void TClientDataSet::appendRecord(const QVariantList &values)
{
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

void TClientDataSet::setIndexFieldNames(const QString &names)
{
    if (d->active) {
        d->checkBrowseMode();
        d->resolveIndex(names);
    }
    d->indexNames = names;
    d->invalidateView();
}

QString TClientDataSet::indexFieldNames() const
{
    return d->indexNames;
}

bool TClientDataSet::locate(const QString &fieldName, const QVariant &value, bool caseInsensitive)
{
    d->checkBrowseMode();
    const int field = d->requireField(fieldName);
    d->ensureView();
    const TFieldType type = d->fields.at(field).type;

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
        if (lookup.field != field || lookup.caseInsensitive != caseInsensitive)
            lookup = Impl::Lookup{field, caseInsensitive, 0, false, {}};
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
    TDataSetFilter parsed = TDataSetFilter::parse(expression);
    if (d->active) {
        d->checkBrowseMode();
        parsed.resolve(d->fields);
    }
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
    if (d->filtered == filtered)
        return;
    d->filtered = filtered;
    d->invalidateView();
}

bool TClientDataSet::filtered() const
{
    return d->filtered;
}

void TClientDataSet::setLogChanges(bool logChanges)
{
    d->logChanges = logChanges;
}

bool TClientDataSet::logChanges() const
{
    return d->logChanges;
}

QJsonObject TClientDataSet::data() const
{
    d->checkActive();
    return encodeDataPacket(d->fields, d->rows);
}

QByteArray TClientDataSet::dataBytes() const
{
    d->checkActive();
    return encodeDataPacketBytes(d->fields, d->rows);
}

void TClientDataSet::setData(const QJsonObject &packet)
{
    TPacketTable table = decodeDataPacket(packet);
    d->install(std::move(table.fields), std::move(table.rows));
}

void TClientDataSet::setData(const QByteArray &packetJson)
{
    TPacketTable table = decodeDataPacket(packetJson);
    d->install(std::move(table.fields), std::move(table.rows));
}

void TClientDataSet::copyFrom(const TClientDataSet &other)
{
    if (&other == this)
        return;
    other.d->checkActive();
    d->install(other.d->fields, other.d->rows);
}

// ---------------------------------------------------------------------------------------------

QByteArray addGraphicHeader(const QByteArray &bitmap)
{
    QByteArray stored(GraphicHeaderSize + bitmap.size(), Qt::Uninitialized);
    char *p = stored.data();
    qToLittleEndian<quint16>(GraphicHeaderCount, p);
    qToLittleEndian<quint16>(GraphicHeaderType, p + 2);
    qToLittleEndian<quint32>(quint32(bitmap.size()), p + 4);
    std::copy(bitmap.cbegin(), bitmap.cend(), p + GraphicHeaderSize);
    return stored;
}

QByteArray stripGraphicHeader(const QByteArray &stored)
{
    if (stored.size() < GraphicHeaderSize)
        return stored;
    const char *p = stored.constData();
    const bool matches = qFromLittleEndian<quint16>(p) == GraphicHeaderCount &&
                         qFromLittleEndian<quint16>(p + 2) == GraphicHeaderType &&
                         qFromLittleEndian<quint32>(p + 4) == quint32(stored.size() - GraphicHeaderSize);
    return matches ? stored.mid(GraphicHeaderSize) : stored;
}
