#pragma once

#include "RemoteResult.h"

#include <functional>

namespace menucfg::server {

class MenuRepository;
class ThreadConnections;

// Runs one piece of database work on this thread's connection and turns its failure into the
// error text of the answer; a connection that the database dropped is let go, so that the next
// call opens another.
RemoteResult withDatabase(ThreadConnections &connections,
                          const std::function<RemoteResult(MenuRepository &)> &work);

} // namespace menucfg::server
