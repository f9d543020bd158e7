/*
 * Reads and writes one field of the current row of a client dataset, addressed by its index into
 * the dataset's private field list. Each accessor first passes through def(), which rejects an
 * index outside that list. Reads go through cell(), which yields a shared null cell when there is
 * no current row, and writes go through writableCell. Texts are checked against the field's size
 * in code points, integers are kept as qint32, and graphic fields hold bytes, to which setBitmap
 * adds a header that asBitmap strips.
 */
#include "TClientDataSetImpl.h"

// A field of the dataset: reading and writing the current row's cells.

const TFieldDef &TField::def() const
{
    const auto &fields = m_dataSet->d->fields;
    if (m_index < 0 || m_index >= fields.size())
        fail(QStringLiteral("Índice de campo fora dos limites: %1.").arg(m_index));
    return fields.at(m_index);
}

bool TField::isNull() const
{
    return std::holds_alternative<std::monostate>(cell());
}

// A null cell gives an invalid QVariant; otherwise the QVariant holds the cell's own QString,
// qint32 or QByteArray.
QVariant TField::value() const
{
    return std::visit(
        [](const auto &held) -> QVariant {
            if constexpr (std::is_same_v<std::decay_t<decltype(held)>, std::monostate>)
                return {};
            else
                return held;
        },
        cell());
}

QString TField::asString() const
{
    const TCell &held = cell();
    if (const auto *text = std::get_if<QString>(&held))
        return *text;
    if (const auto *number = std::get_if<qint32>(&held))
        return QString::number(*number);
    // Graphic bytes come back as Latin-1, one character per byte.
    if (const auto *bytes = std::get_if<QByteArray>(&held))
        return QString::fromLatin1(*bytes);
    return {};
}

// With no current row or a null cell the result is 0. Text is trimmed first, so " 12 " gives 12,
// while "12a" throws.
int TField::asInteger() const
{
    const TFieldDef &field = def();
    const TCell &held = cell();
    if (const auto *number = std::get_if<qint32>(&held))
        return *number;
    if (const auto *text = std::get_if<QString>(&held)) {
        bool ok = false;
        const int value = text->trimmed().toInt(&ok);
        if (!ok)
            fail(QStringLiteral("%1 não é um valor inteiro válido (campo %2).")
                     .arg(quoted(*text), quoted(field.name)));
        return value;
    }
    if (std::holds_alternative<QByteArray>(held))
        fail(QStringLiteral("O campo %1 é gráfico e não tem valor inteiro.").arg(quoted(field.name)));
    return 0;
}

QByteArray TField::asBytes() const
{
    const TFieldDef &field = def();
    if (field.type != TFieldType::Graphic)
        fail(QStringLiteral("O campo %1 não é gráfico.").arg(quoted(field.name)));
    const auto *bytes = std::get_if<QByteArray>(&cell());
    return bytes ? *bytes : QByteArray();
}

// The current row's cell; a null cell where the dataset has no current row.
const TCell &TField::cell() const
{
    // def() runs only for its index check, so a bad index throws before currentCell is asked.
    static const TCell null;
    def();
    const TCell *current = m_dataSet->d->currentCell(m_index);
    return current ? *current : null;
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
        // Wider and floating types are taken only as whole numbers within 32 bits: 7.0 stores 7,
        // while 7.5 or 3000000000 throws.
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
        // A UTF-16 length is never below the code-point count, so counting runs only when the
        // length exceeds the size. With size 20, 21 units holding one surrogate pair are 20
        // characters and fit.
        if (value.size() > field.size && characterCount(value) > field.size)
            fail(QStringLiteral("Texto de %1 caracteres para o campo %2, cujo máximo é %3.")
                     .arg(characterCount(value))
                     .arg(quoted(field.name))
                     .arg(field.size));
        cell = value;
        return;
    case TFieldType::Integer: {
        const QString trimmed = value.trimmed();
        // Blank text clears an Integer field instead of failing.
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
        // Goes through setString, so the size limit applies: 100 does not fit a field of size 2.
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
    // A null QByteArray clears the cell, while an empty non-null one is stored as a value.
    if (value.isNull())
        cell = std::monostate();
    else
        cell = value;
}

void TField::setBitmap(const QByteArray &bitmap)
{
    // An empty bitmap clears the cell after the same graphic check that setBytes makes.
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
