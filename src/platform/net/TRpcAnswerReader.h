#pragma once

#include "ENetError.h"
#include "TRemoteValue.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// Reads the body of a JSON-RPC answer to one call: the envelope's checks (version, one of result
// and error, the call's id) and the result as a TRemoteValue, or the ENetError that tells the
// user what went wrong (BadAnswer, or Rpc for an error object).
//
// The answers that matter are menus of up to 100,000 rows, so the body is not made into a
// QJsonDocument: the envelope is walked over the bytes, and a data packet result stays bytes,
// which a dataset then reads directly. Only the small rest of the envelope, texts and plain
// values go through QJsonDocument. Anything outside the plain shape (a repeated key, a syntax
// fault, a byte-order mark) is read the plain way, through one QJsonDocument of the whole body,
// which thus decides what is accepted and what every refusal says.
class TRpcAnswerReader
{
public:
    TRpcAnswerReader(const QString &endPoint, const QString &method, int id);

    TRemoteValue read(QByteArray body) const;
    // The plain way, by which the fast one is checked.
    TRemoteValue readDocument(const QByteArray &body) const;

    // The JSON-RPC error object of a body (answers to refused calls are small), when it holds one.
    static bool errorObject(const QByteArray &body, int &code, QString &message);

private:
    ENetError badAnswer(const QString &why) const;
    void checkEnvelope(const QJsonObject &answer) const;

    QString m_endPoint;
    QString m_method;
    int m_id;
};
