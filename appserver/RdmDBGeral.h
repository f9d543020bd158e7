#pragma once

#include "MenuService.h"
#include "RpcDispatcher.h"

namespace menucfg::server {

// The server object "Bib.rdmDBGeral": its remote methods, their positional arguments and the
// service call behind each.
inline const QString ServerObjectName = QStringLiteral("Bib.rdmDBGeral");

void registerRdmDBGeral(RpcDispatcher &dispatcher, MenuService &service);

} // namespace menucfg::server
