// Differential fuzzing of the data packet readers: the bytes reader must accept exactly what the
// QJsonDocument road accepts, with the same content, and neither may crash. The same input also
// goes through the filter parser of the dataset.

#include "TClientDataSet.h"
#include "TDataPacket.h"

#include <QJsonDocument>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Reference road: parse with QJsonDocument, then use the object overload of decodeDataPacket; a
// JSON error or a non-object input counts as refused.
QByteArray readThroughDocument(const QByteArray &bytes, bool &ok)
{
    ok = false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {};
    try {
        const TPacketTable table = decodeDataPacket(document.object());
        ok = true;
        // Both roads re-encode with the same encoder, so their tables compare byte for byte.
        return encodeDataPacketBytes(table.fields, table.rows);
    } catch (const EDatabaseError &) {
        return {};
    }
}

// Candidate road: the bytes overload of decodeDataPacket, with no intermediate document.
QByteArray readBytes(const QByteArray &bytes, bool &ok)
{
    ok = false;
    try {
        const TPacketTable table = decodeDataPacket(bytes);
        ok = true;
        return encodeDataPacketBytes(table.fields, table.rows);
    } catch (const EDatabaseError &) {
        return {};
    }
}

// Uses the input as a filter expression over a small dataset with string, integer and graphic
// fields, and visits every row that passes. Refusals are expected and ignored; only a crash
// counts.
void filterThroughMenu(const QByteArray &bytes)
{
    TClientDataSet ds;
    ds.createDataSet({{QStringLiteral("CDMENUITEM"), TFieldType::String, 20},
                      {QStringLiteral("NRTIPOMENU"), TFieldType::Integer},
                      {QStringLiteral("FGIMAGEM"), TFieldType::Graphic}});
    // The first row leaves FGIMAGEM unset, so filters also meet a missing value.
    ds.appendRecord({QStringLiteral("01"), -1});
    ds.appendRecord({QStringLiteral("02"), 3, QByteArray("BM")});
    try {
        ds.setFilter(QString::fromUtf8(bytes));
        ds.setFiltered(true);
        for (ds.first(); !ds.eof(); ds.next())
            (void)ds.fields(0).asString();
    } catch (const EDatabaseError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    bool documentOk = false;
    bool bytesOk = false;
    const QByteArray expected = readThroughDocument(bytes, documentOk);
    const QByteArray actual = readBytes(bytes, bytesOk);
    // A different acceptance or different content aborts, so the fuzzer keeps the input.
    if (documentOk != bytesOk || expected != actual) {
        std::fprintf(stderr, "readers disagree: document %d, bytes %d\n", documentOk, bytesOk);
        std::abort();
    }
    // Only inputs under 200 bytes go to the filter parser.
    if (size < 200)
        filterThroughMenu(bytes);
    return 0;
}
