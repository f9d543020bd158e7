// Dragging between the trees and the hover expansion.
#include "TComandosEdicao.h"
#include "TConfigMenuModel.h"
#include "TMenuTreeModel.h"
#include "TfrmConfigMenu.h"

#include <QApplication>
#include <QDateTime>
#include <QDrag>
#include <QFrame>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTreeView>

namespace {

// Half a second in days, the unit in which the hover time is kept.
constexpr double MeioSegundo = 5.787037037037037e-06;
// Converts epoch milliseconds to days, so that the system clock in Agora uses the same unit as
// FRelogio and MeioSegundo: 500 ms / 86400000 = 5.787037e-06, which is MeioSegundo.
constexpr double MilissegundosPorDia = 86400000.0;

// What a drag carries: which tree it began in, never a pointer to a node.
const QString FormatoArrasto = QStringLiteral("application/x-menucfg-arrasto");

// The cross-hair that tells the user the item will become a child of the target.
QPixmap CursorCruz()
{
    // The white 3-pixel lines go down first and the black 1-pixel lines are drawn over them, so
    // the cross shows on both light and dark rows; the rest of the 32×32 image stays transparent.
    QPixmap cursor(32, 32);
    cursor.fill(Qt::transparent);
    QPainter pintor(&cursor);
    pintor.setPen(QPen(Qt::white, 3));
    pintor.drawLine(16, 2, 16, 30);
    pintor.drawLine(2, 16, 30, 16);
    pintor.setPen(QPen(Qt::black, 1));
    pintor.drawLine(16, 2, 16, 30);
    pintor.drawLine(2, 16, 30, 16);
    return cursor;
}

} // namespace

// The current time in days. When FRelogio is set, its value replaces the system clock.
double TfrmConfigMenu::Agora() const
{
    if (FRelogio)
        return FRelogio();
    return double(QDateTime::currentMSecsSinceEpoch()) / MilissegundosPorDia;
}

// Returns null for a point that is not on an item. Any view other than tvwConfigMenu is read
// through FModeloPadrao.
TMenuNode *TfrmConfigMenu::NoEm(QTreeView *view, const QPoint &pos) const
{
    const QModelIndex indice = view->indexAt(pos);
    if (!indice.isValid())
        return nullptr;
    TMenuTreeModel *modelo = view == tvwConfigMenu ? FModeloConfig.get() : FModeloPadrao.get();
    return modelo->No(indice);
}

// A drag from outside the application has no source, so a null source is rejected along with any
// widget that is not one of the two trees.
bool TfrmConfigMenu::EhArvore(QObject *source) const
{
    return source && (source == tvwConfigMenu || source == tvwPadrao);
}

// The dragged item is kept as a tree plus a path and is looked up again on each call, so no
// pointer to a node outlives a change to the tree.
TMenuNode *TfrmConfigMenu::NoArrastado() const
{
    return FArvoreArrastada ? NoDoCaminho(*FArvoreArrastada, FNoArrastado) : nullptr;
}

// The hover target is always looked up in the configuration tree, because only that tree accepts
// drags.
TMenuNode *TfrmConfigMenu::NoSobre() const
{
    return FNoSobre.isEmpty() ? nullptr : NoDoCaminho(FModelo->tvwConfigMenu(), FNoSobre);
}

// Clears all drag and hover state. FHoraSobre = 0 means no hover is being timed, which
// timExpandTimer checks first. It must run before a tree is cleared or reloaded, so that no stored
// path is resolved against the new nodes.
void TfrmConfigMenu::EsqueceNos()
{
    FArvoreArrastada = nullptr;
    FNoArrastado.clear();
    FNoSobre.clear();
    FHoraSobre = 0;
    FArrastando = false;
}

// Only prepares a drag: the tree, the path and the press point are stored here. The real drag
// starts later, in IniciaArrastoSePassou, once the pointer has moved far enough. Shift held at the
// press makes the drop a child and selects the cross cursor.
void TfrmConfigMenu::ArmaArrasto(QTreeView *view, TMenuTree &tree, const QPoint &pos,
                                 Qt::KeyboardModifiers shift)
{
    TMenuNode *node = NoEm(view, pos);
    FArvoreArrastada = &tree;
    FNoArrastado = CaminhoDoNo(node);
    FArrastando = true;
    FPontoPressao = pos;
    FComoFilho = shift.testFlag(Qt::ShiftModifier);
    FCursorArrasto = FComoFilho ? Qt::CrossCursor : Qt::DragMoveCursor;
}

void TfrmConfigMenu::tvwConfigMenuMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift,
                                            const QPoint &pos)
{
    TMenuNode *node = NoEm(tvwConfigMenu, pos);
    // FSaiuFiltro is set when focus leaves the system combo, so the press that took focus from it
    // never arms a drag.
    if (!FSaiuFiltro && node && button == Qt::LeftButton)
        ArmaArrasto(tvwConfigMenu, FModelo->tvwConfigMenu(), pos, shift);
    // The popup describes the item under the pointer.
    if (button == Qt::RightButton && node)
        FModelo->tvwConfigMenu().Select(node);
    // Cleared on every press, so only the first press after leaving the combo is affected.
    FSaiuFiltro = false;
}

void TfrmConfigMenu::tvwPadraoMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift,
                                        const QPoint &pos)
{
    TMenuNode *node = NoEm(tvwPadrao, pos);
    // Only an item that the configuration lacks can be taken from the default menu.
    const bool faltando = node && node->Data() && node->Data()->TipoMenu < 0;
    if (!FSaiuFiltro && faltando && button == Qt::LeftButton)
        ArmaArrasto(tvwPadrao, FModelo->tvwPadrao(), pos, shift);
    FSaiuFiltro = false;
}

void TfrmConfigMenu::tvwConfigMenuMouseMove(Qt::KeyboardModifiers, const QPoint &pos)
{
    // This tests the selection, not the node under the pointer. That works because EventoArvore
    // swallows moves while a drag is armed, so the pressed node stays selected.
    const TMenuNode *selecionado = FModelo->tvwConfigMenu().Selected();
    // A disabled item stays where it is.
    if (FArrastando && selecionado && selecionado->Data() && selecionado->Data()->TipoMenu >= 0)
        IniciaArrastoSePassou(tvwConfigMenu, pos);
}

void TfrmConfigMenu::tvwPadraoMouseMove(Qt::KeyboardModifiers, const QPoint &pos)
{
    const TMenuNode *selecionado = FModelo->tvwPadrao().Selected();
    // While panItemProp is shown, nothing can be dragged out of the default tree.
    if (FArrastando && !panItemProp->isVisible() && selecionado && selecionado->Data() &&
        selecionado->Data()->TipoMenu < 0)
        IniciaArrastoSePassou(tvwPadrao, pos);
}

void TfrmConfigMenu::IniciaArrastoSePassou(QTreeView *view, const QPoint &pos)
{
    // With a start distance of 10, a move from (10,10) to (14,13) measures 7 and returns, while a
    // move to (16,15) measures 11 and starts the drag.
    if ((pos - FPontoPressao).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before the drag starts, so further moves cannot start a second drag. FIniciaArrasto,
    // when set, replaces ExecutaArrasto.
    FArrastando = false;
    if (FIniciaArrasto)
        FIniciaArrasto(view);
    else
        ExecutaArrasto(view);
}

void TfrmConfigMenu::ExecutaArrasto(QTreeView *view)
{
    // exec runs its own event loop, so mouse events can call back here while a drag is still
    // running.
    if (FExecutandoArrasto)
        return;
    FExecutandoArrasto = true;
    // Parented to the view, which is then the drag's source; the toolkit deletes it.
    auto *arrasto = new QDrag(view);
    auto *dados = new QMimeData;
    // Only the format is checked on the receiving side. The receiver tells the trees apart by the
    // event's source, not by this payload.
    dados->setData(FormatoArrasto, view->objectName().toUtf8());
    arrasto->setMimeData(dados);
    if (FCursorArrasto == Qt::CrossCursor) {
        const QPixmap cruz = CursorCruz();
        arrasto->setDragCursor(cruz, Qt::MoveAction);
        arrasto->setDragCursor(cruz, Qt::CopyAction);
    }
    // Blocks until the drop or the cancel. The flag and the end-of-drag repaint below run only
    // after that.
    arrasto->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    FExecutandoArrasto = false;
    if (view == tvwConfigMenu)
        tvwConfigMenuEndDrag();
}

void TfrmConfigMenu::tvwConfigMenuMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, const QPoint &)
{
    // A release without a move past the threshold disarms the drag, so a later plain move cannot
    // start one.
    FArrastando = false;
}

void TfrmConfigMenu::tvwPadraoMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, const QPoint &)
{
    FArrastando = false;
}

bool TfrmConfigMenu::tvwConfigMenuDragOver(QObject *source, const QPoint &pos)
{
    TMenuNode *node = NoEm(tvwConfigMenu, pos);
    if (!EhArvore(source) || !node)
        return false;
    // Every drag-over event restarts the hover time, so timExpandTimer expands a node only after
    // half a second with no further drag-over event.
    FHoraSobre = Agora();
    FNoSobre = CaminhoDoNo(node);
    return true;
}

bool TfrmConfigMenu::tvwPadraoDragOver(QObject *, const QPoint &)
{
    return false; // nothing is ever dropped on the default menu
}

// Moving within the configuration tree becomes TComandoMovimento, and taking an item from the
// default tree becomes TComandoCopia. Both go through Passo. If the target or the stored path no
// longer resolves, nothing happens.
void TfrmConfigMenu::tvwConfigMenuDragDrop(QObject *, const QPoint &pos)
{
    FArrastando = false;
    TMenuNode *alvo = NoEm(tvwConfigMenu, pos);
    TMenuNode *arrastado = NoArrastado();
    if (!alvo || !arrastado)
        return;
    if (FArvoreArrastada == &FModelo->tvwConfigMenu())
        Passo(new TComandoMovimento(*FEdicao, arrastado, alvo, FComoFilho));
    else
        Passo(new TComandoCopia(*FEdicao, arrastado, alvo, FComoFilho));
}

void TfrmConfigMenu::tvwConfigMenuEndDrag()
{
    FArrastando = false;
    tvwConfigMenu->viewport()->update();
}

void TfrmConfigMenu::timExpandTimer()
{
    TMenuNode *node = NoSobre();
    // Example: FHoraSobre = t and Agora() = t + 6e-06. The gap is above MeioSegundo, so the node
    // expands. At t + 5e-06 the function returns and waits for the next tick.
    if (!node || FHoraSobre == 0 || Agora() - FHoraSobre <= MeioSegundo)
        return;
    node->Expand();
    tvwConfigMenu->viewport()->update();
    // Cleared after expanding, so one hover expands the node only once.
    FHoraSobre = 0;
    FNoSobre.clear();
}

// The views' events carry the handlers above: presses, moves and releases of both trees, and
// the drags that reach them.
bool TfrmConfigMenu::EventoArvore(QObject *watched, QEvent *event)
{
    // Events reach the filter while the screen is being built.
    if (!tvwConfigMenu || !tvwPadrao)
        return false;
    // Mouse and drag events go to the viewport, not to the view, so the filter compares the
    // watched object with the viewports.
    const bool config = watched == tvwConfigMenu->viewport();
    if (!config && watched != tvwPadrao->viewport())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint pos = mouse->position().toPoint();
        if (config)
            tvwConfigMenuMouseDown(mouse->button(), mouse->modifiers(), pos);
        else
            tvwPadraoMouseDown(mouse->button(), mouse->modifiers(), pos);
        // Not consumed, so the view still selects the pressed item and handles the press normally.
        return false;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // When no drag is armed, moves reach the view unchanged.
        if (!FArrastando)
            return false;
        const QPoint pos = mouse->position().toPoint();
        if (config)
            tvwConfigMenuMouseMove(mouse->modifiers(), pos);
        else
            tvwPadraoMouseMove(mouse->modifiers(), pos);
        // While a drag may begin the pressed node stays the selection.
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint pos = mouse->position().toPoint();
        if (config)
            tvwConfigMenuMouseUp(mouse->button(), mouse->modifiers(), pos);
        else
            tvwPadraoMouseUp(mouse->button(), mouse->modifiers(), pos);
        // Passed on, so the view finishes its own click handling.
        return false;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        const QPoint pos = drag->position().toPoint();
        const bool aceita =
            drag->mimeData()->hasFormat(FormatoArrasto) &&
            (config ? tvwConfigMenuDragOver(drag->source(), pos) : tvwPadraoDragOver(drag->source(), pos));
        if (aceita) {
            // The action shown matches the command chosen at the drop: move inside the
            // configuration tree, copy from the default tree.
            drag->setDropAction(drag->source() == tvwConfigMenu ? Qt::MoveAction : Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        // Enter must be accepted for the moves to follow; the moves decide per node.
        if (event->type() == QEvent::DragEnter && drag->mimeData()->hasFormat(FormatoArrasto))
            drag->accept();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        // The drop point is checked again through tvwConfigMenuDragOver, so a drop needs a node
        // under it. Drops on the default tree are always ignored.
        if (config && drop->mimeData()->hasFormat(FormatoArrasto) &&
            tvwConfigMenuDragOver(drop->source(), drop->position().toPoint())) {
            tvwConfigMenuDragDrop(drop->source(), drop->position().toPoint());
            drop->acceptProposedAction();
        } else {
            drop->ignore();
        }
        // Consumed in every case, so the view's own drop handling never runs.
        return true;
    }
    default:
        return false;
    }
}
