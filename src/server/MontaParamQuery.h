#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <utility>

using TParametroQuery = std::pair<QString, QVariant>;

// The parameter text of GetQueryData: for each pair, in order, NAME=TTTTvalue and CR LF, where
// TTTT is the value's type code in four digits: 0001 null (no value), 0003 integer, 0007 date
// and time written "dd/mm/yyyy hh:nn:ss", 0256 text.
//
// A name that is empty or holds "=", a line break in a name or a value (it would start a line
// of its own on the server), and a value of any other type raise std::invalid_argument.
QString MontaParamQuery(const QList<TParametroQuery> &parametros);
