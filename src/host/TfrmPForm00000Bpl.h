#pragma once

#include "MenucfgHostExport.h"

#include <QMainWindow>

class QMdiArea;

// The host's main form: a work area that holds the screens of the modules, and the host's own
// menus, which the host program builds in LoadMenus.
class MENUCFG_HOST_EXPORT TfrmPForm00000Bpl : public QMainWindow
{
    Q_OBJECT

public:
    explicit TfrmPForm00000Bpl(QWidget *parent = nullptr);
    ~TfrmPForm00000Bpl() override;

    // The window that holds the module screens; a screen that covers the work area takes this
    // widget's place on the screen.
    QWidget *workArea() const;
    QMdiArea *mdiArea() const { return m_mdiArea; }

public Q_SLOTS:
    // Rebuilds the host's menus from the server. The host program overrides it.
    virtual void LoadMenus();

private:
    QMdiArea *m_mdiArea;
};
