/*
 * Checks and unwraps the body of a JSON-RPC answer. read walks the top-level object with
 * TJsonScanner to find the single "result" value and, for an object result, whether it has the
 * shape of a data packet. It then parses only the envelope with the result cut out, runs
 * checkEnvelope on it, and returns the result either as the body's own bytes or as a small parsed
 * value. A scanner refusal, a missing result or an envelope that fails to parse sends the whole
 * body through readDocument, which runs the same checkEnvelope. checkEnvelope throws ENetError for
 * every refusal, and also for a well-formed server error.
 */
#include "TRpcAnswerReader.h"

#include "TJsonScanner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

namespace {

// Fills code and message only when "error" is an object; a missing code reads as 0 and a missing
// message as empty.
bool jsonRpcError(const QJsonObject &answer, int &code, QString &message)
{
    const QJsonValue error = answer.value(QLatin1String("error"));
    if (!error.isObject())
        return false;
    const QJsonObject object = error.toObject();
    code = object.value(QLatin1String("code")).toInt();
    message = object.value(QLatin1String("message")).toString();
    return true;
}

bool sameId(const QJsonValue &value, int id)
{
    // JSON numbers are doubles, so 7 and 7.0 both match id 7; the string "7" does not.
    return value.isDouble() && value.toDouble() == id;
}

QString wrongId(const QJsonValue &answerId, int id)
{
    // Any value is wrapped in a one-item array so that it serializes, then the brackets are cut:
    // ["x"] shows as "x" with its quotes, and [null] shows as null.
    const QByteArray asJson = QJsonDocument(QJsonArray{answerId}).toJson(QJsonDocument::Compact);
    const QString shown = answerId.isUndefined() ? QStringLiteral("ausente")
                                                 : QString::fromUtf8(asJson.mid(1, asJson.size() - 2));
    return QStringLiteral("identificação %1 em vez de %2").arg(shown, QString::number(id));
}

enum class TFormaResultado
{
    Pacote,  // an object whose "fields" and "rows" are lists
    Outro,   // any other value
    Incerto, // an object with a repeated "fields" or "rows": the document says which one counts
};

// Walks over an object result, noting whether it has the shape of a data packet.
TFormaResultado scanObjectResult(TJsonScanner &json)
{
    // Starts on the opening brace and leaves the scanner just past the closing one, so the caller
    // can read the result's end position.
    json.expect('{');
    if (json.take('}'))
        return TFormaResultado::Outro;
    bool lista[2] = {false, false};
    bool visto[2] = {false, false};
    bool repetido = false;
    do {
        // A matching key's index selects its slot in lista and visto; every other key is only
        // skipped.
        const int key = json.readKey({QLatin1String("fields"), QLatin1String("rows")});
        if (key >= 0) {
            repetido = repetido || visto[key];
            visto[key] = true;
            // Only the first character is looked at, so an empty list also counts.
            lista[key] = json.peek() == '[';
        }
        json.skipValue();
    } while (json.take(','));
    json.expect('}');
    // With a repeated key, the copy that QJsonDocument keeps decides the shape, so the caller
    // parses the object to find out.
    if (repetido)
        return TFormaResultado::Incerto;
    return lista[0] && lista[1] ? TFormaResultado::Pacote : TFormaResultado::Outro;
}

} // namespace

bool TRpcAnswerReader::errorObject(const QByteArray &body, int &code, QString &message)
{
    return jsonRpcError(QJsonDocument::fromJson(body).object(), code, message);
}

TRpcAnswerReader::TRpcAnswerReader(const QString &endPoint, const QString &method, int id)
    : m_endPoint(endPoint), m_method(method), m_id(id)
{
}

ENetError TRpcAnswerReader::badAnswer(const QString &why) const
{
    return ENetError(ENetError::Kind::BadAnswer,
                     QStringLiteral("Resposta inválida do servidor de aplicação em %1 à chamada a %2: %3.")
                         .arg(m_endPoint, m_method, why));
}

TRemoteValue TRpcAnswerReader::read(QByteArray body) const
{
    const char *const begin = body.constData();
    const char *const end = begin + body.size();
    const char *resultStart = nullptr;
    const char *resultEnd = nullptr;
    TFormaResultado forma = TFormaResultado::Outro;
    try {
        TJsonScanner json(begin, end);
        json.ws();
        json.expect('{');
        do {
            const int key = json.readKey({QLatin1String("result")});
            // A second "result" leaves the plain shape; notPlain ends the walk through the catch
            // below, which hands the body to readDocument.
            if (key == 0 && resultStart)
                TJsonScanner::notPlain();
            if (key != 0) {
                json.skipValue();
                continue;
            }
            // The two positions bracket the result's bytes inside body, which stays unchanged
            // until the cut further down.
            resultStart = json.position();
            if (json.peek() == '{')
                forma = scanObjectResult(json);
            else
                json.skipValue();
            resultEnd = json.position();
        } while (json.take(','));
        json.expect('}');
        json.ws();
        // Anything after the closing brace other than whitespace is left to QJsonDocument to
        // judge.
        if (!json.atEnd())
            TJsonScanner::notPlain();
    } catch (const TJsonNotPlain &) {
        return readDocument(body);
    }
    if (!resultStart)
        return readDocument(body); // an error answer, or a broken one: small either way

    // The envelope with a stand-in for the result: the same checks as ever, on a small document.
    QByteArray envelope;
    // Example: {"jsonrpc":"2.0","id":3,"result":{...}} becomes
    // {"jsonrpc":"2.0","id":3,"result":0}, so checkEnvelope sees a result without the rows being
    // parsed.
    envelope.reserve((resultStart - begin) + 1 + (end - resultEnd));
    envelope.append(begin, resultStart - begin).append('0').append(resultEnd, end - resultEnd);
    const QJsonDocument document = QJsonDocument::fromJson(envelope);
    // If the cut envelope does not parse, the full parse reports the fault with its own message.
    if (!document.isObject())
        return readDocument(body);
    checkEnvelope(document.object());

    const qsizetype start = resultStart - begin;
    const qsizetype length = resultEnd - resultStart;
    if (forma == TFormaResultado::Pacote) {
        // The answer's own buffer becomes the packet's: cut, not copied.
        body.truncate(start + length);
        body.remove(0, start);
        return TRemoteValue::fromPacketBytes(std::move(body));
    }
    // fromRawData points into body without copying; body outlives every use of result in this
    // function.
    const QByteArray result = QByteArray::fromRawData(resultStart, length);
    if (forma == TFormaResultado::Incerto)
        return TRemoteValue::fromJson(QJsonDocument::fromJson(result).object());
    QByteArray alone; // a scalar is no document by itself: read as the one item of a list
    alone.reserve(length + 2);
    alone.append('[').append(result).append(']');
    // Example: the result true becomes [true] and item 0 gives the boolean; a string result comes
    // out as Kind::Text.
    return TRemoteValue::fromJson(QJsonDocument::fromJson(alone).array().at(0));
}

TRemoteValue TRpcAnswerReader::readDocument(const QByteArray &body) const
{
    QJsonParseError parseError;
    // Every body the fast path refuses ends here, so these messages are the ones shown for
    // malformed answers.
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw badAnswer(QStringLiteral("não é JSON (%1 na posição %2)")
                            .arg(parseError.errorString(), QString::number(parseError.offset)));
    if (!document.isObject())
        throw badAnswer(QStringLiteral("não é um objeto JSON"));
    const QJsonObject answer = document.object();
    checkEnvelope(answer);
    // A missing result cannot reach this line, because checkEnvelope throws for an answer with
    // neither key or with both.
    return TRemoteValue::fromJson(answer.value(QLatin1String("result")));
}

void TRpcAnswerReader::checkEnvelope(const QJsonObject &answer) const
{
    // A missing or non-string version reads as empty and is refused.
    if (answer.value(QLatin1String("jsonrpc")).toString() != QLatin1String("2.0"))
        throw badAnswer(QStringLiteral("falta \"jsonrpc\": \"2.0\""));

    const bool hasResult = answer.contains(QLatin1String("result"));
    const bool hasError = answer.contains(QLatin1String("error"));
    // Presence is what counts, so "result": null is a result; exactly one of the two keys must
    // appear.
    if (hasResult == hasError)
        throw badAnswer(hasResult ? QStringLiteral("traz \"result\" e \"error\" ao mesmo tempo")
                                  : QStringLiteral("não traz \"result\" nem \"error\""));

    const QJsonValue answerId = answer.value(QLatin1String("id"));
    if (hasError) {
        int code = 0;
        QString message;
        if (!jsonRpcError(answer, code, message))
            throw badAnswer(QStringLiteral("\"error\" não é um objeto"));
        // A request the server could not read is answered with a null id.
        if (!sameId(answerId, m_id) && !answerId.isNull())
            throw badAnswer(wrongId(answerId, m_id));
        // Every valid error answer ends in this throw, which carries the server's code as well as
        // its text.
        throw ENetError(ENetError::Kind::Rpc,
                        QStringLiteral("O servidor de aplicação recusou a chamada a %1: %2 (código %3)")
                            .arg(m_method, message, QString::number(code)),
                        code);
    }
    // This check runs only for a result answer; an error answer's id is checked in the branch
    // above.
    if (!sameId(answerId, m_id))
        throw badAnswer(wrongId(answerId, m_id));
}
