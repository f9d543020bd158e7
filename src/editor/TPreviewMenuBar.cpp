/*
 * Mirrors a TPreviewMenu into a QMenuBar and keeps it in step through the listener calls. The top
 * level is rebuilt as a whole, at most once per pass of the event loop, while each menu is filled
 * only when it is about to show and is marked unbuilt again when its entry changes. m_menus maps
 * entries to their menus, m_montados records which menus are filled, and m_topo holds the bar's
 * own objects so a rebuild can delete them.
 */
#include "TPreviewMenuBar.h"

#include "ShortCut.h"
#include "TImageList.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>

namespace {

// An entry whose caption is a single dash stands for a separator, at any level.
bool EhSeparador(const TPreviewEntry &entry)
{
    return entry.Caption() == QLatin1String("-");
}

} // namespace

TPreviewMenuBar::TPreviewMenuBar(QMenuBar &bar, TPreviewMenu &preview, QObject *parent)
    : QObject(parent), m_bar(bar), m_preview(preview)
{
    // m_topoSujo starts true, so the queued call builds the bar the first time the events run.
    m_preview.SetListener(this);
    AgendaTopo();
}

TPreviewMenuBar::~TPreviewMenuBar()
{
    // Unregistering keeps the preview from calling back into a destroyed listener.
    m_preview.SetListener(nullptr);
}

QString TPreviewMenuBar::TextoAcao(const TPreviewEntry &entry)
{
    // Zero means no shortcut. Otherwise the shortcut is only appended as text after a tab, which
    // Qt menus show as the shortcut column; no shortcut is set on the action.
    if (entry.ShortCut() == 0)
        return entry.Caption();
    return entry.Caption() + QLatin1Char('\t') + ShortCutToText(entry.ShortCut());
}

void TPreviewMenuBar::Sincroniza()
{
    if (m_topoSujo)
        MontaTopo();
}

QMenu *TPreviewMenuBar::Menu(const TPreviewEntry *entry) const
{
    return m_menus.value(entry).data();
}

bool TPreviewMenuBar::Montado(const QMenu *menu) const
{
    return m_montados.value(menu, false);
}

void TPreviewMenuBar::AgendaTopo()
{
    // Several changes before the events run coalesce into one rebuild; the call is bound to this
    // object, so Qt drops it if the object is gone first.
    if (m_agendado)
        return;
    m_agendado = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_agendado = false;
            Sincroniza();
        },
        Qt::QueuedConnection);
}

void TPreviewMenuBar::MontaTopo()
{
    m_topoSujo = false;
    // QPointer yields null for an object Qt already deleted, and deleting null does nothing.
    // Deleting a top menu also deletes the submenus made with it as parent, and each menu's
    // destroyed handler drops it from m_montados.
    for (const QPointer<QObject> &objeto : std::as_const(m_topo))
        delete objeto.data();
    m_topo.clear();
    m_menus.clear();
    m_montados.clear();
    m_bar.clear();

    for (const TPreviewEntry *entry : m_preview.Entries()) {
        if (EhSeparador(*entry)) {
            QAction *separador = m_bar.addSeparator();
            separador->setVisible(entry->Visible());
            m_topo.append(separador);
        } else if (entry->Count() > 0) {
            QMenu *menu = CriaMenu(entry, &m_bar);
            m_bar.addMenu(menu);
            m_topo.append(menu);
        } else {
            auto *action = new QAction(&m_bar);
            Descreve(action, *entry);
            m_bar.addAction(action);
            m_topo.append(action);
        }
    }
}

QMenu *TPreviewMenuBar::CriaMenu(const TPreviewEntry *entry, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    Descreve(menu->menuAction(), *entry);
    m_menus.insert(entry, menu);
    m_montados.insert(menu, false);
    connect(menu, &QMenu::aboutToShow, this, [this, menu, entry] {
        // The entry may have gone since the menu was made: then it no longer names this menu.
        if (m_menus.value(entry) == menu && !Montado(menu))
            MontaMenu(menu, entry);
    });
    // The menu is used only as a key here, so a menu's flag goes away with it and is never read
    // for a later menu at the same address.
    connect(menu, &QObject::destroyed, this, [this, menu] { m_montados.remove(menu); });
    return menu;
}

void TPreviewMenuBar::MontaMenu(QMenu *menu, const TPreviewEntry *entry)
{
    // Submenus built earlier have this menu as parent; the actions are cleared, but the old QMenu
    // objects are deleted here so rebuilds do not pile them up, and their m_menus entries read
    // null until CriaMenu replaces them.
    const QList<QMenu *> anteriores = menu->findChildren<QMenu *>(Qt::FindDirectChildrenOnly);
    menu->clear();
    for (QMenu *anterior : anteriores)
        delete anterior;

    for (const TPreviewEntry *filho : entry->Entries()) {
        if (EhSeparador(*filho)) {
            menu->addSeparator()->setVisible(filho->Visible());
        } else if (filho->Count() > 0) {
            menu->addMenu(CriaMenu(filho, menu));
        } else {
            auto *action = new QAction(menu);
            Descreve(action, *filho);
            menu->addAction(action);
        }
    }
    // Set last, so a menu counts as built only once all its actions exist.
    m_montados.insert(menu, true);
}

void TPreviewMenuBar::Descreve(QAction *action, const TPreviewEntry &entry)
{
    action->setText(TextoAcao(entry));
    // A tip, not a status tip: the status bar's panels belong to the editor.
    action->setToolTip(entry.Hint());
    // An unchecked entry gives a plain, non-checkable action.
    action->setCheckable(entry.Checked());
    action->setChecked(entry.Checked());
    action->setIcon(Icone(entry.ImageIndex()));
    // GroupIndex is kept only as a dynamic property; no QActionGroup is made from it.
    action->setProperty("grupo", entry.GroupIndex());
    action->setVisible(entry.Visible());
}

QIcon TPreviewMenuBar::Icone(int imageIndex)
{
    const TImageList *imagens = m_preview.Images();
    // No image list, or an index outside it, gives an empty icon, which is not cached.
    if (!imagens || !imagens->IsValidIndex(imageIndex))
        return QIcon();
    auto icone = m_icones.constFind(imageIndex);
    if (icone == m_icones.constEnd())
        icone = m_icones.insert(imageIndex, QIcon(QPixmap::fromImage(imagens->Image(imageIndex))));
    return *icone;
}

void TPreviewMenuBar::Suja(const TPreviewEntry *entry)
{
    QMenu *menu = Menu(entry);
    // A menu not made yet needs nothing: it is filled from the current entries when it first
    // shows.
    if (!menu)
        return;
    m_montados.insert(menu, false);
    // aboutToShow does not fire again for a menu already open, so an open menu is rebuilt at once.
    if (menu->isVisible())
        MontaMenu(menu, entry);
}

void TPreviewMenuBar::entriesChanged(TPreviewEntry *parent)
{
    if (!parent || !parent->Parent()) {
        // A change at the top level, or of a top-level entry's look or sub-entries.
        m_topoSujo = true;
        AgendaTopo();
    }
    if (!parent)
        return;
    Suja(parent);
    // The entry may have become a submenu or a plain action: its own menu shows it.
    if (parent->Parent())
        Suja(parent->Parent());
}

void TPreviewMenuBar::entryDestroyed(TPreviewEntry *entry)
{
    // Taking the entry out first makes the menu's aboutToShow guard fail, so it is never rebuilt
    // from a gone entry.
    const QPointer<QMenu> menu = m_menus.take(entry);
    if (!menu)
        return;
    menu->hide();
    // Deletion waits for the event loop rather than happening inside the preview's notification.
    menu->deleteLater();
}

void TPreviewMenuBar::imagesChanged()
{
    m_icones.clear();
    // Every built menu holds icons from the old images, so all are marked unbuilt and refill on
    // their next show.
    for (auto it = m_montados.begin(); it != m_montados.end(); ++it)
        it.value() = false;
    m_topoSujo = true;
    AgendaTopo();
}
