/*
 * Shows a toolbar model's controls as QActions on a QToolBar and lets the operator edit them from
 * a context menu. Edits go to m_modelo, which calls back toolBarChanged and controlDestroyed as
 * its listener. toolBarChanged schedules a single queued Reconstroi, and controlDestroyed drops
 * the control's action at once. Reconstroi keeps one action per control in m_acoes, refreshes its
 * caption, tooltip and icon from the bound tree node, and reorders the bar only when the order has
 * changed. The editing entry points call Acusa, which rebuilds immediately and emits Modified.
 */
#include "TNewToolBar.h"

#include "TImageList.h"
#include "TMenuNode.h"
#include "TMenuTree.h"
#include "TToolControl.h"
#include "TipoMenu.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPixmap>

TNewToolBar::TNewToolBar(QWidget *parent) : QToolBar(parent)
{
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 16));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The destructor clears the listener, so the model never calls back into a destroyed toolbar.
    m_modelo.SetListener(this);

    ppmBarra = new QMenu(this);
    ppmBarra->setObjectName(QStringLiteral("ppmBarra"));
    mnuAdicionarBotao = ppmBarra->addAction(QStringLiteral("Adicionar Botão"));
    mnuAdicionarSeparador = ppmBarra->addAction(QStringLiteral("Adicionar Separador"));
    ppmBarra->addSeparator();
    mnuRemover = ppmBarra->addAction(QStringLiteral("Remover"));
    ppmBarra->addSeparator();
    mnuMoverEsquerda = ppmBarra->addAction(QStringLiteral("Mover para a Esquerda"));
    mnuMoverDireita = ppmBarra->addAction(QStringLiteral("Mover para a Direita"));
    // The handlers read m_alvo when they fire, and PreparaPopup sets it just before the menu
    // shows; a null target gives position -1, so additions go to the end.
    connect(mnuAdicionarBotao, &QAction::triggered, this, [this] { AdicionaBotao(Indice(m_alvo)); });
    connect(mnuAdicionarSeparador, &QAction::triggered, this, [this] { AdicionaSeparador(Indice(m_alvo)); });
    connect(mnuRemover, &QAction::triggered, this, [this] { Remove(m_alvo); });
    connect(mnuMoverEsquerda, &QAction::triggered, this, [this] { Move(m_alvo, -1); });
    connect(mnuMoverDireita, &QAction::triggered, this, [this] { Move(m_alvo, +1); });
}

TNewToolBar::~TNewToolBar()
{
    m_modelo.SetListener(nullptr);
}

void TNewToolBar::Clear()
{
    m_modelo.Clear();
}

TToolControl *TNewToolBar::AddSeparator()
{
    return m_modelo.AddSeparator();
}

TToolControl *TNewToolBar::AddButton(int imageIndex, int absoluteIndex)
{
    return m_modelo.AddButton(imageIndex, absoluteIndex);
}

void TNewToolBar::DestroyButton(TToolControl *control)
{
    m_modelo.DestroyButton(control);
}

void TNewToolBar::RefreshButtons()
{
    m_modelo.RefreshButtons();
    // Rebuilds right away instead of waiting for the queued refresh.
    Reconstroi();
}

void TNewToolBar::SetButtonVisible(TToolControl *control, bool visible)
{
    m_modelo.SetButtonVisible(control, visible);
}

void TNewToolBar::SetButtonTag(TToolControl *control, int tag)
{
    m_modelo.SetButtonTag(control, tag);
}

void TNewToolBar::SetButtonImage(TToolControl *control, int imageIndex)
{
    m_modelo.SetButtonImage(control, imageIndex);
}

int TNewToolBar::GetPosIndex(const TToolControl *control) const
{
    return m_modelo.GetPosIndex(control);
}

void TNewToolBar::SetVisible(bool visible)
{
    m_modelo.SetVisible(visible);
    // The model's flag and the widget's visibility change together.
    setVisible(visible);
}

void TNewToolBar::SetImagens(const TImageList *images)
{
    m_imagens = images;
    // Icons are read only in Reconstroi, so a new list only schedules a rebuild.
    AgendaRefresh();
}

int TNewToolBar::Indice(const TToolControl *control) const
{
    // Gives -1 for null, so callers only need to test the sign.
    return control ? m_modelo.GetPosIndex(control) : -1;
}

TMenuNode *TNewToolBar::NoDoControle(const TToolControl *control) const
{
    if (!m_arvore || !control || control->IsSeparator())
        return nullptr;
    // The tag is the node's absolute index; should it be out of date, the tree is searched.
    TMenuNode *node = m_arvore->Item(control->Tag());
    if (node && node->Data() && node->Data()->Botao == control)
        return node;
    // This linear search over every node runs only when the tag misses.
    for (TMenuNode *candidato : m_arvore->Nodes())
        if (candidato->Data() && candidato->Data()->Botao == control)
            return candidato;
    return nullptr;
}

bool TNewToolBar::PodeAdicionarBotao() const
{
    const TMenuNode *node = m_arvore ? m_arvore->Selected() : nullptr;
    const TDadosMenu *dados = node ? node->Data() : nullptr;
    // Refused with no selection, for an item that already has a button, and for a separator item.
    if (!dados || dados->Botao || dados->Caption == QLatin1String("-"))
        return false;
    // A button for an item the operator does not see would never show.
    if (dados->TipoMenu < 0 && dados->Proprio)
        return false;
    // Only an item that opens a screen or runs a command has something for a button to do.
    return !dados->Bpl.isEmpty() || TipoMenu::EhComando(dados->TipoMenu);
}

bool TNewToolBar::AdicionaBotao(int posicao)
{
    if (!PodeAdicionarBotao())
        return false;
    TMenuNode *node = m_arvore->Selected();
    // The new control goes to the end with the node's image and absolute index; the node keeps the
    // pointer, so it never gets a second button.
    TToolControl *botao = m_modelo.AddButton(node->ImageIndex(), node->AbsoluteIndex());
    node->Data()->Botao = botao;
    // Places the control just right of the clicked one. Example: with 5 controls before the add,
    // posicao 1 moves the new control from 5 to 2, while posicao -1 leaves it at the end.
    if (posicao >= 0 && posicao + 1 < m_modelo.ControlCount())
        m_modelo.MoveControl(m_modelo.ControlCount() - 1, posicao + 1);
    Acusa(true);
    return true;
}

bool TNewToolBar::AdicionaSeparador(int posicao)
{
    m_modelo.AddSeparator();
    if (posicao >= 0 && posicao + 1 < m_modelo.ControlCount())
        m_modelo.MoveControl(m_modelo.ControlCount() - 1, posicao + 1);
    Acusa(true);
    return true;
}

bool TNewToolBar::Remove(TToolControl *control)
{
    if (Indice(control) < 0)
        return false;
    // The node's link is cleared before the control is destroyed, so no node keeps pointing to a
    // freed control.
    if (TMenuNode *node = NoDoControle(control))
        node->Data()->Botao = nullptr;
    m_modelo.DestroyButton(control);
    Acusa(true);
    return true;
}

bool TNewToolBar::Move(TToolControl *control, int passo)
{
    const int de = Indice(control);
    if (de < 0 || passo == 0)
        return false;
    // Only the sign of passo counts, and hidden controls are skipped. Example: with visible 0,
    // hidden 1 and 2, and visible 3, moving 3 left puts it at 0.
    const int para = Vizinho(de, passo > 0 ? 1 : -1);
    if (para < 0)
        return false;
    m_modelo.MoveControl(de, para);
    Acusa(true);
    return true;
}

int TNewToolBar::Vizinho(int indice, int passo) const
{
    // Returns -1 when no visible control lies in that direction, which also disables the matching
    // move entry.
    for (int j = indice + passo; j >= 0 && j < m_modelo.ControlCount(); j += passo)
        if (m_modelo.Controls(j)->Visible())
            return j;
    return -1;
}

void TNewToolBar::Acusa(bool alterou)
{
    // False leaves the bar untouched and emits nothing.
    if (!alterou)
        return;
    Reconstroi();
    Q_EMIT Modified();
}

TToolControl *TNewToolBar::ControleEm(const QPoint &pos) const
{
    const QAction *acao = actionAt(pos);
    if (!acao)
        return nullptr;
    // A linear reverse lookup in m_acoes; an action that is not held there gives null.
    for (auto it = m_acoes.constBegin(); it != m_acoes.constEnd(); ++it)
        if (it.value() == acao)
            return const_cast<TToolControl *>(it.key());
    return nullptr;
}

void TNewToolBar::PreparaPopup(TToolControl *alvo)
{
    // A control the model no longer holds is handled like a click on empty bar space.
    m_alvo = Indice(alvo) >= 0 ? alvo : nullptr;
    const int indice = Indice(m_alvo);
    // Whether a button can be added depends on the tree's selection, not on the clicked control.
    mnuAdicionarBotao->setEnabled(PodeAdicionarBotao());
    mnuRemover->setEnabled(m_alvo != nullptr);
    mnuMoverEsquerda->setEnabled(m_alvo && Vizinho(indice, -1) >= 0);
    mnuMoverDireita->setEnabled(m_alvo && Vizinho(indice, +1) >= 0);
}

void TNewToolBar::contextMenuEvent(QContextMenuEvent *event)
{
    PreparaPopup(ControleEm(event->pos()));
    ppmBarra->popup(event->globalPos());
    event->accept();
}

void TNewToolBar::toolBarChanged()
{
    AgendaRefresh();
}

// Called by the model. The action is deleted here so that Reconstroi never reuses it for a new
// control at the same address.
void TNewToolBar::controlDestroyed(TToolControl *control)
{
    if (m_alvo == control)
        m_alvo = nullptr;
    if (QAction *acao = m_acoes.take(control)) {
        removeAction(acao);
        delete acao;
    }
}

void TNewToolBar::AgendaRefresh()
{
    // Several changes before the event loop runs give only one rebuild.
    if (m_agendado)
        return;
    m_agendado = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // A direct Reconstroi in between clears the flag, so the queued call then does
            // nothing; with this as context, the call is dropped if the toolbar is destroyed
            // first.
            if (m_agendado)
                Reconstroi();
        },
        Qt::QueuedConnection);
}

void TNewToolBar::Reconstroi()
{
    // Cleared first, so that any rebuild satisfies a pending request.
    m_agendado = false;
    QList<QAction *> ordem;
    ordem.reserve(m_modelo.ControlCount());
    for (int i = 0; i < m_modelo.ControlCount(); ++i) {
        TToolControl *controle = m_modelo.Controls(i);
        QAction *acao = m_acoes.value(controle);
        if (!acao) {
            // Each action is parented to the toolbar and kept until controlDestroyed deletes it.
            acao = new QAction(this);
            acao->setSeparator(controle->IsSeparator());
            if (!controle->IsSeparator()) {
                // The captured control pointer stays valid while the action exists, because
                // controlDestroyed deletes the action along with the control.
                connect(acao, &QAction::triggered, this, [this, controle] {
                    // A click shows the button's item in the bound tree.
                    if (TMenuNode *node = NoDoControle(controle)) {
                        node->MakeVisible();
                        m_arvore->Select(node);
                    }
                });
            }
            m_acoes.insert(controle, acao);
        }
        if (!controle->IsSeparator()) {
            const TMenuNode *node = NoDoControle(controle);
            QString caption = node ? node->Data()->Caption.text() : QString();
            // Removes accelerator markers, so "&Arquivo" shows as "Arquivo".
            caption.remove(QLatin1Char('&'));
            const QString bpl = node ? node->Data()->Bpl.text() : QString();
            acao->setText(caption);
            acao->setToolTip(bpl.isEmpty() ? caption
                                           : caption + QStringLiteral(" (") + bpl + QLatin1Char(')'));
            const int imagem = controle->ImageIndex();
            // With no list, or an index the list rejects, the icon is empty rather than an error.
            acao->setIcon(m_imagens && m_imagens->IsValidIndex(imagem)
                              ? QIcon(QPixmap::fromImage(m_imagens->Image(imagem)))
                              : QIcon());
        }
        acao->setVisible(controle->Visible());
        ordem.append(acao);
    }
    // If the order is unchanged the bar is left alone; otherwise all actions are removed and added
    // again in model order.
    if (actions() == ordem)
        return;
    for (QAction *acao : actions())
        removeAction(acao);
    addActions(ordem);
}
