#pragma once

#include "MenucfgHostExport.h"

#include <QString>
#include <QStringList>

// The host's run-time record of the modules in memory: a module library registers the class of
// its screen when it is loaded and takes it off when it is unloaded. Lives in the shared host
// library, so the host and every module see one record.
class MENUCFG_HOST_EXPORT TRegistroModulos
{
public:
    static void Registra(const QString &classe);
    static void Remove(const QString &classe);
    static bool Registrado(const QString &classe);
    static QStringList Registrados();
};
