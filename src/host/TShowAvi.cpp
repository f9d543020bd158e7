#include "TShowAvi.h"

#include "THostServices.h"

TShowAvi::TShowAvi(QWidget *form, int kind) : TShowAvi(form, kind, QString()) {}

TShowAvi::TShowAvi(QWidget *form, int kind, const QString &text)
{
    THostServices::instance().ActiveShowAvi(form, kind, text);
    m_visible = true;
}

TShowAvi::~TShowAvi()
{
    hide();
}

void TShowAvi::hide()
{
    if (!m_visible)
        return;
    m_visible = false;
    // Runs from the destructor: the services may have been taken away meanwhile.
    if (THostServices::hasInstance())
        THostServices::instance().DeactiveShowAvi();
}
