// Enabling and disabling, deleting, the keys, and the commands' availability.
#include "TConfigMenuModel.h"
#include "TfrmConfigMenu.h"

#include <QAction>
#include <QLabel>

void TfrmConfigMenu::ppmHabilitaPopup() {}

void TfrmConfigMenu::mnuHabilitadoClick() {}

void TfrmConfigMenu::tbtExcluirClick() {}

void TfrmConfigMenu::tvwConfigMenuDblClick() {}

TComandosEditor TfrmConfigMenu::ComandosAtuais() const
{
    TComandosEditor comandos;
    comandos.tbtResetPadrao = tbtResetPadrao->isEnabled();
    comandos.tbtImportar = tbtImportar->isEnabled();
    comandos.tbtSalvar = tbtSalvar->isEnabled();
    comandos.tbtLimpaMenu = tbtLimpaMenu->isEnabled();
    comandos.tbtAlterar = tbtAlterar->isEnabled();
    comandos.tbtExcluir = tbtExcluir->isEnabled();
    comandos.tbtIncluir = tbtIncluir->isEnabled();
    return comandos;
}

void TfrmConfigMenu::AplicaComandos(const TComandosEditor &comandos)
{
    tbtResetPadrao->setEnabled(comandos.tbtResetPadrao);
    tbtImportar->setEnabled(comandos.tbtImportar);
    tbtSalvar->setEnabled(comandos.tbtSalvar);
    tbtLimpaMenu->setEnabled(comandos.tbtLimpaMenu);
    tbtAlterar->setEnabled(comandos.tbtAlterar);
    tbtExcluir->setEnabled(comandos.tbtExcluir);
    tbtIncluir->setEnabled(comandos.tbtIncluir);
}

void TfrmConfigMenu::tvwConfigMenuChange()
{
    const TMenuTree &arvore = FModelo->tvwConfigMenu();
    const TEstadoEdicao estado{FIncluindo, FAlterando, FModificado};
    AplicaComandos(DisponibilidadeComandos(ComandosAtuais(), arvore, estado));
    const TMenuNode *selecionado = arvore.Selected();
    if (selecionado && selecionado->Data())
        FPainelStatus1->setText(selecionado->Text());
}

void TfrmConfigMenu::tobMenusModified()
{
    FModificado = true;
    FPainelStatus0->setText(QStringLiteral("Modificado"));
    tbtSalvar->setEnabled(true);
}
