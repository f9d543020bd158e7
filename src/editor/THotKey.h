#pragma once

#include <QKeySequenceEdit>

// The shortcut field of the properties panel: one key with its modifiers, held as the 16-bit
// shortcut value. A typed key without Ctrl or Alt (alone, or with Shift alone) is refused and
// leaves the field empty, so that an item never takes a key that typing needs.
class THotKey final : public QKeySequenceEdit
{
    Q_OBJECT

public:
    explicit THotKey(QWidget *parent = nullptr);

    quint16 HotKey() const { return m_valor; }
    // Any stored value is shown, also one that could not be typed here.
    void SetHotKey(quint16 valor);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void MostraDica();

    quint16 m_valor = 0;
};
