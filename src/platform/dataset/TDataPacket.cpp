/*
 * Converts a dataset's field definitions and rows to and from a JSON data packet that holds a
 * "fields" list and a "rows" list of value lists. Encoding goes either through QJsonObject or
 * straight to bytes through TJsonWriter, which writes UTF-8 JSON into one growing buffer. Decoding
 * validates each field definition, then each row cell by cell against its field's type, size and
 * nullability. It throws EDatabaseError through refusePacket at the first problem, naming the
 * field or the one-based row and column. As rows are appended, noteRowOrder maintains the packet's
 * first-field order flag.
 */
#include "TDataPacket.h"

#include "TClientDataSetImpl.h"
#include "TPacketDecoding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QSet>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// These keys are read by the decoder and written by encodeDataPacket. encodeDataPacketBytes spells
// the same keys out in its own literals, so renaming a key means changing it there too.
const QString KeyFields = QStringLiteral("fields");
const QString KeyRows = QStringLiteral("rows");
const QString KeyName = QStringLiteral("name");
const QString KeyType = QStringLiteral("type");
const QString KeySize = QStringLiteral("size");
const QString KeyNullable = QStringLiteral("nullable");

QString describe(const QJsonValue &value)
{
    // An absent key is reported as "nada", kept apart from an explicit JSON null.
    return value.isUndefined() ? QStringLiteral("nada") : describe(toScalar(value).kind);
}

bool parseFieldType(const QString &text, TFieldType &type)
{
    // Only these three lowercase names are accepted. On failure, type is left unchanged and false
    // is returned.
    if (text == QLatin1String("string"))
        type = TFieldType::String;
    else if (text == QLatin1String("integer"))
        type = TFieldType::Integer;
    else if (text == QLatin1String("graphic"))
        type = TFieldType::Graphic;
    else
        return false;
    return true;
}

TFieldDef decodeFieldDef(const QJsonValue &value, qsizetype position)
{
    // Positions in messages are one-based, so the first entry reads "campo 1".
    const QString where = QStringLiteral("campo %1").arg(position + 1);
    if (!value.isObject())
        refusePacket(where + QStringLiteral(": esperado um objeto, recebido ") + describe(value));
    const QJsonObject object = value.toObject();

    TFieldDef def;
    const QJsonValue name = object.value(KeyName);
    // The name must be a non-empty JSON string. A number or an absent key is refused.
    if (!name.isString() || name.toString().isEmpty())
        refusePacket(where + QStringLiteral(": nome ausente ou vazio"));
    def.name = name.toString();

    const QJsonValue type = object.value(KeyType);
    if (!type.isString() || !parseFieldType(type.toString(), def.type))
        refusePacket(QStringLiteral("campo %1: tipo desconhecido %2")
                         .arg(def.name, type.isString() ? u'"' + type.toString() + u'"' : describe(type)));

    if (def.type == TFieldType::String) {
        const QJsonValue size = object.value(KeySize);
        // A missing or non-number size yields -1 and is refused. The size must be a whole number
        // from 1 to the largest qint32: 10 passes, while 10.5, 0 and 3e9 are refused.
        const double number = size.toDouble(-1);
        if (!size.isDouble() || number < 1 || number > std::numeric_limits<qint32>::max() ||
            number != std::floor(number))
            refusePacket(
                QStringLiteral("campo %1: o tamanho de um texto deve ser um inteiro positivo").arg(def.name));
        def.size = int(number);
    }

    const QJsonValue nullable = object.value(KeyNullable);
    // "nullable" may be absent. A field is required only when the key is explicitly false, so a
    // missing key means the field accepts nulls.
    if (!nullable.isUndefined() && !nullable.isBool())
        refusePacket(QStringLiteral("campo %1: \"nullable\" deve ser true ou false").arg(def.name));
    def.required = nullable.isBool() && !nullable.toBool();
    return def;
}

[[noreturn]] void refuseCell(qsizetype row, const TFieldDef &field, const QString &detail)
{
    refusePacket(QStringLiteral("linha %1, coluna %2: %3").arg(row + 1).arg(field.name, detail));
}

// Only whole, in-range numbers go into an integer column: a fraction or an overflow would
// otherwise be stored as some other number without anybody noticing.
qint32 decodeInteger(const TJsonScalar &value, qsizetype row, const TFieldDef &field)
{
    if (value.kind != TJsonScalar::Number)
        refuseCell(row, field,
                   QStringLiteral("esperado um número inteiro, recebido ") + describe(value.kind));
    const double number = value.number;
    // A fraction fails the floor test. Infinity equals its own floor, which is why isfinite is
    // checked too, and NaN fails both tests.
    if (number != std::floor(number) || !std::isfinite(number))
        refuseCell(row, field, QStringLiteral("o número %1 não é inteiro").arg(number));
    // For example, 2147483648 is refused, while -2147483648 fits.
    if (number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<qint32>::max())
        refuseCell(row, field, QStringLiteral("o número %1 não cabe em 32 bits").arg(number, 0, 'f', 0));
    return qint32(number);
}

QString decodeString(TJsonScalar &value, qsizetype row, const TFieldDef &field)
{
    if (value.kind != TJsonScalar::String)
        refuseCell(row, field, QStringLiteral("esperado um texto, recebido ") + describe(value.kind));
    // The UTF-16 length is never below the character count, so counting runs only when the length
    // exceeds the limit. With size 5, a text of six units holding one surrogate pair counts five
    // characters and is accepted.
    if (value.text.size() > field.size) {
        const qsizetype count = characterCount(value.text);
        if (count > field.size)
            refuseCell(row, field,
                       QStringLiteral("texto de %1 caracteres; o máximo é %2").arg(count).arg(field.size));
    }
    // The text is moved out of the scalar, which decodeRowCells does not read again for this row.
    return std::move(value.text);
}

QByteArray decodeGraphic(const TJsonScalar &value, qsizetype row, const TFieldDef &field)
{
    if (value.kind != TJsonScalar::String)
        refuseCell(row, field,
                   QStringLiteral("esperado um texto em base64, recebido ") + describe(value.kind));
    const QByteArray encoded = value.text.toLatin1();
    auto result = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    // Decoding aborts on bad characters, and the length must also be a multiple of four. Unpadded
    // "QQ" is therefore refused, while "QQ==" is accepted.
    if (!result || encoded.size() % 4 != 0)
        refuseCell(row, field, QStringLiteral("base64 inválido"));
    return std::move(result.decoded);
}

// Graphic bytes become base64 text and an empty cell becomes JSON null, the same forms that
// decodeGraphic and decodeRowCells read back.
QJsonValue encodeCell(const TCell &cell)
{
    if (const auto *text = std::get_if<QString>(&cell))
        return *text;
    if (const auto *number = std::get_if<qint32>(&cell))
        return *number;
    if (const auto *bytes = std::get_if<QByteArray>(&cell))
        return QString::fromLatin1(bytes->toBase64());
    return QJsonValue::Null;
}

// A growing byte buffer written through a raw pointer: QByteArray::append per character costs
// several times more than the writing itself.
class TJsonWriter
{
public:
    // The expected size is only a starting capacity of at least 256 bytes, and reserve grows it as
    // needed. m_out's size is the capacity, while m_used counts the bytes actually written.
    explicit TJsonWriter(qsizetype expected) { m_out.resize(std::max<qsizetype>(expected, 256)); }

    void raw(const char *text, qsizetype length)
    {
        char *p = reserve(length);
        std::memcpy(p, text, size_t(length));
        m_used += length;
    }
    void raw(QLatin1String text) { raw(text.data(), text.size()); }
    void put(char c) { *reserve(1) = c, ++m_used; }

    // Digits are written right to left into a 24-byte buffer, enough for the 19 digits and the
    // sign of any qint64. The magnitude is negated in unsigned arithmetic so the smallest qint64
    // does not overflow. For example, -305 gives 5, 0, 3, then '-'.
    void integer(qint64 value)
    {
        char digits[24];
        char *end = digits + sizeof digits;
        char *p = end;
        const bool negative = value < 0;
        quint64 magnitude = negative ? quint64(0) - quint64(value) : quint64(value);
        do {
            *--p = char('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (negative)
            *--p = '-';
        raw(p, end - p);
    }

    void string(QStringView text)
    {
        // Worst case: every UTF-16 unit written as \uXXXX (6 bytes), plus the quotes.
        char *p = reserve(text.size() * 6 + 2);
        char *const start = p;
        *p++ = '"';
        const char16_t *s = text.utf16();
        const char16_t *const end = s + text.size();
        // Each unit becomes one to three UTF-8 bytes depending on its range, and a high surrogate
        // followed by a low one is joined into a single four-byte sequence. For example, U+00E9
        // becomes C3 A9.
        while (s < end) {
            const char16_t c = *s++;
            // ASCII is copied as is, except for control characters, the quote and the backslash,
            // which go through escape.
            if (c < 0x80) {
                if (c >= 0x20 && c != '"' && c != '\\') {
                    *p++ = char(c);
                    continue;
                }
                p = escape(p, c);
            } else if (c < 0x800) {
                *p++ = char(0xC0 | (c >> 6));
                *p++ = char(0x80 | (c & 0x3F));
            } else if (QChar::isHighSurrogate(c) && s < end && QChar::isLowSurrogate(*s)) {
                // The pair consumes the next unit too, so the loop skips past it.
                const char32_t u = QChar::surrogateToUcs4(c, *s++);
                *p++ = char(0xF0 | (u >> 18));
                *p++ = char(0x80 | ((u >> 12) & 0x3F));
                *p++ = char(0x80 | ((u >> 6) & 0x3F));
                *p++ = char(0x80 | (u & 0x3F));
            } else {
                // A lone surrogate has no UTF-8 form; write it escaped so the text survives.
                const char16_t unit = c;
                // Lone surrogates land here: a high surrogate with no low one after it, or a stray
                // low one.
                if (QChar::isSurrogate(unit)) {
                    p = escapeUnit(p, unit);
                    continue;
                }
                *p++ = char(0xE0 | (c >> 12));
                *p++ = char(0x80 | ((c >> 6) & 0x3F));
                *p++ = char(0x80 | (c & 0x3F));
            }
        }
        *p++ = '"';
        // Only the bytes written count as used. The rest of the reservation stays free for the
        // next write.
        m_used += p - start;
    }

    QByteArray take()
    {
        // Cutting the buffer to m_used drops the spare capacity before the buffer is handed over
        // by move.
        m_out.truncate(m_used);
        return std::move(m_out);
    }

private:
    char *reserve(qsizetype n)
    {
        // Growth at least doubles the buffer, so a long run of small writes costs amortised
        // constant time. The returned pointer is valid only until the next reserve.
        if (m_used + n > m_out.size())
            m_out.resize(std::max(m_out.size() * 2, m_used + n));
        return m_out.data() + m_used;
    }

    static char *escapeUnit(char *p, char16_t c)
    {
        static const char hex[] = "0123456789abcdef";
        *p++ = '\\';
        *p++ = 'u';
        *p++ = hex[(c >> 12) & 0xF];
        *p++ = hex[(c >> 8) & 0xF];
        *p++ = hex[(c >> 4) & 0xF];
        *p++ = hex[c & 0xF];
        return p;
    }

    static char *escape(char *p, char16_t c)
    {
        char short_ = 0;
        // Characters with a two-character JSON escape use it, and every other control character
        // goes through escapeUnit.
        switch (c) {
        case '"':
            short_ = '"';
            break;
        case '\\':
            short_ = '\\';
            break;
        case '\n':
            short_ = 'n';
            break;
        case '\r':
            short_ = 'r';
            break;
        case '\t':
            short_ = 't';
            break;
        case '\b':
            short_ = 'b';
            break;
        case '\f':
            short_ = 'f';
            break;
        default:
            return escapeUnit(p, c);
        }
        *p++ = '\\';
        *p++ = short_;
        return p;
    }

    QByteArray m_out;
    qsizetype m_used = 0;
};

} // namespace

TJsonScalar toScalar(const QJsonValue &value)
{
    // Null and Undefined leave the scalar as constructed, and arrays and objects keep only their
    // kind. Callers need just enough of them to refuse them by name.
    TJsonScalar scalar;
    switch (value.type()) {
    case QJsonValue::Bool:
        scalar.kind = TJsonScalar::Bool;
        break;
    case QJsonValue::Double:
        scalar.kind = TJsonScalar::Number;
        scalar.number = value.toDouble();
        break;
    case QJsonValue::String:
        scalar.kind = TJsonScalar::String;
        scalar.text = value.toString();
        break;
    case QJsonValue::Array:
        scalar.kind = TJsonScalar::Array;
        break;
    case QJsonValue::Object:
        scalar.kind = TJsonScalar::Object;
        break;
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return scalar;
}

QString fieldTypeName(TFieldType type)
{
    switch (type) {
    case TFieldType::String:
        return QStringLiteral("string");
    case TFieldType::Integer:
        return QStringLiteral("integer");
    case TFieldType::Graphic:
        return QStringLiteral("graphic");
    }
    return {};
}

qsizetype characterCount(QStringView text)
{
    // Starts from the UTF-16 length and subtracts one for each high-low surrogate pair, stepping
    // past its low half. For example, "a" plus one emoji is 3 units but 2 characters.
    qsizetype count = text.size();
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i].isHighSurrogate() && text[i + 1].isLowSurrogate()) {
            --count;
            ++i;
        }
    }
    return count;
}

void checkFieldDefs(const QList<TFieldDef> &fields)
{
    QSet<QString> names;
    names.reserve(fields.size());
    for (const TFieldDef &def : fields) {
        // Unlike the packet decoders, these checks throw plain EDatabaseError messages without the
        // packet prefix.
        if (def.name.isEmpty())
            throw EDatabaseError(QStringLiteral("Campo sem nome na definição do conjunto de dados."));
        if (def.type == TFieldType::String && def.size < 1)
            throw EDatabaseError(QStringLiteral("O campo %1 é um texto sem tamanho.").arg(def.name));
        // Names are compared in upper case, so "Id" and "ID" count as the same field.
        const QString key = def.name.toUpper();
        if (names.contains(key))
            throw EDatabaseError(
                QStringLiteral("Campo %1 repetido na definição do conjunto de dados.").arg(def.name));
        names.insert(key);
    }
}

bool isDataPacket(const QJsonObject &object)
{
    // Only the presence of both lists is checked here; their contents are validated by
    // decodeDataPacket.
    return object.value(KeyFields).isArray() && object.value(KeyRows).isArray();
}

QJsonObject encodeDataPacket(const QList<TFieldDef> &fields, const std::vector<TRow> &rows)
{
    QJsonArray fieldArray;
    for (const TFieldDef &def : fields) {
        // size is written only for strings, and nullable is always written as the negation of
        // required, matching what decodeFieldDef reads.
        QJsonObject object{{KeyName, def.name}, {KeyType, fieldTypeName(def.type)}};
        if (def.type == TFieldType::String)
            object.insert(KeySize, def.size);
        object.insert(KeyNullable, !def.required);
        fieldArray.append(object);
    }

    QJsonArray rowArray;
    for (const TRow &row : rows) {
        QJsonArray cells;
        for (const TCell &cell : row)
            cells.append(encodeCell(cell));
        rowArray.append(cells);
    }
    return QJsonObject{{KeyFields, fieldArray}, {KeyRows, rowArray}};
}

QByteArray encodeDataPacketBytes(const QList<TFieldDef> &fields, const std::vector<TRow> &rows)
{
    // The starting capacity is an estimate of 12 bytes per cell plus 64 per field, so 100 rows of
    // 3 fields start at 3792 bytes.
    TJsonWriter out(qsizetype(rows.size()) * fields.size() * 12 + 64 * fields.size());
    out.raw(QLatin1String("{\"fields\":["));
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const TFieldDef &def = fields.at(i);
        if (i > 0)
            out.put(',');
        out.raw(QLatin1String("{\"name\":"));
        out.string(def.name);
        out.raw(QLatin1String(",\"type\":\""));
        // Any type other than string or integer is written as "graphic".
        out.raw(QLatin1String(def.type == TFieldType::String    ? "string"
                              : def.type == TFieldType::Integer ? "integer"
                                                                : "graphic"));
        out.put('"');
        if (def.type == TFieldType::String) {
            out.raw(QLatin1String(",\"size\":"));
            out.integer(def.size);
        }
        out.raw(def.required ? QLatin1String(",\"nullable\":false}") : QLatin1String(",\"nullable\":true}"));
    }
    out.raw(QLatin1String("],\"rows\":["));
    bool firstRow = true;
    for (const TRow &row : rows) {
        if (!firstRow)
            out.put(',');
        firstRow = false;
        out.put('[');
        for (size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                out.put(',');
            const TCell &cell = row[c];
            if (const auto *text = std::get_if<QString>(&cell)) {
                out.string(*text);
            } else if (const auto *number = std::get_if<qint32>(&cell)) {
                out.integer(*number);
            } else if (const auto *bytes = std::get_if<QByteArray>(&cell)) {
                // Base64 uses only ASCII letters, digits, '+', '/' and '=', so it is written raw
                // with no escaping.
                const QByteArray encoded = bytes->toBase64();
                out.put('"');
                out.raw(encoded.constData(), encoded.size());
                out.put('"');
            } else {
                out.raw(QLatin1String("null"));
            }
        }
        out.put(']');
    }
    out.raw(QLatin1String("]}"));
    return out.take();
}

[[noreturn]] void refusePacket(const QString &detail)
{
    throw EDatabaseError(QStringLiteral("Pacote de dados inválido: ") + detail);
}

QString describe(TJsonScalar::Kind kind)
{
    switch (kind) {
    case TJsonScalar::Null:
        return QStringLiteral("nulo");
    case TJsonScalar::Bool:
        return QStringLiteral("um valor lógico");
    case TJsonScalar::Number:
        return QStringLiteral("um número");
    case TJsonScalar::String:
        return QStringLiteral("um texto");
    case TJsonScalar::Array:
        return QStringLiteral("uma lista");
    case TJsonScalar::Object:
        return QStringLiteral("um objeto");
    }
    return {};
}

QList<TFieldDef> decodeFieldDefs(const QJsonArray &fieldArray)
{
    // A packet with no fields is refused, even if it has no rows.
    if (fieldArray.isEmpty())
        refusePacket(QStringLiteral("a lista \"fields\" está vazia"));
    QList<TFieldDef> fields;
    fields.reserve(fieldArray.size());
    QSet<QString> names;
    for (qsizetype i = 0; i < fieldArray.size(); ++i) {
        TFieldDef def = decodeFieldDef(fieldArray.at(i), i);
        // This is the same case-blind duplicate rule as in checkFieldDefs, but reported as a
        // packet error.
        const QString key = def.name.toUpper();
        if (names.contains(key))
            refusePacket(QStringLiteral("campo %1 repetido").arg(def.name));
        names.insert(key);
        fields.append(std::move(def));
    }
    return fields;
}

void decodeRowCells(std::vector<TJsonScalar> &cells, qsizetype row, const QList<TFieldDef> &fields, TRow &out)
{
    // Each row must hold exactly one value per field, in field order.
    if (qsizetype(cells.size()) != fields.size())
        refusePacket(QStringLiteral("linha %1: %2 valores para %3 campos")
                         .arg(row + 1)
                         .arg(cells.size())
                         .arg(fields.size()));
    out.resize(cells.size());
    for (qsizetype column = 0; column < fields.size(); ++column) {
        const TFieldDef &field = fields.at(column);
        TJsonScalar &cell = cells[size_t(column)];
        TCell &target = out[size_t(column)];
        // JSON null is accepted only in fields not marked required, and it stores an empty cell
        // whatever the type.
        if (cell.kind == TJsonScalar::Null) {
            if (field.required)
                refuseCell(row, field, QStringLiteral("valor nulo num campo obrigatório"));
            target = std::monostate();
            continue;
        }
        switch (field.type) {
        case TFieldType::String:
            target = decodeString(cell, row, field);
            break;
        case TFieldType::Integer:
            target = decodeInteger(cell, row, field);
            break;
        case TFieldType::Graphic:
            target = decodeGraphic(cell, row, field);
            break;
        }
    }
}

[[noreturn]] void refuseRowNotList(qsizetype row, TJsonScalar::Kind kind)
{
    refusePacket(
        QStringLiteral("linha %1: esperada uma lista, recebido %2").arg(row + 1).arg(describe(kind)));
}

TPacketTable decodeDataPacket(const QJsonObject &packet)
{
    const QJsonValue fieldsValue = packet.value(KeyFields);
    const QJsonValue rowsValue = packet.value(KeyRows);
    // Both lists are checked before any field is decoded, so a packet missing "rows" fails without
    // reporting field errors.
    if (!fieldsValue.isArray())
        refusePacket(QStringLiteral("falta a lista \"fields\""));
    if (!rowsValue.isArray())
        refusePacket(QStringLiteral("falta a lista \"rows\""));

    TPacketTable table;
    table.fields = decodeFieldDefs(fieldsValue.toArray());

    const QJsonArray rowArray = rowsValue.toArray();
    table.rows.reserve(size_t(rowArray.size()));
    // The cells vector is reused across rows, and clear keeps its capacity.
    std::vector<TJsonScalar> cells;
    qsizetype row = 0;
    for (const QJsonValue &value : rowArray) {
        if (!value.isArray())
            refuseRowNotList(row, toScalar(value).kind);
        const QJsonArray array = value.toArray();
        cells.clear();
        for (const QJsonValue &cell : array)
            cells.push_back(toScalar(cell));
        // The row is appended before decoding so that decodeRowCells fills it in place. If
        // decoding throws, the whole local table is discarded with the exception.
        table.rows.emplace_back();
        decodeRowCells(cells, row++, table.fields, table.rows.back());
        // The order check runs after each row is added, so it always sees the newly added row as
        // the last one.
        noteRowOrder(table);
    }
    return table;
}

void noteRowOrder(TPacketTable &table)
{
    // Once false, the flag stays false. Each new row keeps it true only if lastRowKeepsOrder
    // accepts the rows with that row as the last.
    table.firstFieldInOrder = table.firstFieldInOrder && TDataSetInterno::lastRowKeepsOrder(table.rows);
}

TPacketTable decodeDataPacketDocument(const QByteArray &packetJson)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(packetJson, &error);
    // A parse error is reported with its offset and Qt's description of the error.
    if (error.error != QJsonParseError::NoError)
        refusePacket(
            QStringLiteral("JSON malformado na posição %1 (%2)").arg(error.offset).arg(error.errorString()));
    // Valid JSON whose top level is an array or a scalar is refused.
    if (!document.isObject())
        refusePacket(QStringLiteral("esperado um objeto JSON"));
    return decodeDataPacket(document.object());
}
