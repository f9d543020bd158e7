#pragma once

#include <QtGlobal>

// The host services live in one shared library so that the host and every module it loads see
// the same service registry.
#if defined(MENUCFG_HOST_LIBRARY)
#define MENUCFG_HOST_EXPORT Q_DECL_EXPORT
#else
#define MENUCFG_HOST_EXPORT Q_DECL_IMPORT
#endif
