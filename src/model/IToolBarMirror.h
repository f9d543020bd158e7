#pragma once

class TToolControl;

// The menu toolbar as the model drives it.
class IToolBarMirror
{
public:
    virtual ~IToolBarMirror() = default;

    virtual void Clear() = 0; // removes every button and separator
    virtual TToolControl *AddSeparator() = 0;
    virtual TToolControl *AddButton(int imageIndex, int absoluteIndex) = 0;
    virtual void DestroyButton(TToolControl *control) = 0;
    virtual void RefreshButtons() = 0;

    virtual void SetButtonVisible(TToolControl *control, bool visible) = 0;
    virtual void SetButtonTag(TToolControl *control, int tag) = 0;
    virtual void SetButtonImage(TToolControl *control, int imageIndex) = 0;

    // The position number of a button or separator; the numbers order the controls as they
    // stand, and a toolbar loaded in that order stands the same way again.
    virtual int GetPosIndex(const TToolControl *control) const = 0;
    virtual int ControlCount() const = 0;
    virtual TToolControl *Controls(int index) const = 0;

    virtual void SetVisible(bool visible) = 0;
    virtual bool Visible() const = 0;
};
