#pragma once

#include <QByteArray>
#include <QImage>
#include <QRgb>
#include <functional>
#include <vector>

// The image list that both trees, the preview menu and the toolbar share: 16 by 16 images
// masked with a colour. Each image keeps its mask colour, so that the bitmap written back
// paints the masked pixels in that colour and a reload masks exactly the same pixels again.
class TImageList final
{
public:
    static constexpr int Width = 16;
    static constexpr int Height = 16;

    int Count() const { return int(m_images.size()); }
    bool IsValidIndex(int index) const { return index >= 0 && index < Count(); }
    void Clear();

    // Adds a bitmap fitted to 16 by 16, its pixels of the mask colour made transparent.
    int AddMasked(const QImage &bitmap, QRgb maskColor);
    void ReplaceMasked(int index, const QImage &bitmap, QRgb maskColor);
    // Drops the images from count on: what a change that added them leaves when taken back.
    void Truncate(int count);
    // Adds another image equal to one already in the list, sharing its pixels.
    int AddCopy(int index);

    const QImage &Image(int index) const { return m_images.at(std::size_t(index)).image; }
    QRgb MaskColor(int index) const { return m_images.at(std::size_t(index)).maskColor; }

    // The image drawn into a new opaque 16 by 16 bitmap, masked pixels in the mask colour.
    QImage GetBitmap(int index) const;
    // The same as a Windows bitmap file.
    QByteArray BitmapBytes(int index) const;

    // Called after every change, so that views showing the images can repaint.
    void SetOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }

    // A Windows bitmap read from bytes; a null image when they are not one.
    static QImage LoadBitmap(const QByteArray &bytes);
    // The colour of the bitmap's bottom-left pixel.
    static QRgb TransparentColor(const QImage &bitmap);
    static QByteArray EncodeBitmap(const QImage &bitmap);

private:
    struct Entry
    {
        QImage image; // ARGB32, masked pixels hold the mask colour with alpha 0
        QRgb maskColor;
    };
    static Entry Prepare(const QImage &bitmap, QRgb maskColor);
    void Changed();

    std::vector<Entry> m_images;
    std::function<void()> m_onChange;
};
