#pragma once

#include <QStringList>

// The commands of menucfg. Each takes its own arguments (the first is "menucfg <command>"), prints
// its result on standard output and its messages on standard error, and answers an exit code
// (CodigoSaida.h). A failure with its message comes out as EFalhaCli (TSessaoCli.h).
int ComandoExport(const QStringList &argumentos);
int ComandoImport(const QStringList &argumentos);
int ComandoDiff(const QStringList &argumentos);
int ComandoEffective(const QStringList &argumentos);
int ComandoDrift(const QStringList &argumentos);
int ComandoHistory(const QStringList &argumentos);
