#pragma once

#include <QString>

namespace menucfg::server {

// Longest text, in characters, that an argument of a remote method may carry: the width of the
// column it is looked up in (plus a language prefix where one is allowed), so that an oversized
// code is refused before it reaches the cache or the database. -1 when the argument has no such
// bound of its own.
int argumentLimit(const QString &method, int index);

// A password longer than this is refused before it is hashed.
inline constexpr int MaxPasswordCharacters = 256;

} // namespace menucfg::server
