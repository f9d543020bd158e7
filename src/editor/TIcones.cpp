/*
 * Draws each editor icon at 32 by 32 with antialiasing. desenha runs a painting callback on a
 * transparent pixmap and adds a faded grey copy as the disabled mode. The helpers folha,
 * distintivo and linhas draw shared parts (the sheet, the round badge, the menu lines), which the
 * public functions combine. distintivo leaves a white pen set, so the lines drawn right after it
 * appear as a white sign on the badge. ImagensEstado builds the tree's state images on its own and
 * scales them down to 16 by 16.
 */
#include "TIcones.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace {

constexpr int Lado = 32; // drawn large and scaled down, so the toolkit's smaller sizes stay crisp

const QColor Azul(0x2b, 0x6c, 0xb0);
const QColor Verde(0x2e, 0x8b, 0x57);
const QColor Vermelho(0xc0, 0x39, 0x2b);
const QColor Cinza(0x55, 0x5f, 0x6b);
const QColor Ambar(0xd9, 0x8c, 0x1f);

QIcon desenha(const std::function<void(QPainter &)> &pinta)
{
    QPixmap pixmap(Lado, Lado);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    pinta(painter);
    painter.end();
    QIcon icon(pixmap);

    // The disabled look: the same drawing, faint and grey, instead of the style's stipple.
    QPixmap cinza(Lado, Lado);
    cinza.fill(Qt::transparent);
    QPainter pintor(&cinza);
    pintor.setOpacity(0.5);
    pintor.drawPixmap(0, 0, pixmap);
    // SourceIn keeps the alpha already painted, which is half of the drawing's, and replaces every
    // colour with grey: the shape stays and the hue goes.
    pintor.setCompositionMode(QPainter::CompositionMode_SourceIn);
    pintor.fillRect(cinza.rect(), QColor(0x80, 0x80, 0x80));
    pintor.end();
    icon.addPixmap(cinza, QIcon::Disabled);
    return icon;
}

QPen caneta(const QColor &cor, qreal largura = 3.5)
{
    return QPen(cor, largura, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A sheet of paper with a folded corner: the item the command acts on.
void folha(QPainter &p)
{
    QPainterPath path;
    path.moveTo(6, 3);
    path.lineTo(19, 3);
    path.lineTo(26, 10);
    path.lineTo(26, 29);
    path.lineTo(6, 29);
    path.closeSubpath();
    p.setPen(caneta(Cinza, 2));
    p.setBrush(Qt::white);
    p.drawPath(path);
    p.drawLine(QPointF(19, 3), QPointF(19, 10));
    p.drawLine(QPointF(19, 10), QPointF(26, 10));
}

void distintivo(QPainter &p, const QColor &cor)
{
    p.setPen(Qt::NoPen);
    p.setBrush(cor);
    p.drawEllipse(QRectF(15, 15, 16, 16));
    // The white pen is left set for the caller: Incluir and Excluir draw their plus and cross on
    // the badge with it.
    p.setPen(caneta(Qt::white, 3));
}

// Three menu lines, as in a menu.
void linhas(QPainter &p, const QColor &cor)
{
    p.setPen(caneta(cor, 3.5));
    p.drawLine(QPointF(5, 8), QPointF(22, 8));
    p.drawLine(QPointF(5, 16), QPointF(22, 16));
    p.drawLine(QPointF(5, 24), QPointF(16, 24));
}

} // namespace

namespace TIcones {

QIcon Incluir()
{
    return desenha([](QPainter &p) {
        folha(p);
        distintivo(p, Verde);
        p.drawLine(QPointF(23, 18.5), QPointF(23, 27.5));
        p.drawLine(QPointF(18.5, 23), QPointF(27.5, 23));
    });
}

QIcon Alterar()
{
    return desenha([](QPainter &p) {
        folha(p);
        p.save();
        // The pencil is drawn upright around the origin and then turned 45 degrees clockwise about
        // (20, 18). Its tip at (0, 11) lands near (12.2, 25.8), at the lower left of the sheet.
        p.translate(20, 18);
        p.rotate(45);
        p.setPen(caneta(Cinza, 1.5));
        p.setBrush(Ambar);
        p.drawRect(QRectF(-3.5, -13, 7, 18));
        p.setBrush(Cinza);
        p.drawPolygon(QPolygonF({QPointF(-3.5, 5), QPointF(3.5, 5), QPointF(0, 11)}));
        p.restore();
    });
}

QIcon Excluir()
{
    return desenha([](QPainter &p) {
        folha(p);
        distintivo(p, Vermelho);
        p.drawLine(QPointF(19.5, 19.5), QPointF(26.5, 26.5));
        p.drawLine(QPointF(26.5, 19.5), QPointF(19.5, 26.5));
    });
}

QIcon ResetPadrao()
{
    return desenha([](QPainter &p) {
        linhas(p, Cinza);
        p.setPen(caneta(Azul, 3.5));
        p.setBrush(Qt::NoBrush);
        // Angles are in sixteenths of a degree: the arc starts at the top and runs 270 degrees
        // counter-clockwise. That leaves the upper-right quarter open, and the arrowhead drawn
        // next sits there, at the top of the circle.
        p.drawArc(QRectF(14, 12, 15, 15), 90 * 16, 270 * 16);
        p.setBrush(Azul);
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF({QPointF(19, 7.5), QPointF(25, 12), QPointF(19, 16.5)}));
    });
}

QIcon Importar()
{
    return desenha([](QPainter &p) {
        linhas(p, Cinza);
        p.setPen(caneta(Azul, 3.5));
        p.drawLine(QPointF(24, 10), QPointF(24, 27));
        p.drawLine(QPointF(18, 21), QPointF(24, 27.5));
        p.drawLine(QPointF(30, 21), QPointF(24, 27.5));
    });
}

QIcon Salvar()
{
    return desenha([](QPainter &p) {
        p.setPen(caneta(Azul.darker(130), 2));
        p.setBrush(Azul);
        QPainterPath disco;
        disco.moveTo(4, 4);
        disco.lineTo(24, 4);
        disco.lineTo(28, 8);
        disco.lineTo(28, 28);
        disco.lineTo(4, 28);
        disco.closeSubpath();
        p.drawPath(disco);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 5, 13, 8));
        p.drawRoundedRect(QRectF(8, 17, 16, 10), 1.5, 1.5);
        p.setBrush(Azul);
        p.drawRect(QRectF(17, 6, 3, 6));
    });
}

QIcon LimpaMenu()
{
    return desenha([](QPainter &p) {
        linhas(p, Cinza);
        p.setPen(caneta(Vermelho.darker(110), 2));
        p.setBrush(QColor(0xf2, 0xd7, 0xd5));
        p.drawRect(QRectF(17, 15, 11, 14));
        p.drawLine(QPointF(15, 15), QPointF(30, 15));
        p.drawLine(QPointF(20.5, 12), QPointF(24.5, 12));
        p.drawLine(QPointF(20.5, 18), QPointF(20.5, 26));
        p.drawLine(QPointF(24.5, 18), QPointF(24.5, 26));
    });
}

QIcon ConfigMenuPLS()
{
    return desenha([](QPainter &p) {
        p.setPen(caneta(Cinza, 1.8));
        const QColor cores[] = {Azul, Verde, Ambar};
        for (int i = 0; i < 3; ++i) {
            p.setBrush(cores[i]);
            // Each card moves 5 pixels right and down. At i = 2 the card spans from (13, 13) to
            // (27, 24), so the three overlap as a stack.
            p.drawRoundedRect(QRectF(3 + i * 5, 3 + i * 5, 14, 11), 2, 2);
        }
        p.setPen(caneta(Vermelho, 3.5));
        p.drawLine(QPointF(24, 16), QPointF(24, 29));
        p.drawLine(QPointF(19, 24), QPointF(24, 29.5));
        p.drawLine(QPointF(29, 24), QPointF(24, 29.5));
    });
}

QIcon EsconderPadrao()
{
    return desenha([](QPainter &p) {
        p.setPen(caneta(Cinza, 2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 5, 26, 22));
        p.setBrush(QColor(0xd6, 0xe4, 0xf2));
        p.drawRect(QRectF(17, 5, 12, 22));
        p.setPen(caneta(Azul, 3));
        p.drawLine(QPointF(6, 16), QPointF(14, 16));
        p.drawLine(QPointF(10, 12), QPointF(14, 16));
        p.drawLine(QPointF(10, 20), QPointF(14, 16));
    });
}

QIcon PesqImage()
{
    return desenha([](QPainter &p) {
        p.setPen(caneta(Cinza, 3));
        p.setBrush(QColor(0xd6, 0xe4, 0xf2));
        p.drawEllipse(QRectF(4, 4, 17, 17));
        p.setPen(caneta(Cinza, 5));
        p.drawLine(QPointF(19, 19), QPointF(28, 28));
    });
}

QIcon DelImage()
{
    return desenha([](QPainter &p) {
        p.setPen(caneta(Vermelho, 4));
        p.drawLine(QPointF(8, 8), QPointF(24, 24));
        p.drawLine(QPointF(24, 8), QPointF(8, 24));
    });
}

} // namespace TIcones

QList<QPixmap> TIcones::ImagensEstado()
{
    // Index 0 is a blank pixmap made at 16 by 16 directly; only the disabled mark is drawn at 32
    // and then scaled.
    QPixmap vazia(16, 16);
    vazia.fill(Qt::transparent);

    // A grey circle crossed by a red bar: the item is there, the operator does not get it.
    QPixmap desabilitado(Lado, Lado);
    desabilitado.fill(Qt::transparent);
    QPainter p(&desabilitado);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(caneta(Cinza, 3));
    p.setBrush(QColor(0xf2, 0xf2, 0xf2));
    p.drawEllipse(QRectF(4, 4, 24, 24));
    p.setPen(caneta(Vermelho, 4.5));
    p.drawLine(QPointF(9, 23), QPointF(23, 9));
    p.end();
    // KeepAspectRatio on a square source still gives exactly 16 by 16, the size the tree expects
    // for its state images.
    return {vazia, desabilitado.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation)};
}
