/*
 * Draws the application icon in code. desenha paints one square pixmap of a given side, and
 * IconeAplicacao gathers six sizes into one QIcon. That QIcon is built the first time
 * IconeAplicacao is called and held in a function-local static, so later calls return the same
 * icon.
 */
#include "IconeAplicacao.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

QPixmap desenha(int lado)
{
    QPixmap pixmap(lado, lado);
    // A transparent fill keeps the corners outside the rounded tile see-through.
    pixmap.fill(Qt::transparent);
    QPainter pintor(&pixmap);
    pintor.setRenderHint(QPainter::Antialiasing);
    // Everything scales with the side. At 32 the margin is 2, the tile is 28 square and the corner
    // radius is about 5.3.
    const qreal margem = lado / 16.0;
    const QRectF fundo(margem, margem, lado - 2 * margem, lado - 2 * margem);
    QPainterPath caminho;
    caminho.addRoundedRect(fundo, lado / 6.0, lado / 6.0);
    pintor.fillPath(caminho, QColor(0x2b, 0x5d, 0x9c));

    // Three menu lines, the second one highlighted as the chosen entry.
    const qreal x = fundo.left() + fundo.width() * 0.2;
    const qreal largura = fundo.width() * 0.6;
    const qreal altura = fundo.height() * 0.12;
    for (int linha = 0; linha < 3; ++linha) {
        // Bar tops lie at 22%, 44% and 66% of the tile, each bar 12% tall. At side 32 they start
        // at y 8.16, 14.32 and 20.48, each 3.36 high.
        const QRectF barra(x, fundo.top() + fundo.height() * (0.22 + 0.22 * linha), largura, altura);
        pintor.fillRect(barra, linha == 1 ? QColor(0xf5, 0xb7, 0x31) : QColor(Qt::white));
    }
    return pixmap;
}

} // namespace

QIcon IconeAplicacao()
{
    static const QIcon icone = [] {
        QIcon resultado;
        for (int lado : {16, 24, 32, 48, 64, 128})
            resultado.addPixmap(desenha(lado));
        return resultado;
    }();
    return icone;
}
