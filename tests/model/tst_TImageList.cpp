/*
 * Checks TImageList, the list of masked pictures kept at 16 by 16. The tests cover adding a
 * picture with a mask colour, writing a slot as bitmap bytes and reading them back, replacing a
 * slot in place, and the change callback that views listen to.
 */
#include "TImageList.h"

#include <gtest/gtest.h>

namespace {

// Red and green are multiples of 10 modulo 256, so they are always even. The odd colour (1, 2, 3)
// set in the bottom-left corner therefore appears nowhere else.
QImage padrao(int largura, int altura)
{
    QImage image(largura, altura, QImage::Format_RGB32);
    for (int y = 0; y < altura; ++y)
        for (int x = 0; x < largura; ++x)
            image.setPixel(x, y, qRgb(x * 10 % 256, y * 10 % 256, 77));
    image.setPixel(0, altura - 1, qRgb(1, 2, 3));
    return image;
}

TEST(TImageList, MasksEveryPixelOfTheMaskColour)
{
    TImageList lista;
    QImage image = padrao(16, 16);
    image.setPixel(5, 5, qRgb(1, 2, 3));
    // TransparentColor takes the bottom-left pixel, so the corner and the extra pixel at (5, 5)
    // become fully transparent while the others stay as they were.
    const int indice = lista.AddMasked(image, TImageList::TransparentColor(image));
    EXPECT_EQ(indice, 0);
    EXPECT_EQ(TImageList::TransparentColor(image), qRgb(1, 2, 3));
    const QImage &guardada = lista.Image(0);
    EXPECT_EQ(qAlpha(guardada.pixel(0, 15)), 0);
    EXPECT_EQ(qAlpha(guardada.pixel(5, 5)), 0);
    EXPECT_EQ(guardada.pixel(6, 5), image.pixel(6, 5));
}

TEST(TImageList, WrittenBitmapMasksTheSamePixelsWhenReadAgain)
{
    // Whatever size is added, the bytes read back are 16 by 16. Adding them again must give the
    // same image and mask colour, and the bottom-left corner must still be transparent.
    for (const QSize tamanho : {QSize(16, 16), QSize(32, 24), QSize(8, 8), QSize(1, 1)}) {
        TImageList lista;
        const QImage original = padrao(tamanho.width(), tamanho.height());
        lista.AddMasked(original, TImageList::TransparentColor(original));
        const QImage lida = TImageList::LoadBitmap(lista.BitmapBytes(0));
        ASSERT_EQ(lida.size(), QSize(16, 16));
        lista.AddMasked(lida, TImageList::TransparentColor(lida));
        EXPECT_EQ(lista.Image(1), lista.Image(0)) << tamanho.width();
        EXPECT_EQ(lista.MaskColor(1), lista.MaskColor(0));
        EXPECT_EQ(qAlpha(lista.Image(0).pixel(0, 15)), 0) << "the corner stays the corner";
    }
}

TEST(TImageList, ReadsOnlyBitmaps)
{
    // Empty input, a bare signature, a PNG header and a bitmap cut to 40 bytes all give a null
    // image.
    EXPECT_TRUE(TImageList::LoadBitmap(QByteArray()).isNull());
    EXPECT_TRUE(TImageList::LoadBitmap(QByteArray("BM")).isNull());
    EXPECT_TRUE(TImageList::LoadBitmap(QByteArray("\x89PNG\r\n", 6)).isNull());
    const QByteArray bmp = TImageList::EncodeBitmap(padrao(16, 16));
    EXPECT_EQ(bmp.left(2), "BM");
    EXPECT_FALSE(TImageList::LoadBitmap(bmp).isNull());
    EXPECT_TRUE(TImageList::LoadBitmap(bmp.left(40)).isNull());
}

TEST(TImageList, ReplaceChangesTheSlotInPlaceAndTellsTheViews)
{
    TImageList lista;
    int avisos = 0;
    lista.SetOnChange([&avisos] { ++avisos; });
    lista.AddMasked(padrao(16, 16), qRgb(1, 2, 3));
    QImage vermelho(16, 16, QImage::Format_RGB32);
    vermelho.fill(qRgb(255, 0, 0));
    // Index 5 is past the end, so nothing is replaced and nothing is reported. The three notices
    // come from the add, the replace of slot 0 and Clear.
    lista.ReplaceMasked(0, vermelho, qRgb(0, 0, 0));
    lista.ReplaceMasked(5, vermelho, qRgb(0, 0, 0));
    EXPECT_EQ(lista.Count(), 1);
    EXPECT_EQ(lista.Image(0).pixel(3, 3), qRgb(255, 0, 0));
    lista.Clear();
    EXPECT_EQ(lista.Count(), 0);
    EXPECT_EQ(avisos, 3);
}

} // namespace
