#pragma once

class TMenuTree;

// The enabled state of the editor's commands.
struct TComandosEditor
{
    bool tbtResetPadrao = false;
    bool tbtImportar = false;
    bool tbtSalvar = false;
    bool tbtLimpaMenu = false;
    bool tbtAlterar = false;
    bool tbtExcluir = false;
    bool tbtIncluir = false;

    friend bool operator==(const TComandosEditor &, const TComandosEditor &) = default;
};

// The editing state that the availability depends on.
struct TEstadoEdicao
{
    bool FIncluindo = false; // the properties panel is open to create an item
    bool FAlterando = false; // the properties panel is open to change the selected item
    bool FModificado = false;
};

// The commands' states after a change of the configured tree's selection or after any command,
// from the states they had. Without a selection only change and delete are disabled; a
// selected node without a record changes nothing.
TComandosEditor DisponibilidadeComandos(const TComandosEditor &atual, const TMenuTree &tvwConfigMenu,
                                        const TEstadoEdicao &estado);

// The modification mark: the configuration differs from what was loaded or saved.
void MarcaModificado(TEstadoEdicao &estado, TComandosEditor &comandos);
