/*
 * Creates the main window with an MDI area as its central widget; workArea returns that area, and
 * the base LoadMenus does nothing.
 */
#include "TfrmPForm00000Bpl.h"

#include <QMdiArea>

TfrmPForm00000Bpl::TfrmPForm00000Bpl(QWidget *parent) : QMainWindow(parent), m_mdiArea(new QMdiArea(this))
{
    setObjectName(QStringLiteral("frmPForm00000Bpl"));
    m_mdiArea->setObjectName(QStringLiteral("ClientWindow"));
    setCentralWidget(m_mdiArea);
}

TfrmPForm00000Bpl::~TfrmPForm00000Bpl() = default;

QWidget *TfrmPForm00000Bpl::workArea() const
{
    return m_mdiArea;
}

void TfrmPForm00000Bpl::LoadMenus() {}
