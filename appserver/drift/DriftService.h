#pragma once

#include "RemoteResult.h"

#include <QString>

namespace menucfg::server {

class ThreadConnections;

// How far the stored configurations of a system have drifted from its default menu: which of
// them lack screens of the current default menu (the screens the editor draws red for them) and
// which hold screens the default menu no longer has.
class DriftService
{
public:
    explicit DriftService(ThreadConnections &connections) : m_connections(connections) {}

    // One row per configuration and screen: TPCONFIG ("O" or "G"), CDDONO, NMDONO, TPDIVERGENCIA
    // ("F": the configuration lacks the default screen; "S": it holds a screen the default menu
    // does not), DSBPL, DSCAPTION (the default caption of a lacking screen, the stored caption of
    // a surplus one, without the own-caption marker; empty when it stores none). Operators
    // first, then groups, each by code; lacking screens first, in the default menu's order, then
    // the surplus ones in the configuration's order. Configurations in step make no row. The
    // system code may carry a language prefix (captions of that language); a system without a
    // default menu answers "ERRO_MENU" and the code.
    RemoteResult report(const QString &system);

private:
    ThreadConnections &m_connections;
};

} // namespace menucfg::server
