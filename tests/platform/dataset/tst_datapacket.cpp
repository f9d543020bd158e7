/*
 * Tests the JSON data packet that TClientDataSet reads and writes, both as a QJsonObject
 * (data()/setData) and as raw bytes (dataBytes()/setData). A shared four-field schema and a set of
 * awkward rows are filled in, exported, reloaded and compared field by field and row by row. One
 * test fixes the exact bytes of the wire format. Malformed packets must raise EDatabaseError with
 * a message naming the fault and leave the data set untouched. A seeded random mutator checks that
 * the byte reader accepts and refuses exactly what the QJsonDocument route does, by comparing the
 * output of decodeDataPacket after encodeDataPacketBytes.
 */
#include "TClientDataSet.h"
#include "TDataPacket.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>

// Google Test looks for a PrintTo overload for the printed type, so failing EXPECT_EQs on QStrings
// show quoted text; it sits in the global namespace, QString's own, so lookup finds it.
void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// U+1F600 lies above U+FFFF, so this one character takes two UTF-16 units; the tests use it to
// tell characters apart from units.
const QString Emoji = QString::fromUcs4(U"\U0001F600", 1);

// The schema is shared by the round-trip and malformed-packet tests; each call builds a fresh
// list.
QList<TFieldDef> packetFields()
{
    // Each entry gives name, type, size and required. Only CDMENUITEM is required, so every
    // awkward row must give it a value. Only the string fields carry a size.
    return {{QStringLiteral("CDMENUITEM"), TFieldType::String, 20, true},
            {QStringLiteral("DSCAPTION"), TFieldType::String, 80},
            {QStringLiteral("NRTIPOMENU"), TFieldType::Integer},
            {QStringLiteral("FGIMAGEM"), TFieldType::Graphic}};
}

// The array is built with an explicit length because the literal holds a zero byte, where the
// plain char-pointer constructor would stop. The 7 + 40 = 47 bytes must survive base64 unchanged.
const QByteArray Bitmap = QByteArray("BM\x00\x01\x02\xFF\x7F", 7) + QByteArray(40, '\x10');

// Texts that a careless writer breaks: escapes, control characters, non-ASCII, surrogates.
const QList<QVariantList> &awkwardRows()
{
    // The list is built once and shared by fill and expectSameContent, so both walk the same rows
    // in the same order. The rows cover both qint32 bounds, null cells given as QVariant(), an
    // empty byte array, lone surrogate halves and a NUL inside a string.
    static const QList<QVariantList> rows{
        {QStringLiteral("01"), QString::fromUtf8("Configuração"), 0, addGraphicHeader(Bitmap)},
        {QStringLiteral("01.01"), QString::fromUtf8("¤Meu menu"), -16, QVariant()},
        {QStringLiteral("01.02"), QVariant(), std::numeric_limits<qint32>::min(), Bitmap},
        {QStringLiteral("01.03"), QStringLiteral("aspas \" barra \\ /"), std::numeric_limits<qint32>::max(),
         QByteArray("")},
        {QStringLiteral("01.04"), QString(QStringLiteral("tab\tcr\rlf\n\x01\x1f nul") + QChar(0) + u'.'),
         QVariant(), QVariant()},
        {QString(Emoji + Emoji),
         QString(QChar(0xD800) + QStringLiteral(" sozinho ") + QChar(0xDC00) + QChar(0xFFFF)), 65535,
         QVariant()},
        {QStringLiteral("VERSAO"), QStringLiteral("1.02.003"), 0, QVariant()},
        {QStringLiteral("SEP3"), QString(), QVariant(), QVariant()},
    };
    return rows;
}

// createDataSet must come first, because appendRecord needs the fields in place; each row's four
// values map to the fields by position.
void fill(TClientDataSet &ds)
{
    ds.createDataSet(packetFields());
    for (const QVariantList &row : awkwardRows())
        ds.appendRecord(row);
}

// The ASSERTs on field and record counts stop the test before at() or next() could run past the
// end.
void expectSameContent(TClientDataSet &ds)
{
    ASSERT_EQ(ds.fieldDefs().size(), 4);
    for (int i = 0; i < 4; ++i) {
        const TFieldDef expected = packetFields().at(i);
        EXPECT_EQ(ds.fieldDefs().at(i).name, expected.name);
        EXPECT_EQ(ds.fieldDefs().at(i).type, expected.type);
        EXPECT_EQ(ds.fieldDefs().at(i).size, expected.size);
        EXPECT_EQ(ds.fieldDefs().at(i).required, expected.required);
    }
    ASSERT_EQ(ds.recordCount(), awkwardRows().size());
    // Rows are compared in insertion order, so this relies on the packet carrying rows as
    // appended, whatever index the source had.
    ds.first();
    for (const QVariantList &row : awkwardRows()) {
        for (int i = 0; i < row.size(); ++i) {
            SCOPED_TRACE(i);
            // A cell given as QVariant() must come back null and read as an invalid QVariant; a
            // non-null cell must come back equal in type and content.
            EXPECT_EQ(ds.fields(i).isNull(), row.at(i).isNull());
            EXPECT_EQ(ds.fields(i).value(), row.at(i).isNull() ? QVariant() : row.at(i));
        }
        ds.next();
    }
}

TEST(DataPacket, RoundTripsThroughBothForms)
{
    TClientDataSet source;
    fill(source);
    source.setIndexFieldNames(QStringLiteral("DSCAPTION")); // the packet keeps insertion order

    TClientDataSet fromObject;
    fromObject.setData(source.data());
    expectSameContent(fromObject);

    // The byte writer is separate from data(). Both exports are reloaded so that each reader is
    // checked against the same content.
    const QByteArray bytes = source.dataBytes();
    TClientDataSet fromBytes;
    fromBytes.setData(bytes);
    expectSameContent(fromBytes);

    // The fast writer says exactly what the JSON object says, and survives a second trip.
    QJsonParseError error;
    const QJsonDocument parsed = QJsonDocument::fromJson(bytes, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_EQ(parsed.object(), source.data());
    // A second trip must give identical bytes, so nothing is lost or escaped differently when the
    // packet is reloaded and written again.
    EXPECT_EQ(fromBytes.dataBytes(), bytes);
    EXPECT_EQ(fromObject.data(), source.data());
}

TEST(DataPacket, WireFormIsTheAgreedOne)
{
    TClientDataSet ds;
    ds.createDataSet({{QStringLiteral("CDMENUITEM"), TFieldType::String, 20},
                      {QStringLiteral("NRNIVEL"), TFieldType::Integer, 0, true},
                      {QStringLiteral("FGIMAGEM"), TFieldType::Graphic}});
    // "BM" appears as base64 "Qk0=" in the expected text below.
    ds.appendRecord({QStringLiteral("01"), 0, QByteArray("BM")});
    // This row has only two values for three fields, and the trailing graphic comes out as null.
    ds.appendRecord({QVariant(), -1});
    // The expected text fixes the key order and leaves out "size" for integer and graphic fields.
    // "nullable" is the opposite of required, so NRNIVEL, which is required, gives false.
    EXPECT_EQ(ds.dataBytes(), QByteArray(R"({"fields":[)"
                                         R"({"name":"CDMENUITEM","type":"string","size":20,"nullable":true},)"
                                         R"({"name":"NRNIVEL","type":"integer","nullable":false},)"
                                         R"({"name":"FGIMAGEM","type":"graphic","nullable":true}],)"
                                         R"("rows":[["01",0,"Qk0="],[null,-1,null]]})"));
}

TEST(DataPacket, EmptyPacketGivesAnEmptyDataSet)
{
    TClientDataSet ds;
    ds.setData(QByteArray(R"({"fields":[{"name":"DSBPL","type":"string","size":10}],"rows":[]})"));
    EXPECT_TRUE(ds.active());
    EXPECT_TRUE(ds.isEmpty());
    EXPECT_EQ(ds.fieldDefs().at(0).required, false); // "nullable" left out: nulls allowed
    EXPECT_TRUE(isDataPacket(ds.data()));
    // "fields" must be an array; a number there, with no "rows", is not a packet.
    EXPECT_FALSE(isDataPacket(QJsonObject{{QStringLiteral("fields"), 1}}));
}

TEST(DataPacket, MalformedPacketsAreRefusedWholeAndChangeNothing)
{
    // CD is a required string of at most 3 characters, NR an integer and IMG a graphic; every
    // rows() case below is judged against this schema.
    const char *const head =
        R"({"fields":[{"name":"CD","type":"string","size":3,"nullable":false},{"name":"NR","type":"integer"},)"
        R"({"name":"IMG","type":"graphic"}],"rows":)";
    struct Case
    {
        QByteArray json;
        // The fragment is matched with contains(), so the wording around it may change.
        const char *expected; // part of the message
    };
    // This closes the object that head leaves open after "rows":, so only the rows array varies
    // from case to case.
    auto rows = [head](const char *rowsJson) -> QByteArray { return QByteArray(head) + rowsJson + '}'; };
    // Row numbers in messages count from 1. The last case fails only at row 3, so rows already
    // read must be dropped, not half applied. The four repeated four-byte sequences are reported
    // as 4 characters, not as byte or unit counts.
    const Case cases[] = {
        {"", "JSON malformado"},
        {"not json", "JSON malformado"},
        {QByteArray(rows("[]") + " x"), "JSON malformado"},
        {"[1,2]", "objeto"},
        {"{}", "\"fields\""},
        {R"({"fields":[],"rows":[]})", "vazia"},
        {R"({"fields":{"A":1},"rows":[]})", "\"fields\""},
        {R"({"fields":[{"name":"A","type":"integer"}]})", "\"rows\""},
        {R"({"fields":[{"name":"A","type":"integer"}],"rows":{}})", "\"rows\""},
        {R"({"fields":["A"],"rows":[]})", "campo 1"},
        {R"({"fields":[{"type":"integer"}],"rows":[]})", "nome"},
        {R"({"fields":[{"name":"","type":"integer"}],"rows":[]})", "nome"},
        {R"({"fields":[{"name":"A","type":"float"}],"rows":[]})", "tipo desconhecido \"float\""},
        {R"({"fields":[{"name":"A"}],"rows":[]})", "tipo desconhecido"},
        {R"({"fields":[{"name":"A","type":"string"}],"rows":[]})", "tamanho"},
        {R"({"fields":[{"name":"A","type":"string","size":0}],"rows":[]})", "tamanho"},
        {R"({"fields":[{"name":"A","type":"string","size":2.5}],"rows":[]})", "tamanho"},
        {R"({"fields":[{"name":"A","type":"string","size":"20"}],"rows":[]})", "tamanho"},
        {R"({"fields":[{"name":"A","type":"integer","nullable":"no"}],"rows":[]})", "nullable"},
        {R"({"fields":[{"name":"A","type":"integer"},{"name":"a","type":"integer"}],"rows":[]})", "repetido"},
        {rows(R"([1])"), "linha 1: esperada uma lista"},
        {rows(R"([["a",1,null],["b",2]])"), "linha 2: 2 valores para 3 campos"},
        {rows(R"([["a",1,null,null]])"), "linha 1: 4 valores para 3 campos"},
        {rows(R"([["a","1",null]])"), "linha 1, coluna NR: esperado um número inteiro, recebido um texto"},
        {rows(R"([["a",1.5,null]])"), "linha 1, coluna NR: o número 1.5 não é inteiro"},
        {rows(R"([["a",2147483648,null]])"), "32 bits"},
        {rows(R"([["a",-2147483649,null]])"), "32 bits"},
        {rows(R"([["a",1e300,null]])"), "32 bits"},
        {rows(R"([["a",true,null]])"), "valor lógico"},
        {rows(R"([[1,1,null]])"), "coluna CD: esperado um texto"},
        {rows(R"([[{},1,null]])"), "coluna CD: esperado um texto, recebido um objeto"},
        {rows(R"([["abcd",1,null]])"), "linha 1, coluna CD: texto de 4 caracteres; o máximo é 3"},
        {rows("[[\"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\",1,null]]"),
         "4 caracteres"},
        {rows(R"([[null,1,null]])"), "coluna CD: valor nulo num campo obrigatório"},
        {rows(R"([["a",1,"@@@@"]])"), "coluna IMG: base64 inválido"},
        {rows(R"([["a",1,"QUI"]])"), "base64 inválido"},
        {rows(R"([["a",1,"Q"]])"), "base64 inválido"},
        {rows(R"([["a",1,12]])"), "coluna IMG: esperado um texto em base64"},
        {rows(R"([["a",1,null],["b",2,null],["c",3,"Qk0=="]])"), "linha 3, coluna IMG"},
    };

    TClientDataSet ds;
    ds.createDataSet(packetFields());
    // Three values for four fields, so FGIMAGEM stays null.
    ds.appendRecord({QStringLiteral("01"), QStringLiteral("Arquivo"), 0});
    ds.appendRecord({QStringLiteral("02"), QStringLiteral("Editar"), 1});
    ds.setIndexFieldNames(QStringLiteral("CDMENUITEM"));
    // Moving to the last record makes recNo 2, so a refused load that reset the cursor to 1 would
    // be caught below.
    ds.last();
    const QByteArray before = ds.dataBytes();

    for (const Case &c : cases) {
        SCOPED_TRACE(c.json.toStdString());
        try {
            ds.setData(c.json);
            ADD_FAILURE() << "accepted";
        } catch (const EDatabaseError &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Pacote de dados inválido: "))) << e.what();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.expected))) << e.what();
        }
        // The object form is checked the same way.
        const QJsonDocument document = QJsonDocument::fromJson(c.json);
        // Input that is not a JSON object, such as "not json" or "[1,2]", has no object form and
        // is only tried as bytes.
        if (document.isObject()) {
            EXPECT_THROW(ds.setData(document.object()), EDatabaseError);
        }

        // After every case, the records, cursor and index are all checked against their state
        // before any load was tried.
        EXPECT_EQ(ds.dataBytes(), before);
        EXPECT_EQ(ds.recNo(), 2);
        EXPECT_EQ(ds.indexFieldNames(), QStringLiteral("CDMENUITEM"));
    }
    // And what was refused may still be followed by a good packet.
    ds.setData(rows(R"([["a",1,"Qk0="]])"));
    // A valid packet with a different schema still loads after all the refusals, so no refused
    // load leaves the data set stuck.
    EXPECT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("IMG")).asBytes(), QByteArray("BM"));
}

TEST(DataPacket, SizesCountCharactersNotUnits)
{
    // Size is 3, and the three characters take five UTF-16 units (two per emoji, one for ç); the
    // load succeeds only because sizes count characters.
    const QByteArray json = "{\"fields\":[{\"name\":\"A\",\"type\":\"string\",\"size\":3}],\"rows\":"
                            "[[\"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xC3\xA7\"]]}";
    TClientDataSet ds;
    ds.setData(json);
    EXPECT_EQ(ds.fields(0).asString(), Emoji + Emoji + QString::fromUtf8("ç"));
}

// The bytes reader takes a fast road of its own; whatever it accepts must be accepted, with the
// same content, by the QJsonDocument road, and whatever that refuses it must refuse.
TEST(DataPacket, BothReadersAgreeOnDamagedPackets)
{
    TClientDataSet ds;
    fill(ds);
    // Mutations start from a valid packet built from the awkward rows, so many edits land inside
    // strings and numbers that test escapes and limits.
    const QByteArray original = ds.dataBytes();
    // Tokens are inserted whole, so the edits produce escapes, raw multi-byte sequences, number
    // forms and structure that single byte changes would rarely build.
    const QByteArray tokens[] = {"\\u00e7",
                                 "\\ud83d\\ude00",
                                 "\\ud800",
                                 "\\",
                                 "\"",
                                 "\xC3\xA7",
                                 "\xC3",
                                 "\xED\xA0\x80",
                                 "\xF4\x90\x80\x80",
                                 "\xE0\x80\xAF",
                                 "1e3",
                                 "-0",
                                 "01",
                                 "1.",
                                 ".5",
                                 "2147483647",
                                 "2147483648",
                                 "1E-2",
                                 "null",
                                 "true",
                                 "[",
                                 "]",
                                 "{",
                                 "}",
                                 ",",
                                 ":",
                                 " ",
                                 "\t",
                                 "\x01",
                                 QByteArray(1, '\0'),
                                 "\"rows\":[]",
                                 "\"fields\":[]",
                                 "\xEF\xBB\xBF"};
    // A fixed seed makes every run damage the packets the same way, so a failure can be
    // reproduced.
    quint32 seed = 12345;
    // Each call is a linear congruential step modulo 2^32, through quint32 wraparound. The low
    // bits of such a generator cycle quickly, so they are shifted away. From 12345 the first step
    // gives 87628868, shifted 342300, and random(3) returns 0, so round one makes one edit.
    auto random = [&seed](quint32 bound) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % bound;
    };

    int accepted = 0;
    for (int round = 0; round < 4000; ++round) {
        QByteArray damaged = original;
        const int edits = 1 + int(random(3));
        for (int e = 0; e < edits; ++e) {
            // damaged is never empty here because of the break below; an empty array would make
            // random take a remainder by zero.
            const int at = int(random(quint32(damaged.size())));
            switch (random(4)) {
            case 0:
                damaged[at] = char(random(256));
                break;
            case 1:
                // QByteArray::remove cuts a length that runs past the end down to the bytes that
                // remain.
                damaged.remove(at, 1 + int(random(4)));
                break;
            case 2:
                damaged.insert(at, tokens[random(std::size(tokens))]);
                break;
            default:
                // Truncating at position 0 empties the packet, which ends this round's edits.
                damaged.truncate(at);
                break;
            }
            if (damaged.isEmpty())
                break;
        }

        // expected stays empty when either QJsonDocument or decodeDataPacket refuses the packet;
        // actual below uses the same convention.
        QByteArray expected;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(damaged, &error);
        if (error.error == QJsonParseError::NoError && document.isObject()) {
            try {
                const TPacketTable table = decodeDataPacket(document.object());
                // Both tables are re-encoded and the bytes compared, so this compares decoded
                // content; whitespace or escaping in the damaged input does not matter.
                expected = encodeDataPacketBytes(table.fields, table.rows);
            } catch (const EDatabaseError &) {
            }
        }
        QByteArray actual;
        try {
            const TPacketTable table = decodeDataPacket(damaged);
            actual = encodeDataPacketBytes(table.fields, table.rows);
        } catch (const EDatabaseError &) {
        }
        ASSERT_EQ(actual, expected) << "packet: " << damaged.toStdString();
        accepted += actual.isEmpty() ? 0 : 1;
    }
    EXPECT_GT(accepted, 100); // the damage must leave enough packets readable to compare content
}

} // namespace
