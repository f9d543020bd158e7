#include "TClientDataSet.h"
#include "TRpcAnswerReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString EndPoint = QStringLiteral("127.0.0.1:8080");
const QString Method = QStringLiteral("GetMenu");
constexpr int Id = 7;

// What an answer comes to in the editor: the error a call raises, or the result and, for a data
// packet, what a dataset holds after taking it (or what it says when it refuses it).
QString outcome(const std::function<TRemoteValue()> &read, bool fromBytes)
{
    TRemoteValue value;
    try {
        value = read();
    } catch (const ENetError &error) {
        return QStringLiteral("erro %1 %2: %3").arg(int(error.kind())).arg(error.code()).arg(error.message());
    }
    if (value.isText())
        return QStringLiteral("texto: ") + value.text();
    if (value.isValue())
        return QStringLiteral("valor: ") +
               QString::fromUtf8(QJsonDocument(QJsonArray{value.json()}).toJson(QJsonDocument::Compact));
    TClientDataSet ds;
    try {
        if (fromBytes)
            value.assignTo(ds);
        else
            ds.setData(value.packet());
    } catch (const EDatabaseError &error) {
        return QStringLiteral("pacote recusado: ") + error.message();
    }
    return QStringLiteral("pacote: ") + QString::fromUtf8(ds.dataBytes());
}

// The editor's road (envelope over the bytes, packet read from its bytes) against the plain one
// (one QJsonDocument of the body, the packet read from its JSON object).
void expectSameOutcome(const QByteArray &body)
{
    const TRpcAnswerReader reader(EndPoint, Method, Id);
    const QString fast = outcome([&] { return reader.read(body); }, true);
    const QString plain = outcome([&] { return reader.readDocument(body); }, false);
    ASSERT_EQ(fast.toStdString(), plain.toStdString()) << "answer: " << body.toStdString();
}

QByteArray menuPacket()
{
    TClientDataSet ds;
    ds.createDataSet({{QStringLiteral("CDMENUITEM"), TFieldType::String, 20, true},
                      {QStringLiteral("DSCAPTION"), TFieldType::String, 80},
                      {QStringLiteral("NRNIVEL"), TFieldType::Integer},
                      {QStringLiteral("FGIMAGEM"), TFieldType::Graphic}});
    ds.appendRecord({QStringLiteral("01"), QString::fromUtf8("¤Configuração \"já\"\t"), 0, QByteArray("BM")});
    ds.appendRecord({QStringLiteral("01.01"), QStringLiteral("&Abrir"), 1, QVariant()});
    ds.appendRecord({QStringLiteral("XXX.GER10100"), QVariant(), -2147483647 - 1, QVariant()});
    return ds.dataBytes();
}

QByteArray answer(const QByteArray &result)
{
    return R"({"jsonrpc":"2.0","id":7,"result":)" + result + "}";
}

TEST(TRpcAnswerReader, ReadsEveryShapeOfAnswerAsTheDocumentDoes)
{
    const QByteArray packet = menuPacket();
    const QByteArray rowsFirst = R"({"rows":[["01"]],"extra":{"a":[1,{}]},"fields":[{"name":"A","type":)"
                                 R"("string","size":2}]})";
    const QByteArray bodies[] = {
        answer(packet),
        answer(rowsFirst),
        R"( {"result":)" + packet + R"(, "id" : 7 ,"jsonrpc":"2.0"} )" + "\r\n",
        answer(R"("ERRO_MENU GER: sem \"menu\" \u00e7 \ud83d\ude00")"),
        answer(R"("")"),
        answer("true"),
        answer("null"),
        answer("-12.5e1"),
        answer("[1,[2,{}]]"),
        answer(R"({"fields":[]})"),
        answer(R"({"fields":{},"rows":[]})"),
        answer(R"({"fields":[],"rows":[]})"),             // a packet that every dataset refuses
        answer(R"({"fields":[],"rows":[],"fields":{}})"), // a repeated key: the document decides
        answer(R"({"fields":[{"name":"A","type":"integer"}],"rows":[[1.5]]})"),
        R"({"jsonrpc":"2.0","id":7,"result":1,"result":)" + packet + "}",
        R"({"jsonrpc":"2.0","jsonrpc":"1.0","id":7,"result":)" + packet + "}",
        R"({"jsonrpc":"2.0","id":8,"result":)" + packet + "}",
        R"({"jsonrpc":"2.0","id":"7","result":)" + packet + "}",
        R"({"jsonrpc":"2.0","result":)" + packet + "}",
        R"({"jsonrpc":"2.0","id":7,"result":1,"error":{"code":1,"message":"x"}})",
        R"({"jsonrpc":"2.0","id":7,"error":{"code":-32601,"message":"Método desconhecido"}})",
        R"({"jsonrpc":"2.0","id":null,"error":"x"})",
        "\xEF\xBB\xBF" + answer(packet),
        // Raw control characters (which QJsonDocument lets through) and a key that begins with a
        // byte-order mark: read the plain way, and the packet taken from that reading as it is.
        answer("{\"fields\":[{\"name\":\"A\x01\",\"\xEF\xBB\xBF"
               "type\":\"string\",\"size\":2}],\"rows\":[]}"),
        answer("{\"fields\":[],\"\xEF\xBB\xBFrows\":[]}"), // not a packet: the mark is part of the key
        answer(R"({"fields":[{"name":"A","type":"string","size":2}],"rows":[[")"
               "\xEF\xBB\xBF"
               R"("],["\ufeffB"]]})"),
        answer(packet) + "x",
        answer(packet + "]"),
        answer("[" + packet),
        "",
        "[]",
        "{}",
    };
    for (const QByteArray &body : bodies)
        expectSameOutcome(body);
}

TEST(TRpcAnswerReader, APacketResultStaysTheAnswersBytes)
{
    const QByteArray packet = menuPacket();
    const TRemoteValue value = TRpcAnswerReader(EndPoint, Method, Id).read(answer(packet));
    ASSERT_TRUE(value.isDataPacket());
    EXPECT_EQ(value.packetBytes(), packet);
    EXPECT_EQ(value.packet(), QJsonDocument::fromJson(packet).object());
    EXPECT_EQ(value.json(), QJsonValue(QJsonDocument::fromJson(packet).object()));
    EXPECT_FALSE(value.isNull());
}

// Random damage to a real answer: whatever the fast road makes of it, the plain road must make
// the same, down to the message of a refusal.
TEST(TRpcAnswerReader, BothRoadsAgreeOnDamagedAnswers)
{
    const QByteArray original = answer(menuPacket());
    const QByteArray tokens[] = {"\\u00e7",
                                 "\\ud800",
                                 "\\",
                                 "\"",
                                 "\xC3\xA7",
                                 "\xC3",
                                 "\xED\xA0\x80",
                                 "1e3",
                                 "-0",
                                 "01",
                                 "1.",
                                 "null",
                                 "true",
                                 "[",
                                 "]",
                                 "{",
                                 "}",
                                 ",",
                                 ":",
                                 " ",
                                 "\x01",
                                 "\"id\":7,",
                                 "\"result\":0,",
                                 "\"rows\":[],",
                                 "\"fields\":[],",
                                 "\xEF\xBB\xBF"};
    quint32 seed = 4242;
    auto random = [&seed](quint32 bound) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % bound;
    };
    for (int round = 0; round < 3000; ++round) {
        QByteArray damaged = original;
        const int edits = 1 + int(random(2));
        for (int e = 0; e < edits && !damaged.isEmpty(); ++e) {
            const int at = int(random(quint32(damaged.size())));
            switch (random(3)) {
            case 0:
                damaged[at] = char(random(256));
                break;
            case 1:
                damaged.remove(at, 1 + int(random(3)));
                break;
            default:
                damaged.insert(at, tokens[random(std::size(tokens))]);
                break;
            }
        }
        expectSameOutcome(damaged);
    }
}

} // namespace
