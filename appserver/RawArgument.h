#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace menucfg::server {

// Where one positional argument of a call stands in the request's bytes, so that a large data
// packet can be read row by row where it lies instead of being parsed whole first.
struct RawArgument
{
    QString method;      // the call's "method", when it is a plain text
    qsizetype begin = 0; // the argument's first byte ('{')
    qsizetype end = 0;   // one past its last byte ('}')
};

// Finds argument `index` of "params" in a JSON-RPC call object, when it is an object. Answers
// nothing when the body is not shaped so (not an object, "params" or "method" twice, escapes in
// the method's name, broken JSON): the caller then reads the body the ordinary way, which reports
// whatever is wrong with it.
std::optional<RawArgument> findRawArgument(QByteArrayView body, int index);

} // namespace menucfg::server
