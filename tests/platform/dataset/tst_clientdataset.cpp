/*
 * Tests TClientDataSet, an in-memory table with a cursor. createDataSet fixes the fields;
 * appendRecord, or append and edit followed by post, writes rows; setIndexFieldNames orders the
 * walk; setFilter with setFiltered narrows it; locate moves to the first match in the current
 * order. data, dataBytes, setData and copyFrom move rows between datasets, and helper functions
 * wrap stored bitmaps in a header. Most tests share the five-row MenuDataSet fixture and read
 * results through walk. The later tests compare datasets that reach the same order by different
 * paths.
 */
#include "TClientDataSet.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>

// gtest uses this to print QString values as quoted text in failure messages.
void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Nine fields at positions 0 to 8, for example NRNIVEL at 6 and FGIMAGEM at 7; only the string
// fields carry a size, counted in characters.
QList<TFieldDef> menuFields()
{
    return {{QStringLiteral("CDMENUITEM"), TFieldType::String, 20},
            {QStringLiteral("DSCAPTION"), TFieldType::String, 80},
            {QStringLiteral("DSBPL"), TFieldType::String, 10},
            {QStringLiteral("NRTIPOMENU"), TFieldType::Integer},
            {QStringLiteral("NRATALHO"), TFieldType::Integer},
            {QStringLiteral("NRGRUPO"), TFieldType::Integer},
            {QStringLiteral("NRNIVEL"), TFieldType::Integer},
            {QStringLiteral("FGIMAGEM"), TFieldType::Graphic},
            {QStringLiteral("NRBUTTONLEFT"), TFieldType::Integer}};
}

// Codes of the rows as the cursor walks them.
QStringList walk(TClientDataSet &ds, const QString &field = QStringLiteral("CDMENUITEM"))
{
    // Leaves the cursor at the end of the walk, so callers that need a position set it again; a
    // null cell reads as "<null>" to keep it apart from empty text.
    QStringList result;
    for (ds.first(); !ds.eof(); ds.next())
        result << (ds.fieldByName(field).isNull() ? QStringLiteral("<null>")
                                                  : ds.fieldByName(field).asString());
    return result;
}

class MenuDataSet : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ds.createDataSet(menuFields());
        // Rows go in out of code order: 02, 01, 01.02, 01.01, XXXGER20000. 01.02 is the only row
        // of kind -1, 01.01's bpl is in lower case, and the last row's caption is null.
        add("02", "&Cadastros", "", 0, 1);
        add("01", "&Arquivo", "", 0, 0);
        add("01.02", "Configuração", "GER50000", -1, 1);
        add("01.01", "Operadores", "ger10100", 0, 1);
        add("XXXGER20000", QString(), "", 0, 0);
    }

    void add(const QString &code, const QString &caption, const QString &bpl, int kind, int level)
    {
        // Values fill fields by position, so only the first seven are given. A null caption and an
        // empty bpl are passed as null, which the "DSBPL IS NULL" filter below relies on.
        ds.appendRecord({code, caption.isNull() ? QVariant() : QVariant(caption),
                         bpl.isEmpty() ? QVariant() : QVariant(bpl), kind, 0, 0, level});
    }

    TClientDataSet ds;
};

TEST(ClientDataSet, RefusesUnusableStructures)
{
    // Each is refused: no fields, an empty name, a string of size 0, and two names that differ
    // only in letter case.
    const QList<QList<TFieldDef>> bad{
        {},
        {{QStringLiteral(""), TFieldType::Integer}},
        {{QStringLiteral("A"), TFieldType::String, 0}},
        {{QStringLiteral("A"), TFieldType::Integer}, {QStringLiteral("a"), TFieldType::Integer}},
    };
    for (const auto &fields : bad) {
        TClientDataSet ds;
        EXPECT_THROW(ds.createDataSet(fields), EDatabaseError);
        EXPECT_FALSE(ds.active());
    }
}

// A closed dataset reports itself empty but throws on navigation, append and data; closing also
// drops the field list.
TEST(ClientDataSet, ClosedDataSetRefusesWork)
{
    TClientDataSet ds;
    EXPECT_TRUE(ds.isEmpty());
    EXPECT_THROW(ds.first(), EDatabaseError);
    EXPECT_THROW(ds.append(), EDatabaseError);
    EXPECT_THROW(ds.data(), EDatabaseError);
    ds.createDataSet(menuFields());
    ds.appendRecord({QStringLiteral("01")});
    ds.close();
    EXPECT_FALSE(ds.active());
    EXPECT_EQ(ds.fieldCount(), 0);
    EXPECT_THROW(ds.fieldByName(QStringLiteral("CDMENUITEM")), EDatabaseError);
}

TEST_F(MenuDataSet, FieldsByNameIgnoreLetterCaseAndByPosition)
{
    // Field names match whatever the letter case, and fieldName returns the declared spelling.
    EXPECT_EQ(ds.findFieldIndex(QStringLiteral("nrNivel")), 6);
    EXPECT_EQ(ds.findFieldIndex(QStringLiteral("NOPE")), -1);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("dsbpl")).fieldName(), QStringLiteral("DSBPL"));
    EXPECT_EQ(ds.fields(7).dataType(), TFieldType::Graphic);
    EXPECT_EQ(ds.fields(1).size(), 80);
    try {
        ds.fieldByName(QStringLiteral("DSCAPTIONX"));
        FAIL() << "a missing field must be an error";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("DSCAPTIONX"))) << e.what();
    }
    // There are nine fields, so 9 and -1 are both out of range.
    EXPECT_THROW(ds.fields(9), EDatabaseError);
    EXPECT_THROW(ds.fields(-1), EDatabaseError);
}

TEST_F(MenuDataSet, CursorWalksInsertionOrderWithoutIndex)
{
    // With no index, the walk follows insertion order.
    EXPECT_EQ(walk(ds), (QStringList{"02", "01", "01.02", "01.01", "XXXGER20000"}));
    EXPECT_EQ(ds.recordCount(), 5);

    ds.first();
    // first sets bof, and prior there keeps it and stays on record 1; recNo counts from 1.
    EXPECT_TRUE(ds.bof());
    EXPECT_EQ(ds.recNo(), 1);
    ds.prior();
    EXPECT_TRUE(ds.bof());
    EXPECT_EQ(ds.recNo(), 1);
    ds.last();
    // last sets eof while the cursor stays on the last row; one prior clears eof and moves to
    // record 4.
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(ds.fields(0).asString(), QStringLiteral("XXXGER20000"));
    ds.prior();
    EXPECT_FALSE(ds.eof());
    EXPECT_EQ(ds.recNo(), 4);
    ds.setRecNo(2);
    EXPECT_EQ(ds.fields(0).asString(), QStringLiteral("01"));
    // There are five rows, so 6 is past the end and refused.
    EXPECT_THROW(ds.setRecNo(6), EDatabaseError);
}

TEST(ClientDataSet, EmptyDataSetIsBofAndEof)
{
    TClientDataSet ds;
    ds.createDataSet(menuFields());
    // On an empty dataset, first leaves both bof and eof set with recNo 0; fields read as null,
    // integers as 0, and there is nothing to delete.
    ds.first();
    EXPECT_TRUE(ds.isEmpty());
    EXPECT_TRUE(ds.bof());
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(ds.recNo(), 0);
    EXPECT_TRUE(ds.fields(0).isNull());
    EXPECT_EQ(ds.fields(3).asInteger(), 0);
    EXPECT_THROW(ds.deleteRecord(), EDatabaseError);
}

TEST_F(MenuDataSet, EditPostAndCancel)
{
    ds.first();
    ds.edit();
    EXPECT_EQ(ds.state(), TDataSetState::Edit);
    ds.fieldByName(QStringLiteral("DSCAPTION")).setString(QStringLiteral("Outro"));
    EXPECT_EQ(ds.fieldByName(QStringLiteral("DSCAPTION")).asString(), QStringLiteral("Outro"));
    // cancel restores the values the row had before edit.
    ds.cancel();
    EXPECT_EQ(ds.fieldByName(QStringLiteral("DSCAPTION")).asString(), QStringLiteral("&Cadastros"));

    ds.edit();
    ds.fieldByName(QStringLiteral("DSCAPTION")).clear();
    // ~15 is -16 in two's complement, so the post must keep a negative value.
    ds.fieldByName(QStringLiteral("NRTIPOMENU")).setInteger(~15);
    ds.post();
    EXPECT_EQ(ds.state(), TDataSetState::Browse);
    EXPECT_TRUE(ds.fieldByName(QStringLiteral("DSCAPTION")).isNull());
    EXPECT_EQ(ds.fieldByName(QStringLiteral("NRTIPOMENU")).asInteger(), -16);

    // An append cancelled before posting adds no row.
    ds.append();
    ds.fields(0).setString(QStringLiteral("03"));
    ds.cancel();
    EXPECT_EQ(ds.recordCount(), 5);

    // Moving the cursor posts a pending edit, as it always has.
    ds.append();
    ds.fields(0).setString(QStringLiteral("04"));
    ds.first();
    EXPECT_EQ(ds.recordCount(), 6);
}

TEST_F(MenuDataSet, WritersCheckStateTypeAndSize)
{
    ds.first();
    EXPECT_THROW(ds.fields(0).setString(QStringLiteral("x")), EDatabaseError); // not editing
    ds.edit();
    const QString eighty(80, u'a');
    ds.fields(1).setString(eighty);
    // An 81-character text does not fit the 80-character caption, and the refusal leaves the
    // earlier value.
    EXPECT_THROW(ds.fields(1).setString(eighty + u'b'), EDatabaseError);
    EXPECT_EQ(ds.fields(1).asString(), eighty); // the refused text changed nothing

    // Sizes count characters: ten emoji (twenty UTF-16 units) fit a ten-character field.
    QString emoji;
    for (int i = 0; i < 10; ++i)
        emoji += QString::fromUcs4(U"\U0001F600", 1);
    ds.fields(2).setString(emoji);
    EXPECT_THROW(ds.fields(2).setString(emoji + u'x'), EDatabaseError);

    // The integer field trims the text before parsing it.
    ds.fields(3).setString(QStringLiteral(" -7 "));
    EXPECT_EQ(ds.fields(3).asInteger(), -7);
    // A double with no fraction and a 64-bit integer within range are both taken. Text, a
    // fraction, 2^32 and bytes are refused without touching the stored 65535.
    ds.fields(3).setValue(QVariant(12.0));
    EXPECT_EQ(ds.fields(3).asInteger(), 12);
    ds.fields(3).setValue(QVariant(qlonglong(65535)));
    EXPECT_EQ(ds.fields(3).value(), QVariant(65535));
    for (const QVariant &bad : {QVariant(QStringLiteral("abc")), QVariant(1.5), QVariant(qlonglong(1) << 32),
                                QVariant(QByteArray("x"))})
        EXPECT_THROW(ds.fields(3).setValue(bad), EDatabaseError) << bad.toString().toStdString();
    EXPECT_EQ(ds.fields(3).asInteger(), 65535);
    // A graphic field refuses text and a string field refuses to be read as bytes; setInteger on a
    // string field stores the decimal text.
    EXPECT_THROW(ds.fields(7).setString(QStringLiteral("BM")), EDatabaseError);
    EXPECT_THROW(ds.fields(0).asBytes(), EDatabaseError);
    ds.fields(0).setInteger(42);
    EXPECT_EQ(ds.fields(0).asString(), QStringLiteral("42"));
}

TEST(ClientDataSet, RequiredFieldsRefuseNullAtPost)
{
    TClientDataSet ds;
    // The fourth member of the first definition marks CDSISTEMA as required.
    ds.createDataSet({{QStringLiteral("CDSISTEMA"), TFieldType::String, 10, true},
                      {QStringLiteral("NMSISTEMA"), TFieldType::String, 60}});
    ds.append();
    ds.fields(1).setString(QStringLiteral("Gerenciador"));
    // A null required field fails the post, but the row stays in Insert state with what was typed.
    EXPECT_THROW(ds.post(), EDatabaseError);
    EXPECT_EQ(ds.state(), TDataSetState::Insert); // nothing typed is lost
    ds.fields(0).setString(QStringLiteral("GER"));
    ds.post();
    EXPECT_EQ(ds.recordCount(), 1);

    // appendRecord is refused for a null required value and for more values than fields, leaving
    // the dataset in Browse state with its one row.
    EXPECT_THROW(ds.appendRecord({QVariant(), QStringLiteral("x")}), EDatabaseError);
    EXPECT_THROW(ds.appendRecord({QStringLiteral("A"), QStringLiteral("b"), 3}), EDatabaseError);
    EXPECT_EQ(ds.state(), TDataSetState::Browse);
    EXPECT_EQ(ds.recordCount(), 1);
}

TEST(ClientDataSet, OrderIsStableByTwoFieldsWithNullsFirst)
{
    TClientDataSet ds;
    ds.createDataSet({{QStringLiteral("K"), TFieldType::String, 10},
                      {QStringLiteral("N"), TFieldType::Integer},
                      {QStringLiteral("ID"), TFieldType::Integer}});
    const QList<QVariantList> rows{
        {"b", 2, 1}, {"a", 10, 2},       {"b", QVariant(), 3}, {"a", 2, 4},  {"B", 2, 5},
        {"b", 2, 6}, {QVariant(), 1, 7}, {"a", 10, 8},         {"a", -3, 9},
    };
    for (const auto &row : rows)
        ds.appendRecord(row);

    // Names in the order list ignore case and allow a space after the semicolon. Trace: the null K
    // first (7), then "B" (5), then "a" by N: -3 (9), 2 (4), the two 10s in insertion order (2,
    // 8). Then "b" with its null N first (3), then its two 2s (1, 6).
    ds.setIndexFieldNames(QStringLiteral("k; N"));
    // Ordinal: "B" before "a" before "b"; -3 < 2 < 10 numerically; equal keys keep insertion order.
    EXPECT_EQ(walk(ds, QStringLiteral("ID")), (QStringList{"7", "5", "9", "4", "2", "8", "3", "1", "6"}));

    ds.setIndexFieldNames(QStringLiteral("N"));
    // By N alone: null (3), -3 (9), 1 (7), the four 2s in insertion order (1, 4, 5, 6), then the
    // two 10s (2, 8).
    EXPECT_EQ(walk(ds, QStringLiteral("ID")), (QStringList{"3", "9", "7", "1", "4", "5", "6", "2", "8"}));

    // An empty list goes back to insertion order.
    ds.setIndexFieldNames(QString());
    EXPECT_EQ(walk(ds, QStringLiteral("ID")), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));

    // Enough equal keys that a sort which is not stable would show it.
    ds.emptyDataSet();
    for (int id = 0; id < 200; ++id)
        ds.appendRecord({(id * 7) % 3 == 0 ? QStringLiteral("a") : QStringLiteral("b"), (id * 13) % 4, id});
    ds.setIndexFieldNames(QStringLiteral("K;N"));
    QString previousKey;
    int previousId = -1;
    for (ds.first(); !ds.eof(); ds.next()) {
        // N is a single digit from 0 to 3 here, so comparing "K/N" as text gives the same order as
        // the two fields; rows with equal keys must keep rising ids.
        const QString key = ds.fields(0).asString() + u'/' + ds.fields(1).asString();
        const int id = ds.fields(2).asInteger();
        if (key == previousKey)
            EXPECT_LT(previousId, id) << key.toStdString();
        else
            EXPECT_LT(previousKey, key);
        previousKey = key;
        previousId = id;
    }

    // An unknown field in the list throws.
    EXPECT_THROW(ds.setIndexFieldNames(QStringLiteral("K;NOPE")), EDatabaseError);
    EXPECT_EQ(ds.indexFieldNames(), QStringLiteral("K;N")); // a refused order changes nothing
}

TEST(ClientDataSet, ItemCodesSortAsPlainText)
{
    TClientDataSet ds;
    ds.createDataSet(menuFields());
    for (const char *code : {"01.11", "01.100", "01.10", "01", "01.02", "VERSAO", "SEP1", "01.01.01", "02",
                             "é", "z", "\xF0\x9F\x98\x80", "\xEF\xBC\xA1"})
        ds.appendRecord({QString::fromUtf8(code)});
    // As text, "01.100" comes before "01.11" because '0' is less than '1', and the ASCII letters
    // come before "é".
    ds.setIndexFieldNames(QStringLiteral("CDMENUITEM"));
    // Code point order: U+FF21 sorts before U+1F600 even though its UTF-16 unit is larger.
    EXPECT_EQ(walk(ds), QStringList({"01", "01.01.01", "01.02", "01.10", "01.100", "01.11", "02", "SEP1",
                                     "VERSAO", "z", QString::fromUtf8("é"), QString::fromUtf8("\xEF\xBC\xA1"),
                                     QString::fromUtf8("\xF0\x9F\x98\x80")}));
}

TEST_F(MenuDataSet, PostKeepsOrderAndCursorOnThePostedRow)
{
    ds.setIndexFieldNames(QStringLiteral("CDMENUITEM"));
    // With an index, an appended row is posted into its place and the cursor stays on it: 01.01.01
    // lands third.
    add("01.01.01", "Novo", "", 0, 2);
    EXPECT_EQ(ds.fields(0).asString(), QStringLiteral("01.01.01"));
    EXPECT_EQ(ds.recNo(), 3);
    EXPECT_EQ(walk(ds), (QStringList{"01", "01.01", "01.01.01", "01.02", "02", "XXXGER20000"}));

    // An edit that changes the key moves the row, and the cursor goes with it.
    ds.setRecNo(1);
    ds.edit();
    // 01 becomes 03, which sorts fifth of six, and recNo follows to 5.
    ds.fields(0).setString(QStringLiteral("03"));
    ds.post();
    EXPECT_EQ(ds.fields(0).asString(), QStringLiteral("03"));
    EXPECT_EQ(ds.recNo(), 5);

    // An edit of another column leaves row and cursor in place.
    ds.setRecNo(2);
    ds.edit();
    ds.fieldByName(QStringLiteral("DSCAPTION")).setString(QStringLiteral("Zzz"));
    ds.post();
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_EQ(ds.fields(0).asString(), QStringLiteral("01.01.01"));
    EXPECT_EQ(walk(ds), (QStringList{"01.01", "01.01.01", "01.02", "02", "03", "XXXGER20000"}));
}

TEST_F(MenuDataSet, DeletingWhileWalkingVisitsEveryRowOnce)
{
    // deleteRecord leaves the cursor on the row that followed, so next is called only for a kept
    // row; calling both would skip the row after each delete.
    ds.setIndexFieldNames(QStringLiteral("CDMENUITEM"));
    QStringList kept;
    ds.first();
    while (!ds.eof()) {
        if (ds.fields(0).asString().startsWith(QStringLiteral("01"))) {
            ds.deleteRecord();
        } else {
            kept << ds.fields(0).asString();
            ds.next();
        }
    }
    EXPECT_EQ(kept, (QStringList{"02", "XXXGER20000"}));
    EXPECT_EQ(walk(ds), kept);

    // Deleting the last row leaves the cursor at the end.
    ds.last();
    ds.deleteRecord();
    EXPECT_TRUE(ds.eof());
    // The cursor is then on the new last row, 02, with eof set.
    EXPECT_EQ(ds.fields(0).asString(), QStringLiteral("02"));
    ds.deleteRecord();
    EXPECT_TRUE(ds.isEmpty());
    EXPECT_TRUE(ds.bof() && ds.eof());
}

TEST_F(MenuDataSet, LocateFindsTheFirstMatchInTheCurrentOrder)
{
    ds.setIndexFieldNames(QStringLiteral("CDMENUITEM"));
    // 00 sorts first and carries GER10100 in capitals, while 01.01 carries ger10100 in lower case.
    add("00", "Outra", "GER10100", 0, 0);

    ds.setRecNo(4);
    // The third argument asks for a match that ignores letter case. The exact lookup fails here
    // because GER50000 is stored in capitals, and the cursor stays where it was.
    EXPECT_FALSE(ds.locate(QStringLiteral("DSBPL"), QStringLiteral("ger50000"), false));
    EXPECT_EQ(ds.recNo(), 4); // cursor unchanged
    // Repeated lookups, as the group rule makes them; the first in index order wins.
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(ds.locate(QStringLiteral("dsbpl"), QStringLiteral("ger50000"), true));
        EXPECT_EQ(ds.fields(0).asString(), QStringLiteral("01.02"));
        // Ignoring case, both 00 and 01.01 match, and 00 wins by coming first in the index; the
        // failed lookup after it leaves the cursor on 00.
        ASSERT_TRUE(ds.locate(QStringLiteral("DSBPL"), QStringLiteral("GER10100"), true));
        EXPECT_EQ(ds.fields(0).asString(), QStringLiteral("00"));
        EXPECT_FALSE(ds.locate(QStringLiteral("DSBPL"), QStringLiteral("GER99999"), true));
        EXPECT_EQ(ds.fields(0).asString(), QStringLiteral("00"));
    }
    // Compared exactly, only 01.01 carries the lower case value.
    ASSERT_TRUE(ds.locate(QStringLiteral("DSBPL"), QStringLiteral("ger10100"), false));
    EXPECT_EQ(ds.fields(0).asString(), QStringLiteral("01.01"));

    // A change after the lookups must be seen by the next one.
    ASSERT_TRUE(ds.locate(QStringLiteral("DSBPL"), QStringLiteral("GER50000"), true));
    ASSERT_TRUE(ds.locate(QStringLiteral("DSBPL"), QStringLiteral("GER50000"), true));
    // The edit changes the very row the repeated lookups found; later lookups must see the new
    // value and no longer find the old one.
    ds.edit();
    ds.fieldByName(QStringLiteral("DSBPL")).setString(QStringLiteral("FIN10100"));
    ds.post();
    EXPECT_TRUE(ds.locate(QStringLiteral("DSBPL"), QStringLiteral("fin10100"), true));
    EXPECT_EQ(ds.fields(0).asString(), QStringLiteral("01.02"));
    EXPECT_FALSE(ds.locate(QStringLiteral("DSBPL"), QStringLiteral("ger50000"), true));

    // Integer values compare by value: in code order, the first row of level 1 is 01.01.
    EXPECT_TRUE(ds.locate(QStringLiteral("NRNIVEL"), 1, false));
    EXPECT_EQ(ds.fields(0).asString(), QStringLiteral("01.01"));
    // A null value matches a null cell. Text against an integer field finds nothing rather than
    // throwing, while an unknown field throws.
    EXPECT_TRUE(ds.locate(QStringLiteral("DSCAPTION"), QVariant(), false));
    EXPECT_EQ(ds.fields(0).asString(), QStringLiteral("XXXGER20000"));
    EXPECT_FALSE(ds.locate(QStringLiteral("NRNIVEL"), QStringLiteral("um"), false));
    EXPECT_THROW(ds.locate(QStringLiteral("NOPE"), 1, false), EDatabaseError);
}

TEST_F(MenuDataSet, LocateIgnoresCaseBeyondAscii)
{
    // Letter case is folded for Ç and Ã too, so both spellings match.
    add("03", QString::fromUtf8("CONFIGURAÇÃO"), "", 15, 0);
    EXPECT_TRUE(ds.locate(QStringLiteral("DSCAPTION"), QString::fromUtf8("configuração"), true));
    EXPECT_TRUE(ds.locate(QStringLiteral("DSCAPTION"), QString::fromUtf8("Configuração"), true));
    EXPECT_EQ(ds.fields(0).asString(), QStringLiteral("01.02")); // the first in insertion order
}

TEST_F(MenuDataSet, FilterExpressions)
{
    struct Case
    {
        const char *expression;
        QStringList codes;
    };
    // The grammar shown here: comparisons =, <>, <, <=, > and >=, joined only by AND, plus IS NULL
    // and IS NOT NULL. Keywords and field names ignore case, spaces are optional and a number may
    // carry a plus sign. Text compares by character, so "DSBPL > 'Z'" keeps only the lower case
    // ger10100.
    const Case cases[] = {
        {"NRTIPOMENU < 0", {"01.02"}},
        {"nrtipomenu >= 0", {"02", "01", "01.01", "XXXGER20000"}},
        {"NRNIVEL = 1 AND NRTIPOMENU <> -1", {"02", "01.01"}},
        {"DSBPL IS NULL", {"02", "01", "XXXGER20000"}},
        {"DSBPL is not null and DSBPL > 'GER'", {"01.02", "01.01"}},
        {"DSBPL > 'Z'", {"01.01"}},
        {"DSCAPTION = 'Configuração'", {"01.02"}},
        {"CDMENUITEM <= '01.01'", {"01", "01.01"}},
        {"  NRNIVEL=0  AND  CDMENUITEM<>'01'  ", {"XXXGER20000"}},
        {"NRNIVEL = +1 and nrnivel = 1", {"02", "01.02", "01.01"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expression);
        ds.setFilter(QString::fromUtf8(c.expression));
        ds.setFiltered(true);
        EXPECT_EQ(walk(ds), c.codes);
        // recordCount counts only the rows that pass the filter.
        EXPECT_EQ(ds.recordCount(), c.codes.size());
    }

    ds.setFilter(QStringLiteral("NRTIPOMENU < 0"));
    // A filter set while filtering is off does not apply, so all five rows count.
    ds.setFiltered(false);
    EXPECT_EQ(ds.recordCount(), 5);
    ds.last();
    ds.next();
    ASSERT_TRUE(ds.eof());
    ds.setFiltered(true); // the row at the end is filtered out: the cursor starts over
    EXPECT_EQ(ds.recordCount(), 1);
    EXPECT_FALSE(ds.eof());
    EXPECT_EQ(ds.fields(0).asString(), QStringLiteral("01.02"));

    // A row that an edit takes out of the filter disappears from the walk.
    ds.first();
    ds.edit();
    ds.fieldByName(QStringLiteral("NRTIPOMENU")).setInteger(0);
    ds.post();
    // 01.02 was the only row with a negative kind, so setting its kind to 0 empties the filtered
    // view.
    EXPECT_TRUE(ds.isEmpty());
}

TEST_F(MenuDataSet, FilterWithQuotesInText)
{
    add("05", "D'Água", "", 0, 0);
    // A quote inside quoted text is written twice.
    ds.setFilter(QString::fromUtf8("DSCAPTION = 'D''Água'"));
    ds.setFiltered(true);
    EXPECT_EQ(walk(ds), QStringList{"05"});
}

TEST_F(MenuDataSet, MalformedFiltersAreRefusedAndTheOldOneStays)
{
    ds.setFilter(QStringLiteral("NRTIPOMENU < 0"));
    ds.setFiltered(true);
    // Each malformed expression throws in setFilter itself, and the earlier filter stays in force.
    // The list covers missing operands, unknown operators, mismatches between field and literal
    // types, unknown or graphic fields, unterminated text, OR, a number past the integer range,
    // and two comparisons without AND.
    for (const char *bad :
         {"NRTIPOMENU <", "NRTIPOMENU < 0 AND", "NRTIPOMENU ! 0", "NRTIPOMENU = 'a'", "DSBPL = 1", "NOPE = 1",
          "DSBPL = 'abc", "FGIMAGEM = 'x'", "NRNIVEL = 1 OR NRNIVEL = 2", "DSBPL IS 'x'", "= 1",
          "NRNIVEL = 99999999999", "NRNIVEL = 1 NRNIVEL = 2"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(ds.setFilter(QString::fromUtf8(bad)), EDatabaseError);
        EXPECT_EQ(ds.filter(), QStringLiteral("NRTIPOMENU < 0"));
        EXPECT_EQ(walk(ds), QStringList{"01.02"});
    }
}

TEST_F(MenuDataSet, EmptyDataSetKeepsStructure)
{
    // emptyDataSet removes the rows but keeps all nine fields, so rows can be added at once.
    ds.emptyDataSet();
    EXPECT_TRUE(ds.isEmpty());
    EXPECT_EQ(ds.fieldCount(), 9);
    add("01", "x", "", 0, 0);
    EXPECT_EQ(ds.recordCount(), 1);
}

TEST_F(MenuDataSet, CopyFromTakesAllRowsInInsertionOrder)
{
    ds.setIndexFieldNames(QStringLiteral("CDMENUITEM"));
    ds.setFilter(QStringLiteral("NRNIVEL = 0"));
    ds.setFiltered(true);

    TClientDataSet copy;
    // copyFrom ignores the source's index and filter and takes all five rows in insertion order.
    copy.copyFrom(ds);
    EXPECT_EQ(walk(copy), (QStringList{"02", "01", "01.02", "01.01", "XXXGER20000"}));

    copy.first();
    copy.edit();
    copy.fields(0).setString(QStringLiteral("99"));
    // The copy holds its own rows, so editing it leaves the source unchanged.
    copy.post();
    ds.setFiltered(false);
    EXPECT_EQ(walk(ds).first(), QStringLiteral("01")); // the source is untouched
    EXPECT_FALSE(walk(ds).contains(QStringLiteral("99")));
}

TEST(ClientDataSet, GraphicFieldsStoreTheHeaderAndReadBitmaps)
{
    TClientDataSet ds;
    ds.createDataSet({{QStringLiteral("FGIMAGEM"), TFieldType::Graphic}});
    // "BM" followed by 60 bytes. setBitmap stores an eight-byte header ahead of the bytes given;
    // asBytes shows the header and asBitmap strips it again.
    const QByteArray bitmap = QByteArray("BM") + QByteArray(60, '\xFF');
    ds.append();
    ds.fields(0).setBitmap(bitmap);
    ds.post();
    const QByteArray stored = ds.fields(0).asBytes();
    EXPECT_EQ(stored.left(8), QByteArray::fromHex("010000013e000000"));
    EXPECT_EQ(stored.mid(8), bitmap);
    EXPECT_EQ(ds.fields(0).asBitmap(), bitmap);

    ds.edit();
    // An empty bitmap stores null rather than a header alone.
    ds.fields(0).setBitmap(QByteArray());
    ds.post();
    EXPECT_TRUE(ds.fields(0).isNull());
    EXPECT_TRUE(ds.fields(0).asBitmap().isEmpty());
}

TEST(ClientDataSet, HeaderIsSkippedOnlyWhenAllThreeValuesMatch)
{
    const QByteArray bitmap("BMabc");
    const QByteArray good = addGraphicHeader(bitmap);
    EXPECT_EQ(stripGraphicHeader(good), bitmap);
    // Wrapping and then stripping an empty array gives an empty array back.
    EXPECT_EQ(stripGraphicHeader(addGraphicHeader(QByteArray())), QByteArray());

    // Each copy spoils one thing: byte 0, byte 3, byte 4, or the total length, through an extra
    // trailing byte. Each must come back unchanged, as must the plain bitmap, a three-byte stub
    // and empty input.
    QByteArray wrongCount = good;
    wrongCount[0] = 2;
    QByteArray wrongType = good;
    wrongType[3] = 2;
    QByteArray wrongLength = good;
    wrongLength[4] = 4;
    const QByteArray longer = good + 'x';
    for (const QByteArray &plain :
         {bitmap, wrongCount, wrongType, wrongLength, longer, QByteArray("\x01\x00\x00", 3), QByteArray()})
        EXPECT_EQ(stripGraphicHeader(plain), plain) << plain.toHex().toStdString();
}

TEST_F(MenuDataSet, NewPacketKeepsOrderAndFilterWhoseFieldsRemain)
{
    ds.setIndexFieldNames(QStringLiteral("CDMENUITEM"));
    ds.setFilter(QStringLiteral("NRNIVEL = 1"));
    ds.setFiltered(true);
    // The packet is taken while ds is ordered by code and filtered to level 1.
    const QJsonObject packet = ds.data();

    TClientDataSet other;
    other.createDataSet({{QStringLiteral("X"), TFieldType::Integer}});
    other.setIndexFieldNames(QStringLiteral("X"));
    other.setData(packet); // X is gone: its order goes with it
    EXPECT_TRUE(other.indexFieldNames().isEmpty());
    // The packet's rows arrive in insertion order and other has no filter, so its walk starts at
    // 02.
    EXPECT_EQ(walk(other).first(), QStringLiteral("02"));

    // ds keeps its own order and filter, whose fields are still present, so it walks the level-1
    // rows by code.
    ds.setData(packet);
    EXPECT_EQ(walk(ds), (QStringList{"01.01", "01.02", "02"}));
}

} // namespace

namespace {

// A dataset notes as rows come whether they keep the order of their first field, and then
// spares an index on that field the pass that checks it: whatever way the rows came, the index
// must walk them sorted.
TEST(ClientDataSet, AnIndexOnTheFirstFieldSortsWhateverWayTheRowsCame)
{
    // Gives ds the menu fields and appends each code as the first field of a new row.
    const auto appended = [](TClientDataSet &ds, const QVariantList &codes) {
        ds.createDataSet(menuFields());
        for (const QVariant &code : codes)
            ds.appendRecord({code});
    };
    const QVariantList outOfOrder{QStringLiteral("02"), QStringLiteral("01"), QStringLiteral("03")};
    // Every way except the last leaves rows whose first field is out of order; the last serves as
    // a baseline. The edit turns 00, 01, 02 into 03, 01, 02, and emptying must forget that 09 came
    // before 00.
    const std::vector<std::pair<const char *, std::function<void(TClientDataSet &)>>> ways{
        {"appended out of order", [&](TClientDataSet &ds) { appended(ds, outOfOrder); }},
        {"read from packet bytes out of order",
         [&](TClientDataSet &ds) {
             TClientDataSet source;
             appended(source, outOfOrder);
             ds.setData(source.dataBytes());
         }},
        {"read from a packet object out of order",
         [&](TClientDataSet &ds) {
             TClientDataSet source;
             appended(source, outOfOrder);
             ds.setData(source.data());
         }},
        {"copied out of order",
         [&](TClientDataSet &ds) {
             TClientDataSet source;
             appended(source, outOfOrder);
             ds.copyFrom(source);
         }},
        {"in order, then a code edited",
         [&](TClientDataSet &ds) {
             appended(ds, {QStringLiteral("00"), QStringLiteral("01"), QStringLiteral("02")});
             ds.first();
             ds.edit();
             ds.fields(0).setString(QStringLiteral("03"));
             ds.post();
         }},
        {"out of order, emptied, then in order",
         [&](TClientDataSet &ds) {
             appended(ds, {QStringLiteral("09"), QStringLiteral("00")});
             ds.emptyDataSet();
             for (const char *code : {"01", "02", "03"})
                 ds.appendRecord({QString::fromLatin1(code)});
         }},
        {"in order", [&](TClientDataSet &ds) {
             appended(ds, {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")});
         }}};
    for (const auto &[name, make] : ways) {
        TClientDataSet ds;
        make(ds);
        ds.setIndexFieldNames(QStringLiteral("CDMENUITEM"));
        EXPECT_EQ(walk(ds), QStringList({"01", "02", "03"})) << name;
    }
    // A null among the codes must be sorted too, not left where it came.
    TClientDataSet nulls;
    appended(nulls, {QStringLiteral("01"), QVariant()});
    nulls.setIndexFieldNames(QStringLiteral("CDMENUITEM"));
    EXPECT_EQ(walk(nulls), QStringList({"<null>", "01"})) << "a null sorts first";
}

// Rows that arrive already in index order are walked without being sorted; every cursor move,
// edit and delete must then behave exactly as over rows that had to be sorted into that order.
TEST(ClientDataSet, RowsAlreadyInOrderBehaveAsSortedOnes)
{
    const QStringList codes{QStringLiteral("01"), QStringLiteral("01.01"), QStringLiteral("01.02"),
                            QStringLiteral("02"), QStringLiteral("SEP1")};
    // Builds the same five rows either in code order or reversed. NRBUTTONLEFT is 10 minus the
    // code's place in the list, and null for 01.01, so no two rows tie.
    const auto build = [&codes](TClientDataSet &ds, bool reversed) {
        ds.createDataSet({{QStringLiteral("CDMENUITEM"), TFieldType::String, 20},
                          {QStringLiteral("NRBUTTONLEFT"), TFieldType::Integer}});
        for (qsizetype i = 0; i < codes.size(); ++i) {
            const qsizetype at = reversed ? codes.size() - 1 - i : i;
            // Distinct positions and one null: no two rows tie, whatever order they came in.
            ds.appendRecord({codes.at(at), at == 1 ? QVariant() : QVariant(int(10 - at))});
        }
        ds.setIndexFieldNames(QStringLiteral("CDMENUITEM"));
    };
    TClientDataSet inOrder;
    TClientDataSet sorted;
    build(inOrder, false);
    build(sorted, true);
    // Captures recNo, row count, bof, eof and the current code, the parts of cursor state compared
    // after each step.
    const auto state = [](TClientDataSet &ds) {
        return QStringList{QString::number(ds.recNo()), QString::number(ds.recordCount()),
                           QString::number(ds.bof()), QString::number(ds.eof()),
                           ds.recordCount() ? ds.fields(0).asString() : QString()};
    };
    // The steps run in sequence on both datasets, each starting where the previous step left the
    // cursor.
    const std::vector<std::pair<const char *, std::function<void(TClientDataSet &)>>> steps{
        {"walk", [](TClientDataSet &ds) { walk(ds); }},
        {"last and next",
         [](TClientDataSet &ds) {
             ds.last();
             ds.next();
         }},
        {"record 3", [](TClientDataSet &ds) { ds.setRecNo(3); }},
        {"prior", [](TClientDataSet &ds) { ds.prior(); }},
        {"locate",
         [](TClientDataSet &ds) { ds.locate(QStringLiteral("CDMENUITEM"), QStringLiteral("02"), false); }},
        {"append",
         [](TClientDataSet &ds) {
             ds.appendRecord({QStringLiteral("01.03"), 4});
         }},
        {"edit a key",
         [](TClientDataSet &ds) {
             ds.first();
             ds.edit();
             ds.fields(0).setString(QStringLiteral("03"));
             ds.post();
         }},
        {"delete",
         [](TClientDataSet &ds) {
             ds.setRecNo(2);
             ds.deleteRecord();
         }},
        {"by position", [](TClientDataSet &ds) { ds.setIndexFieldNames(QStringLiteral("NRBUTTONLEFT")); }},
        {"walk by position", [](TClientDataSet &ds) { walk(ds); }},
        {"delete first",
         [](TClientDataSet &ds) {
             ds.first();
             ds.deleteRecord();
         }},
        {"insertion order", [](TClientDataSet &ds) { ds.setIndexFieldNames(QString()); }},
        {"delete last",
         [](TClientDataSet &ds) {
             ds.last();
             ds.deleteRecord();
         }},
    };
    for (const auto &[name, step] : steps) {
        SCOPED_TRACE(name);
        step(inOrder);
        step(sorted);
        if (inOrder.indexFieldNames().isEmpty()) {
            // Insertion order differs between the two by construction: only the rows compare.
            QStringList a = walk(inOrder), b = walk(sorted);
            a.sort();
            b.sort();
            EXPECT_EQ(a, b);
        } else {
            // Under any index, both datasets must agree on cursor state and on the walk.
            EXPECT_EQ(state(inOrder), state(sorted));
            EXPECT_EQ(walk(inOrder), walk(sorted));
        }
    }
}

} // namespace

namespace {

// Moving to the end of an order no one has read yet is left for the first one who asks; whatever
// comes next must find the cursor where a sorted dataset has it.
TEST(ClientDataSet, TheLastRowOfAnOrderNotYetSortedIsTheSortedOnesLastRow)
{
    // Ordered by NRBUTTONLEFT, the rows go 01 and 05 (null), then 03 and 06 (3), then 02 and 04
    // (5), so the last row is 04.
    const auto build = [](TClientDataSet &ds) {
        ds.createDataSet({{QStringLiteral("CDMENUITEM"), TFieldType::String, 20},
                          {QStringLiteral("NRBUTTONLEFT"), TFieldType::Integer},
                          {QStringLiteral("NRGRUPO"), TFieldType::Integer}});
        // Ties and nulls: the last row of the order is the last one added among the highest.
        const std::vector<std::tuple<const char *, QVariant, int>> rows{{"01", QVariant(), 1}, {"02", 5, 2},
                                                                        {"03", 3, 1},          {"04", 5, 1},
                                                                        {"05", QVariant(), 2}, {"06", 3, 2}};
        for (const auto &[code, position, group] : rows)
            ds.appendRecord({QString::fromLatin1(code), position, group});
    };
    // The state includes a full walk, which moves the cursor, so it is taken only after the step.
    const auto state = [](TClientDataSet &ds) {
        return QStringLiteral("%1 %2 %3 %4 %5")
            .arg(ds.recNo())
            .arg(ds.bof())
            .arg(ds.eof())
            .arg(ds.recordCount() ? ds.fields(0).asString() : QString())
            .arg(walk(ds).join(u','));
    };
    using Step = std::function<void(TClientDataSet &)>;
    const std::vector<std::pair<const char *, Step>> after{
        {"nothing", [](TClientDataSet &) {}},
        {"next", [](TClientDataSet &ds) { ds.next(); }},
        {"next twice then prior",
         [](TClientDataSet &ds) {
             ds.next();
             ds.next();
             ds.prior();
         }},
        {"by code", [](TClientDataSet &ds) { ds.setIndexFieldNames(QStringLiteral("CDMENUITEM")); }},
        {"by code, then next",
         [](TClientDataSet &ds) {
             ds.setIndexFieldNames(QStringLiteral("CDMENUITEM"));
             ds.next();
         }},
        {"by code and back",
         [](TClientDataSet &ds) {
             ds.setIndexFieldNames(QStringLiteral("CDMENUITEM"));
             ds.setIndexFieldNames(QStringLiteral("NRBUTTONLEFT"));
             ds.next();
         }},
        {"by two fields",
         [](TClientDataSet &ds) { ds.setIndexFieldNames(QStringLiteral("NRGRUPO;CDMENUITEM")); }},
        {"insertion order", [](TClientDataSet &ds) { ds.setIndexFieldNames(QString()); }},
        {"first", [](TClientDataSet &ds) { ds.first(); }},
        {"last again", [](TClientDataSet &ds) { ds.last(); }},
        {"filtered",
         [](TClientDataSet &ds) {
             ds.setFilter(QStringLiteral("NRGRUPO = 1"));
             ds.setFiltered(true);
         }},
        {"edited",
         [](TClientDataSet &ds) {
             ds.edit();
             ds.fields(1).setInteger(1);
             ds.post();
         }},
        {"appended",
         [](TClientDataSet &ds) {
             ds.appendRecord({QStringLiteral("07"), 4, 1});
         }},
        {"deleted", [](TClientDataSet &ds) { ds.deleteRecord(); }},
        {"located nothing",
         [](TClientDataSet &ds) { ds.locate(QStringLiteral("CDMENUITEM"), QStringLiteral("99"), false); }},
        {"emptied", [](TClientDataSet &ds) { ds.emptyDataSet(); }},
    };
    for (const auto &[name, step] : after) {
        // Each step is tried right after last, and again after one more next that moves past the
        // end.
        for (const bool thenNext : {false, true}) {
            std::array<QString, 2> states;
            // One dataset is sorted by recordCount before last; the other moves to the end with
            // its order not yet made. Both must then reach the same state.
            for (const bool sortedFirst : {true, false}) {
                TClientDataSet ds;
                build(ds);
                ds.setIndexFieldNames(QStringLiteral("NRBUTTONLEFT"));
                if (sortedFirst)
                    ds.recordCount(); // makes the order before moving in it
                ds.last();
                if (thenNext)
                    ds.next();
                step(ds);
                // states is indexed by the bool, with true for the dataset sorted first.
                states[sortedFirst] = state(ds);
            }
            EXPECT_EQ(states[true], states[false]) << name << (thenNext ? ", after next" : "");
        }
    }
}

} // namespace

namespace {

TEST_F(MenuDataSet, CellsAheadFollowTheCurrentOrderWithoutMovingTheCursor)
{
    // In code order the rows are 01, 01.01, 01.02, 02 and XXXGER20000, and the cursor sits on
    // 01.01.
    ds.setIndexFieldNames(QStringLiteral("CDMENUITEM"));
    ds.first();
    ds.next(); // on "01.01"
    const auto codeAhead = [this](int steps) {
        // cellsAhead(n) gives the cells of the row n places after the cursor in the current order.
        // It gives an empty span past the end, for a negative n, and while a row is being edited.
        const std::span<const TCell> cells = ds.cellsAhead(steps);
        return cells.empty() ? QStringLiteral("<none>") : std::get<QString>(cells.front());
    };
    EXPECT_EQ(codeAhead(0), "01.01");
    EXPECT_EQ(codeAhead(2), "02");
    EXPECT_EQ(codeAhead(3), "XXXGER20000");
    EXPECT_EQ(codeAhead(4), "<none>") << "past the end";
    EXPECT_EQ(codeAhead(-1), "<none>");
    EXPECT_EQ(ds.fields(0).asString(), "01.01") << "the cursor stays";
    ds.edit();
    EXPECT_EQ(codeAhead(1), "<none>") << "while editing";
    ds.cancel();
}

} // namespace
