#pragma once

#include "TPreviewMenu.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QMenuBar;

// Shows the preview menu in a menu bar. Only the top level is kept built; a menu gets its
// actions when it is about to show, so that loading a large menu creates no widget per item.
// Shortcuts are shown as text only: the preview must not take the editor's keys.
class TPreviewMenuBar final : public QObject, private IPreviewMenuListener
{
    Q_OBJECT

public:
    TPreviewMenuBar(QMenuBar &bar, TPreviewMenu &preview, QObject *parent = nullptr);
    ~TPreviewMenuBar() override;

    // Brings the top level up to date now; otherwise it follows once the events run.
    void Sincroniza();
    // The menu made for an entry with sub-entries, once the menu that holds it was built.
    QMenu *Menu(const TPreviewEntry *entry) const;
    // Menus made so far, the top-level ones included.
    int MenusCriados() const { return int(m_menus.size()); }
    // Whether a menu holds the actions of its entries as they stand.
    bool Montado(const QMenu *menu) const;

    // The text of an entry's action: the caption, then the shortcut's text after a tab.
    static QString TextoAcao(const TPreviewEntry &entry);

private:
    void entriesChanged(TPreviewEntry *parent) override;
    void entryDestroyed(TPreviewEntry *entry) override;
    void imagesChanged() override;

    void AgendaTopo();
    void MontaTopo();
    void MontaMenu(QMenu *menu, const TPreviewEntry *entry);
    void Suja(const TPreviewEntry *entry);
    void Descarta(const std::vector<TPreviewEntry *> &entries);
    QMenu *CriaMenu(const TPreviewEntry *entry, QWidget *parent);
    void Descreve(QAction *action, const TPreviewEntry &entry);
    QIcon Icone(int imageIndex);

    QMenuBar &m_bar;
    TPreviewMenu &m_preview;
    QHash<const TPreviewEntry *, QPointer<QMenu>> m_menus;
    QHash<const QMenu *, bool> m_montados;
    QList<QPointer<QObject>> m_topo; // the bar's own actions and menus, released at a rebuild
    QHash<int, QIcon> m_icones;
    bool m_topoSujo = true;
    bool m_agendado = false;
};
