#pragma once

// A control of the menu toolbar: a button that mirrors a node of the configured tree, or a
// separator. A button keeps the absolute index of its node as its tag. Owned by its toolbar.
class TToolControl
{
public:
    TToolControl(bool separator, int imageIndex, int tag)
        : m_separator(separator), m_imageIndex(imageIndex), m_tag(tag)
    {
    }
    virtual ~TToolControl() = default;
    TToolControl(const TToolControl &) = delete;
    TToolControl &operator=(const TToolControl &) = delete;

    bool IsSeparator() const { return m_separator; }
    int ImageIndex() const { return m_imageIndex; }
    int Tag() const { return m_tag; }
    bool Visible() const { return m_visible; }

protected:
    friend class TToolBarModel;
    bool m_separator;
    int m_imageIndex;
    int m_tag;
    bool m_visible = true;
};
