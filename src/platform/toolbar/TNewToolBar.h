#pragma once

#include <QToolBar>

class QAction;

// The menu toolbar of the editor: one button per menu item that has one, tagged with the
// item's absolute index in its tree, and separators between groups of buttons. The toolbar
// that mirrors the configured tree builds on these calls.
class TNewToolBar : public QToolBar
{
    Q_OBJECT

public:
    explicit TNewToolBar(QWidget *parent = nullptr);
    ~TNewToolBar() override;

    // Removes every button and separator.
    void Clear();
    QAction *AddSeparator();
    // A new button showing the image at imageIndex (-1: none); its tag is the node's absolute
    // index in the tree.
    QAction *AddButton(int imageIndex, int absoluteIndex);
    // Brings the buttons' images up to date after the image list changed.
    void RefreshButtons();
    // The position number of a control: its index among all buttons and separators; -1 for an
    // action that is not on this toolbar.
    int GetPosIndex(const QAction *control) const;

    static int Tag(const QAction *button);
    static void SetTag(QAction *button, int absoluteIndex);

Q_SIGNALS:
    // The user changed the buttons.
    void Modified();
};
