#include "TRegistroModulos.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

// Libraries may be loaded from any thread; the record is tiny, one lock is enough.
QMutex &trava()
{
    static QMutex mutex;
    return mutex;
}

QStringList &classes()
{
    static QStringList lista;
    return lista;
}

} // namespace

void TRegistroModulos::Registra(const QString &classe)
{
    QMutexLocker locker(&trava());
    if (!classes().contains(classe))
        classes().append(classe);
}

void TRegistroModulos::Remove(const QString &classe)
{
    QMutexLocker locker(&trava());
    classes().removeAll(classe);
}

bool TRegistroModulos::Registrado(const QString &classe)
{
    QMutexLocker locker(&trava());
    return classes().contains(classe);
}

QStringList TRegistroModulos::Registrados()
{
    QMutexLocker locker(&trava());
    return classes();
}
