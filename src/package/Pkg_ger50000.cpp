/*
 * Exports the host's C entry points and registers the editor's class name while the library is
 * loaded. IniProc parses the parameter list and opens the operator or group editor. The two direct
 * entry points turn null string pointers into empty texts before opening the editor.
 */
#include "IniProcParametros.h"
#include "ModuloEntrada.h"
#include "TRegistroModulos.h"
#include "TfrmConfigMenu.h"

namespace {

// The module's record in the host's run-time while the library is in memory.
struct TRegistroModulo
{
    static QString classe() { return QString::fromLatin1(TfrmConfigMenu::staticMetaObject.className()); }

    TRegistroModulo() { TRegistroModulos::Registra(classe()); }
    ~TRegistroModulo() { TRegistroModulos::Remove(classe()); }
};

// A namespace-scope object: built when the library loads and destroyed when it unloads, so
// registration spans the library's lifetime.
const TRegistroModulo registro;

} // namespace

extern "C" {

MENUCFG_PACKAGE_EXPORT bool IniProc(const QVariant *Params, QString *Erro)
{
    // A null Params becomes an invalid QVariant, which the parser refuses.
    const std::optional<TIniProcParametros> parametros =
        LeParametrosIniProc(Params ? *Params : QVariant(), Erro);
    if (!parametros)
        return false;
    if (parametros->operador)
        TfrmConfigMenu::CriaMenuOperador(parametros->codigo, parametros->nome);
    else
        TfrmConfigMenu::CriaMenuGrupo(parametros->codigo, parametros->nome);
    return true;
}

MENUCFG_PACKAGE_EXPORT void CriaMenuOperador(const QString *code, const QString *name)
{
    // A null pointer is passed on as an empty text.
    TfrmConfigMenu::CriaMenuOperador(code ? *code : QString(), name ? *name : QString());
}

MENUCFG_PACKAGE_EXPORT void CriaMenuGrupo(const QString *code, const QString *name)
{
    TfrmConfigMenu::CriaMenuGrupo(code ? *code : QString(), name ? *name : QString());
}

} // extern "C"
