#pragma once

#include "MenuService.h"
#include "RpcDispatcher.h"
#include "drift/DriftService.h"
#include "history/HistoryService.h"

namespace menucfg::server {

// The server object "Bib.rdmDBGeral": its remote methods, their positional arguments and the
// service call behind each.
inline const QString ServerObjectName = QStringLiteral("Bib.rdmDBGeral");

void registerRdmDBGeral(RpcDispatcher &dispatcher, MenuService &service);

// The methods of our own beside them: the revisions of a configuration and the audit log.
void registerHistoryMethods(RpcDispatcher &dispatcher, HistoryService &history);

// How the configurations of a system drifted from its default menu.
void registerDriftMethods(RpcDispatcher &dispatcher, DriftService &drift);

} // namespace menucfg::server
