#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

// A swatch and its text in a legend, the text in the swatch's colour; the label, named name, in
// *labelOut when asked for.
QWidget *itemLegenda(const QString &name, const QString &text, const QColor &color, QLabel **labelOut,
                     QWidget *parent);
