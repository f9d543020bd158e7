/*
 * Keeps the list of 16 by 16 images shared by the trees, the preview menu and the toolbar. Prepare
 * converts each added or replaced bitmap to 32 bits and sets alpha: pixels whose RGB equals the
 * mask colour become transparent, all others opaque. It then fits the result to 16 by 16. Every
 * change goes through Changed, which calls the registered callback. GetBitmap reverses the masking
 * by forcing alpha opaque, so masked pixels reappear in their mask colour for EncodeBitmap.
 * LoadBitmap and TransparentColor read such bitmaps back.
 */
#include "TImageList.h"

#include <QBuffer>

namespace {

// Nearest pixel with the corners kept on the corners, so that the bottom-left pixel, which
// gives the mask colour, stays the bottom-left pixel after fitting.
QImage fitTo16(const QImage &source)
{
    if (source.width() == TImageList::Width && source.height() == TImageList::Height)
        return source;
    QImage fitted(TImageList::Width, TImageList::Height, source.format());
    const int lastX = TImageList::Width - 1;
    const int lastY = TImageList::Height - 1;
    for (int y = 0; y < TImageList::Height; ++y) {
        // Rounds to the nearest source row: with a 32-pixel-tall source and lastY 15, y 0 reads
        // row 0 and y 15 reads (465 + 7) / 15 = 31, the last row.
        const int sy = (y * (source.height() - 1) + lastY / 2) / lastY;
        const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(sy));
        auto *out = reinterpret_cast<QRgb *>(fitted.scanLine(y));
        for (int x = 0; x < TImageList::Width; ++x)
            out[x] = in[(x * (source.width() - 1) + lastX / 2) / lastX];
    }
    return fitted;
}

} // namespace

void TImageList::Clear()
{
    m_images.clear();
    Changed();
}

void TImageList::Truncate(int count)
{
    // A negative count, or one at or above Count, changes nothing and calls no callback.
    if (count < 0 || count >= Count())
        return;
    m_images.resize(std::size_t(count));
    Changed();
}

TImageList::Entry TImageList::Prepare(const QImage &bitmap, QRgb maskColor)
{
    // Alpha is dropped on both sides of the comparison, so a pixel matches whatever alpha the
    // given colour or the source carries.
    const QRgb mask = maskColor & RGB_MASK;
    QImage image = bitmap.isNull() ? QImage(Width, Height, QImage::Format_RGB32)
                                   : bitmap.convertToFormat(QImage::Format_RGB32);
    // A null bitmap becomes a square filled with the mask colour, so the whole stored image is
    // transparent.
    if (bitmap.isNull())
        image.fill(maskColor);
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = (line[x] & RGB_MASK) == mask ? mask : (line[x] | 0xff000000u);
    }
    return {fitTo16(image), maskColor | 0xff000000u};
}

int TImageList::AddMasked(const QImage &bitmap, QRgb maskColor)
{
    m_images.push_back(Prepare(bitmap, maskColor));
    Changed();
    return Count() - 1;
}

int TImageList::AddCopy(int index)
{
    m_images.push_back(m_images.at(std::size_t(index)));
    Changed();
    return Count() - 1;
}

void TImageList::ReplaceMasked(int index, const QImage &bitmap, QRgb maskColor)
{
    if (!IsValidIndex(index))
        return;
    m_images[std::size_t(index)] = Prepare(bitmap, maskColor);
    Changed();
}

QImage TImageList::GetBitmap(int index) const
{
    QImage bitmap(Width, Height, QImage::Format_RGB32);
    const QImage &image = Image(index);
    for (int y = 0; y < Height; ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(bitmap.scanLine(y));
        for (int x = 0; x < Width; ++x)
            out[x] = in[x] | 0xff000000u;
    }
    return bitmap;
}

QByteArray TImageList::BitmapBytes(int index) const
{
    return EncodeBitmap(GetBitmap(index));
}

QImage TImageList::LoadBitmap(const QByteArray &bytes)
{
    if (bytes.size() < 2 || bytes.at(0) != 'B' || bytes.at(1) != 'M')
        return {};
    return QImage::fromData(bytes, "BMP");
}

QRgb TImageList::TransparentColor(const QImage &bitmap)
{
    if (bitmap.isNull())
        return qRgb(0, 0, 0);
    return bitmap.pixel(0, bitmap.height() - 1) | 0xff000000u;
}

QByteArray TImageList::EncodeBitmap(const QImage &bitmap)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bitmap.save(&buffer, "BMP");
    return bytes;
}

void TImageList::Changed()
{
    if (m_onChange)
        m_onChange();
}
