#include "DatabaseWork.h"

#include "MenuRepository.h"
#include "ThreadConnections.h"

namespace menucfg::server {

RemoteResult withDatabase(ThreadConnections &connections,
                          const std::function<RemoteResult(MenuRepository &)> &work)
{
    try {
        MenuRepository repo(connections.current());
        return work(repo);
    } catch (const DatabaseError &error) {
        if (error.connectionLost())
            connections.discardCurrent();
        qWarning("menucfg-server: %s", error.what());
        return errorText(error.message());
    } catch (const EDatabaseError &error) {
        return errorText(error.message());
    }
}

} // namespace menucfg::server
