// Undo and redo: the editing steps on a stack, its buttons and keys, and the modification mark
// that follows the stack's clean point.
#include "HostServices.h"
#include "TComandosEdicao.h"
#include "TConfigMenuModel.h"
#include "TNewToolBar.h"
#include "TfrmConfigMenu.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QTreeView>

// The stack is owned here. Each index change refreshes the undo buttons and takes a new snapshot
// of the toolbar, which is the "before" state of the next toolbar edit.
void TfrmConfigMenu::CriaPilha()
{
    FPilha = std::make_unique<QUndoStack>();
    connect(FPilha.get(), &QUndoStack::indexChanged, this, [this] {
        AtualizaDesfazer();
        ConheceBarra();
    });
    // Reaching the clean point again, for example by undoing back to the last store, clears the
    // modification mark.
    connect(FPilha.get(), &QUndoStack::cleanChanged, this, &TfrmConfigMenu::MarcaPelaPilha);
    // The toolbar's own edits are told after the fact: what it held before is known here.
    connect(tobMenus->ppmBarra, &QMenu::aboutToShow, this, &TfrmConfigMenu::ConheceBarra);
}

// The closing AtualizaDesfazer sets the first state. It does nothing if CriaPilha has not run yet.
void TfrmConfigMenu::CriaBotoesDesfazer()
{
    tbtDesfazer = new QAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("Desfazer"), this);
    tbtDesfazer->setObjectName(QStringLiteral("tbtDesfazer"));
    tbtDesfazer->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    tbtRefazer = new QAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("Refazer"), this);
    tbtRefazer->setObjectName(QStringLiteral("tbtRefazer"));
    tbtRefazer->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    tobItem->addSeparator();
    tobItem->addAction(tbtDesfazer);
    tobItem->addAction(tbtRefazer);
    connect(tbtDesfazer, &QAction::triggered, this, &TfrmConfigMenu::tbtDesfazerClick);
    connect(tbtRefazer, &QAction::triggered, this, &TfrmConfigMenu::tbtRefazerClick);
    AtualizaDesfazer();
}

void TfrmConfigMenu::AtualizaDesfazer()
{
    // Returning early here lets CriaPilha and CriaBotoesDesfazer run in either order.
    if (!tbtDesfazer || !FPilha)
        return;
    // While the properties panel is open its item is being edited: no step comes or goes.
    const bool livre = !panItemProp || !panItemProp->isVisible();
    tbtDesfazer->setEnabled(livre && FPilha->canUndo());
    tbtRefazer->setEnabled(livre && FPilha->canRedo());
    // For example, with a step named "Excluir" on the stack the tooltip reads "Desfazer: Excluir";
    // with nothing to undo it reads just "Desfazer". Tooltips follow the stack even while the
    // panel blocks the buttons.
    const auto dica = [](const QString &acao, bool pode, const QString &passo) {
        return pode ? TradTexto(acao) + QStringLiteral(": ") + passo : TradTexto(acao);
    };
    tbtDesfazer->setToolTip(dica(QStringLiteral("Desfazer"), FPilha->canUndo(), FPilha->undoText()));
    tbtDesfazer->setStatusTip(tbtDesfazer->toolTip());
    tbtRefazer->setToolTip(dica(QStringLiteral("Refazer"), FPilha->canRedo(), FPilha->redoText()));
    tbtRefazer->setStatusTip(tbtRefazer->toolTip());
}

void TfrmConfigMenu::tbtDesfazerClick()
{
    AndaNaPilha(true);
}

void TfrmConfigMenu::tbtRefazerClick()
{
    AndaNaPilha(false);
}

void TfrmConfigMenu::AndaNaPilha(bool desfazer)
{
    // This is checked again here because the triggers can arrive while the panel is open or the
    // stack is at an end.
    if (panItemProp->isVisible() || !(desfazer ? FPilha->canUndo() : FPilha->canRedo()))
        return;
    // The drag is dropped and EsqueceNos runs before the stack changes the tree. Afterwards the
    // command states are worked out again and the tree repaints.
    FArrastando = false;
    EsqueceNos();
    if (desfazer)
        FPilha->undo();
    else
        FPilha->redo();
    tvwConfigMenuChange();
    tvwConfigMenu->viewport()->update();
}

// Pushing also runs the command. cleanChanged may mark the form as well; marking twice does no
// harm.
void TfrmConfigMenu::Passo(QUndoCommand *comando)
{
    FPilha->push(comando);
    tvwConfigMenuChange();
    if (!FPilha->isClean())
        tobMenusModified();
}

// TComandoCarga runs the load and keeps any exception in falha. The exception is rethrown after
// the push, so ExecutaCarga sees the failure and decides the return value.
bool TfrmConfigMenu::ExecutaPassoDeCarga(const QString &nome, const std::function<void()> &carga,
                                         std::function<void(bool)> aoAplicar)
{
    return ExecutaCarga([&] {
        std::exception_ptr falha;
        auto *comando = new TComandoCarga(*FEdicao, nome, carga, falha);
        comando->SetAoAplicar(std::move(aoAplicar));
        Passo(comando);
        if (falha)
            std::rethrow_exception(falha);
    });
}

void TfrmConfigMenu::MarcaPelaPilha(bool limpo)
{
    if (!limpo) {
        tobMenusModified();
        return;
    }
    // A clean stack means what is shown matches what was last stored, so there is nothing to save.
    FModificado = false;
    FPainelStatus0->clear();
    tbtSalvar->setEnabled(false);
}

void TfrmConfigMenu::tobMenusEditada()
{
    // The "before" state is the snapshot from ConheceBarra, and the "after" state is read now.
    // This works only if the snapshot was taken before the toolbar edit.
    Passo(new TComandoBarra(*FEdicao, FBarraConhecida, FEdicao->DescreveBarra()));
}

void TfrmConfigMenu::ConheceBarra()
{
    FBarraConhecida = FEdicao->DescreveBarra();
}

void TfrmConfigMenu::EsvaziaPilha()
{
    // setClean after clear makes the empty stack the clean point. cleanChanged fires only if the
    // clean state really changed.
    FPilha->clear();
    FPilha->setClean();
    ConheceBarra();
    AtualizaDesfazer();
}
