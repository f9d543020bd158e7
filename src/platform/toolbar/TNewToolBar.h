#pragma once

#include "IToolBarMirror.h"
#include "TToolBarModel.h"

#include <QHash>
#include <QToolBar>

class QAction;
class QMenu;
class TImageList;
class TMenuNode;
class TMenuTree;

// The menu toolbar of the editor: one button per menu item that has one, tagged with the item's
// absolute index in its tree, and separators between groups of buttons. What it holds and the
// position numbers live in a toolbar model; the widget shows it.
//
// The user edits it from its own popup menu. It is bound to a tree: a button is added for the
// tree's selected node and stored in that node's Botao, and a removed button is taken out of its
// node's Botao, so that whoever writes the tree stores exactly the buttons shown and nobody
// releases a button twice. Every such edit is reported through Modified.
class TNewToolBar : public QToolBar, public IToolBarMirror, private IToolBarListener
{
    Q_OBJECT

public:
    explicit TNewToolBar(QWidget *parent = nullptr);
    ~TNewToolBar() override;

    // The calls the menu model makes.
    void Clear() override;
    TToolControl *AddSeparator() override;
    TToolControl *AddButton(int imageIndex, int absoluteIndex) override;
    void DestroyButton(TToolControl *control) override;
    // Lays the buttons out again now, with the images as the image list holds them.
    void RefreshButtons() override;
    void SetButtonVisible(TToolControl *control, bool visible) override;
    void SetButtonTag(TToolControl *control, int tag) override;
    void SetButtonImage(TToolControl *control, int imageIndex) override;
    int GetPosIndex(const TToolControl *control) const override;
    int ControlCount() const override { return m_modelo.ControlCount(); }
    TToolControl *Controls(int index) const override { return m_modelo.Controls(index); }
    void SetVisible(bool visible) override;
    bool Visible() const override { return m_modelo.Visible(); }

    // The tree whose selected node gets a new button, and the images the buttons show.
    void SetArvore(TMenuTree *tree) { m_arvore = tree; }
    void SetImagens(const TImageList *images);

    // The user's edits, as the popup runs them. Each answers whether it changed anything.
    // A button is added for the tree's selected node, after the control at posicao (-1: at
    // the end), when that node opens something, is shown and has no button yet.
    bool AdicionaBotao(int posicao = -1);
    bool AdicionaSeparador(int posicao = -1);
    bool Remove(TToolControl *control);
    // One step to the left (-1) or to the right (+1), past the controls that are hidden.
    bool Move(TToolControl *control, int passo);
    bool PodeAdicionarBotao() const;

    // The control shown at a point of the toolbar; null between controls.
    TToolControl *ControleEm(const QPoint &pos) const;
    QAction *Acao(const TToolControl *control) const { return m_acoes.value(control); }
    // The node whose Botao a control is; null for a separator or a control of no node.
    TMenuNode *NoDoControle(const TToolControl *control) const;

    // The popup of the toolbar and its entries; PreparaPopup sets the control they act on.
    void PreparaPopup(TToolControl *alvo);
    QMenu *ppmBarra = nullptr;
    QAction *mnuAdicionarBotao = nullptr;
    QAction *mnuAdicionarSeparador = nullptr;
    QAction *mnuRemover = nullptr;
    QAction *mnuMoverEsquerda = nullptr;
    QAction *mnuMoverDireita = nullptr;

Q_SIGNALS:
    // The user changed the buttons.
    void Modified();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void toolBarChanged() override;
    void controlDestroyed(TToolControl *control) override;
    void AgendaRefresh();
    void Reconstroi();
    int Vizinho(int indice, int passo) const;
    int Indice(const TToolControl *control) const;
    void Acusa(bool alterou);

    TToolBarModel m_modelo;
    TMenuTree *m_arvore = nullptr;
    const TImageList *m_imagens = nullptr;
    QHash<const TToolControl *, QAction *> m_acoes;
    TToolControl *m_alvo = nullptr;
    bool m_agendado = false;
};
