#include "TDisponibilidade.h"

#include "TMenuTree.h"
#include "TipoMenu.h"

TComandosEditor DisponibilidadeComandos(const TComandosEditor &atual, const TMenuTree &tvwConfigMenu,
                                        const TEstadoEdicao &estado)
{
    TComandosEditor comandos = atual;
    const TMenuNode *selecionado = tvwConfigMenu.Selected();
    if (!selecionado) {
        comandos.tbtAlterar = false;
        comandos.tbtExcluir = false;
        return comandos;
    }
    const TDadosMenu *dados = selecionado->Data();
    if (!dados)
        return comandos;

    const bool ocioso = !estado.FIncluindo && !estado.FAlterando;
    const bool editavel = ocioso && !TipoMenu::Desabilitado(dados->TipoMenu);
    const bool preenchida = !tvwConfigMenu.IsEmpty();
    comandos.tbtResetPadrao = ocioso;
    comandos.tbtImportar = comandos.tbtResetPadrao;
    comandos.tbtSalvar = estado.FModificado && comandos.tbtResetPadrao;
    comandos.tbtLimpaMenu = preenchida && comandos.tbtResetPadrao;
    comandos.tbtAlterar = preenchida && editavel;
    comandos.tbtExcluir = preenchida && editavel && dados->TipoMenu == TipoMenu::CriadoPeloUsuario;
    comandos.tbtIncluir = editavel;
    return comandos;
}

void MarcaModificado(TEstadoEdicao &estado, TComandosEditor &comandos)
{
    estado.FModificado = true;
    comandos.tbtSalvar = true;
}
