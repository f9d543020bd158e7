/*
 * Checks how TRemoteValue::fromJson sorts JSON: a string is Text, an object whose "fields" and
 * "rows" are both arrays is a DataPacket even with extra keys, and anything else is a Value.
 * json() returns the input unchanged, and text() and packet() are empty unless the kind matches. A
 * default-constructed value is null and of kind Value.
 */
#include "TRemoteValue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

TEST(TRemoteValue, TellsTextsFromDataPacketsFromPlainValues)
{
    const struct
    {
        const char *json;
        TRemoteValue::Kind kind;
    } cases[] = {
        {R"(["ERRO_MENU GER"])", TRemoteValue::Kind::Text},
        {R"([""])", TRemoteValue::Kind::Text},
        {R"([{"fields":[],"rows":[]}])", TRemoteValue::Kind::DataPacket},
        {R"([{"fields":[{"name":"A","type":"integer"}],"rows":[[1]],"extra":0}])",
         TRemoteValue::Kind::DataPacket},
        {R"([{"fields":[]}])", TRemoteValue::Kind::Value},
        {R"([{"fields":{},"rows":[]}])", TRemoteValue::Kind::Value},
        {R"([{}])", TRemoteValue::Kind::Value},
        {R"([true])", TRemoteValue::Kind::Value},
        {R"([0])", TRemoteValue::Kind::Value},
        {R"([null])", TRemoteValue::Kind::Value},
        {R"([[1,2]])", TRemoteValue::Kind::Value},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        // Each case is wrapped in an array so that scalars and null can pass through a document
        // whose top level is an array.
        const QJsonValue json = QJsonDocument::fromJson(c.json).array().first();
        const TRemoteValue value = TRemoteValue::fromJson(json);
        EXPECT_EQ(value.kind(), c.kind);
        EXPECT_EQ(value.json(), json);
        // text() is empty for every kind but Text, and for the empty string of the [""] case.
        EXPECT_EQ(value.text().isEmpty(), c.kind != TRemoteValue::Kind::Text || json.toString().isEmpty());
        // packet() is non-empty only for a DataPacket, even the one with empty fields and rows.
        EXPECT_EQ(value.packet().isEmpty(), c.kind != TRemoteValue::Kind::DataPacket);
    }
    EXPECT_TRUE(TRemoteValue().isNull());
    EXPECT_TRUE(TRemoteValue().isValue());
}

} // namespace
