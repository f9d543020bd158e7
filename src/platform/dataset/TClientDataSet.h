#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <span>
#include <stdexcept>
#include <variant>
#include <vector>

// The in-memory table in which menus travel: typed fields, rows in order, a cursor, an edit
// buffer, an index by field names, a filter and the data packet that crosses the wire.
// One thread at a time, even through const members: the order is built when first needed.

enum class TFieldType
{
    String,  // text with a maximum length in characters (size)
    Integer, // signed 32-bit
    Graphic, // bytes of a bitmap
};

struct TFieldDef
{
    QString name;
    TFieldType type = TFieldType::String;
    int size = 0; // maximum characters of a String field; 0 for the other types
    bool required = false;
};

// Every error of the dataset layer: a missing field, a value of the wrong type, a malformed
// packet. The message is Portuguese and names what was wrong.
class EDatabaseError : public std::runtime_error
{
public:
    explicit EDatabaseError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

enum class TDataSetState
{
    Inactive,
    Browse,
    Edit,
    Insert,
};

class TClientDataSet;

// One stored value: null, an integer, a text or the bytes of a graphic field.
using TCell = std::variant<std::monostate, qint32, QString, QByteArray>;

// A field of the dataset bound to the current row (or to the edit buffer while editing).
// Cheap to copy; valid while its dataset lives and keeps its field definitions.
class TField
{
public:
    TField(TClientDataSet *dataSet, int index) : m_dataSet(dataSet), m_index(index) {}

    const TFieldDef &def() const;
    QString fieldName() const { return def().name; }
    TFieldType dataType() const { return def().type; }
    int size() const { return def().size; }
    int index() const { return m_index; }

    bool isNull() const;
    QVariant value() const;      // null QVariant for a null value
    QString asString() const;    // empty for null; integers in decimal
    int asInteger() const;       // 0 for null; a text that is no number is an error
    QByteArray asBytes() const;  // raw stored bytes of a Graphic field
    QByteArray asBitmap() const; // the stored bytes with a valid graphic header skipped
    // The stored value itself, for readers that walk many rows: nothing is copied or converted.
    const TCell &cell() const;

    // Writers need the dataset in Edit or Insert state. Texts longer than the size are an error.
    void setValue(const QVariant &value);
    void setString(const QString &value);
    void setInteger(int value);
    void setBytes(const QByteArray &value);
    void setBitmap(const QByteArray &bitmap); // stores the 8-byte graphic header, then the bitmap
    void clear();

private:
    TClientDataSet *m_dataSet;
    int m_index;
};

class TClientDataSet
{
public:
    TClientDataSet();
    ~TClientDataSet();
    TClientDataSet(const TClientDataSet &) = delete;
    TClientDataSet &operator=(const TClientDataSet &) = delete;

    // Structure
    void createDataSet(const QList<TFieldDef> &fieldDefs); // empty and open (Browse)
    void close();                                          // drops rows and structure
    bool active() const;
    const QList<TFieldDef> &fieldDefs() const;
    int fieldCount() const;
    TField fields(int index);
    TField fieldByName(const QString &name);       // error when there is no such field
    int findFieldIndex(const QString &name) const; // -1 when there is none; letter case ignored

    // Rows and cursor (the cursor walks the current index order, filter applied)
    int recordCount() const;
    bool isEmpty() const;
    void first();
    void next();
    void prior();
    void last();
    bool eof() const;
    bool bof() const;
    int recNo() const; // 1-based position in the current order; 0 when there is no row
    void setRecNo(int recNo);
    // The current row's cells in field order (the edit buffer while editing); empty when there is
    // no current row. Valid until the cursor moves or the rows change: for readers that walk many
    // rows and read several fields of each.
    std::span<const TCell> currentCells() const;
    // The cells of the row that many steps after the cursor in the current order, without moving
    // there; empty past the end or while editing. A walk reads them to ask the memory for what it
    // will read a few rows later.
    std::span<const TCell> cellsAhead(int steps) const;

    // Editing
    TDataSetState state() const;
    void append(); // buffer of nulls, appended at post
    void edit();   // buffer holding the current row
    void post();   // checks required fields
    void cancel();
    void deleteRecord();
    void emptyDataSet();
    void appendRecord(const QVariantList &values); // append, fill by position, post

    // Order: field names separated by ";", ascending, stable. Texts compare by ordinal code
    // point order, integers numerically, nulls first. Empty text: the order of insertion.
    void setIndexFieldNames(const QString &names);
    QString indexFieldNames() const;

    // Moves to the first row, in the current order, whose field equals the value; false and the
    // cursor unchanged when none does.
    bool locate(const QString &fieldName, const QVariant &value, bool caseInsensitive);

    // Filter expressions: FIELD OP VALUE, OP one of = <> < <= > >=, VALUE an integer or a quoted
    // text; "FIELD IS NULL" and "FIELD IS NOT NULL"; clauses joined by AND. Malformed: error.
    void setFilter(const QString &expression);
    QString filter() const;
    void setFiltered(bool filtered);
    bool filtered() const;

    // The change log of the original platform: kept as a flag, since nothing is ever undone.
    void setLogChanges(bool logChanges);
    bool logChanges() const;

    // Data packet: the wire form (see TDataPacket.h), with all rows in insertion order whatever
    // the index and the filter. setData replaces structure and rows; a packet it refuses leaves
    // the dataset as it was. The index and the filter stay when their fields are still there.
    QJsonObject data() const;
    QByteArray dataBytes() const; // the same packet serialized as compact JSON
    void setData(const QJsonObject &packet);
    void setData(const QByteArray &packetJson);

    // Copies structure and rows (all rows, in insertion order) of another dataset.
    void copyFrom(const TClientDataSet &other);

private:
    friend class TField;
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The 8-byte header that graphic fields put before a bitmap: a 16-bit count equal to 1, a
// 16-bit type equal to 0x0100 and the 32-bit length of what follows, little-endian.
QByteArray addGraphicHeader(const QByteArray &bitmap);
QByteArray stripGraphicHeader(const QByteArray &stored);
