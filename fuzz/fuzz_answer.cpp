// Differential fuzzing of the editor's road from an answer's bytes to a dataset: the envelope
// walked over the bytes and the packet read from its own bytes must come to exactly what one
// QJsonDocument of the whole answer comes to (the same error, text, value or rows, the same
// refusal), and neither may crash.

#include "TClientDataSet.h"
#include "TRpcAnswerReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QByteArray outcome(const TRpcAnswerReader &reader, const QByteArray &body, bool fromBytes)
{
    TRemoteValue value;
    try {
        value = fromBytes ? reader.read(body) : reader.readDocument(body);
    } catch (const ENetError &error) {
        return "erro " + QByteArray::number(int(error.kind())) + ' ' + QByteArray::number(error.code()) +
               ' ' + error.message().toUtf8();
    }
    if (value.isText())
        return "texto " + value.text().toUtf8();
    if (value.isValue())
        return "valor " + QJsonDocument(QJsonArray{value.json()}).toJson(QJsonDocument::Compact);
    TClientDataSet ds;
    try {
        if (fromBytes)
            value.assignTo(ds);
        else
            ds.setData(value.packet());
    } catch (const EDatabaseError &error) {
        return "recusado " + error.message().toUtf8();
    }
    return "pacote " + ds.dataBytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    const TRpcAnswerReader reader(QStringLiteral("127.0.0.1:1"), QStringLiteral("GetMenu"), 1);
    const QByteArray fast = outcome(reader, body, true);
    const QByteArray plain = outcome(reader, body, false);
    if (fast != plain) {
        std::fprintf(stderr, "roads disagree:\n  bytes:    %s\n  document: %s\n", fast.constData(),
                     plain.constData());
        std::abort();
    }
    return 0;
}
