#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace menucfg::server {

// One parameter of a query as the client writes it: NAME=TTTTvalue, where TTTT is the variant
// type code of the value in four digits.
struct QueryParam
{
    enum class Type
    {
        Null,
        Integer,
        DateTime,
        Text
    };

    QString name; // upper case
    Type type = Type::Null;
    QVariant value; // null for Null; int, QDateTime or QString otherwise
};

struct ParamTextResult
{
    QList<QueryParam> params;
    QString error; // empty when the text was read whole

    bool ok() const { return error.isEmpty(); }
};

// Reads a parameter text: lines NAME=TTTTvalue ended by CR LF. Type codes: 0000 and 0001 null
// (no value), 0002 and 0003 integer, 0007 date and time as "dd/mm/yyyy hh:nn:ss", 0008 and 0256
// text. Anything else, a repeated name or a malformed line is refused with a Portuguese reason.
ParamTextResult parseParamText(const QString &text);

QString paramTypeName(QueryParam::Type type);

} // namespace menucfg::server
