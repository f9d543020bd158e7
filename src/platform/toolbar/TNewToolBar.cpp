#include "TNewToolBar.h"

#include <QAction>

namespace {
constexpr const char *PropriedadeTag = "menucfgTag";
constexpr const char *PropriedadeImagem = "menucfgImagem";
} // namespace

TNewToolBar::TNewToolBar(QWidget *parent) : QToolBar(parent)
{
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 16));
}

TNewToolBar::~TNewToolBar() = default;

void TNewToolBar::Clear()
{
    const QList<QAction *> controls = actions();
    for (QAction *control : controls) {
        removeAction(control);
        if (control->parent() == this)
            delete control;
    }
}

QAction *TNewToolBar::AddSeparator()
{
    return addSeparator();
}

QAction *TNewToolBar::AddButton(int imageIndex, int absoluteIndex)
{
    auto *button = new QAction(this);
    button->setProperty(PropriedadeImagem, imageIndex);
    SetTag(button, absoluteIndex);
    addAction(button);
    return button;
}

void TNewToolBar::RefreshButtons()
{
    update();
}

int TNewToolBar::GetPosIndex(const QAction *control) const
{
    return int(actions().indexOf(const_cast<QAction *>(control)));
}

int TNewToolBar::Tag(const QAction *button)
{
    return button ? button->property(PropriedadeTag).toInt() : 0;
}

void TNewToolBar::SetTag(QAction *button, int absoluteIndex)
{
    if (button)
        button->setProperty(PropriedadeTag, absoluteIndex);
}
