// Enabling and disabling, deleting, the keys, and the commands' availability.
#include "HostServices.h"
#include "TBarraPesquisa.h"
#include "TComandosEdicao.h"
#include "TConfigMenuModel.h"
#include "TMessages.h"
#include "TfrmConfigMenu.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>

// Only the editor's own items can be switched. A negative TipoMenu counts as disabled, and any
// other value as enabled.
void TfrmConfigMenu::ppmHabilitaPopup()
{
    const TMenuNode *selecionado = FModelo->tvwConfigMenu().Selected();
    const TDadosMenu *dados = selecionado ? selecionado->Data() : nullptr;
    // Items that the operator's groups grant are not his to switch off.
    if (!dados || !dados->Proprio) {
        mnuHabilitado->setEnabled(false);
        return;
    }
    mnuHabilitado->setChecked(dados->TipoMenu >= 0);
    mnuHabilitado->setEnabled(true);
}

void TfrmConfigMenu::mnuHabilitadoClick()
{
    TMenuNode *selecionado = FModelo->tvwConfigMenu().Selected();
    if (!selecionado || !selecionado->Data())
        return;
    // The switch is made by the command, so it can be undone.
    Passo(new TComandoHabilitacao(*FEdicao, selecionado));
}

void TfrmConfigMenu::tbtExcluirClick()
{
    // The drag is dropped even when the deletion is then refused.
    FArrastando = false;
    TMenuNode *selecionado = FModelo->tvwConfigMenu().Selected();
    if (!selecionado)
        return;
    if (ConfirmaSimNao(msgPadrao->Msg(QStringLiteral("ConfirmExcl")), this) != TResposta::Sim)
        return;
    EsqueceNos();
    Passo(new TComandoExclusao(*FEdicao, selecionado));
}

// Enter and Escape act only while the panel is open. Setting key to 0 tells the caller that the
// key was used. F2 to F4 fire only actions that are enabled and leave the key as it is.
void TfrmConfigMenu::FormKeyDown(int &key, Qt::KeyboardModifiers)
{
    const bool painel = panItemProp->isVisible();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && painel) {
        btnConfirma->click();
        key = 0;
    }
    if (key == Qt::Key_Escape && painel) {
        btnCancela->click();
        key = 0;
    }
    if (key == Qt::Key_F2 && tbtIncluir->isEnabled())
        tbtIncluir->trigger();
    if (key == Qt::Key_F3 && tbtAlterar->isEnabled())
        tbtAlterar->trigger();
    if (key == Qt::Key_F4 && tbtExcluir->isEnabled())
        tbtExcluir->trigger();
}

void TfrmConfigMenu::actPesquisarClick()
{
    const QWidget *foco = QApplication::focusWidget();
    // The search goes to the default tree only when that tree is visible and the focus is in it or
    // in its search panel. Otherwise the configuration's search panel opens.
    const bool noPadrao =
        foco && tvwPadrao->isVisible() && (foco == tvwPadrao || panPesquisaPadrao->isAncestorOf(foco));
    (noPadrao ? panPesquisaPadrao : panPesquisaConfig)->Ativa();
}

void TfrmConfigMenu::tvwConfigMenuDblClick()
{
    if (FModelo->tvwConfigMenu().Selected() && tbtAlterar->isEnabled())
        tbtAlterar->trigger();
    // A double-click never leaves a drag half started.
    FArrastando = false;
}

// This snapshot of the button states is what DisponibilidadeComandos starts from, and
// AplicaComandos writes the result back.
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

// Runs after each change of selection or edit state. The status text changes only when the
// selected node has data; otherwise the previous text stays.
void TfrmConfigMenu::tvwConfigMenuChange()
{
    const TMenuTree &arvore = FModelo->tvwConfigMenu();
    const TEstadoEdicao estado{FIncluindo, FAlterando, FModificado};
    AplicaComandos(DisponibilidadeComandos(ComandosAtuais(), arvore, estado));
    AtualizaDesfazer();
    ConheceBarra();
    const TMenuNode *selecionado = arvore.Selected();
    if (selecionado && selecionado->Data())
        FPainelStatus1->setText(selecionado->Text());
}

void TfrmConfigMenu::tobMenusModified()
{
    FModificado = true;
    FPainelStatus0->setText(TradTexto(QStringLiteral("Modificado")));
    tbtSalvar->setEnabled(true);
}
