#pragma once

// The entry points that the host resolves in the module library by name. They have C linkage so
// that their names stay unmangled; the host and the module are built with the same compiler and
// Qt, so Qt types may cross.

#include <QString>
#include <QVariant>

#if defined(MENUCFG_PACKAGE_LIBRARY)
#define MENUCFG_PACKAGE_EXPORT Q_DECL_EXPORT
#else
#define MENUCFG_PACKAGE_EXPORT Q_DECL_IMPORT
#endif

// Params holds a list whose elements 0, 1 and 2 are the kind ("O" for an operator, anything else
// a group), the code and the name. Returns after the editor has been closed and destroyed, with
// true; with false, and the reason in *Erro when Erro is given, when Params is no such list:
// nothing is opened then.
using TIniProc = bool (*)(const QVariant *Params, QString *Erro);
using TCriaMenu = void (*)(const QString *code, const QString *name);

inline constexpr const char *NomeIniProc = "IniProc";
inline constexpr const char *NomeCriaMenuOperador = "CriaMenuOperador";
inline constexpr const char *NomeCriaMenuGrupo = "CriaMenuGrupo";
