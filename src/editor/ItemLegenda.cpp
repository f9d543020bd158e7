/*
 * Builds one legend entry: a small bordered square filled with the colour, and a label whose text
 * uses the same colour, laid out with no margins.
 */
#include "ItemLegenda.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

QWidget *itemLegenda(const QString &name, const QString &text, const QColor &color, QLabel **labelOut,
                     QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    auto *swatch = new QFrame(box);
    swatch->setFixedSize(11, 11);
    swatch->setStyleSheet(
        QStringLiteral("background: %1; border: 1px solid #8a9099; border-radius: 2px;").arg(color.name()));
    auto *label = new QLabel(text, box);
    label->setObjectName(name);
    // Only the label's own palette changes, so the colour does not spread to the parent.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    layout->addWidget(swatch);
    layout->addWidget(label);
    if (labelOut)
        *labelOut = label;
    return box;
}
