#pragma once

#include "ui/widgets/icons.h"

#include <QColor>
#include <QFont>
#include <QString>

// An icon drawn from the Material Icons font by its ligature name ("keyboard", "close", ...).
struct IconGlyph
{
    QString name;
    QColor color = QColor(0, 0, 0, 138);
    int size = 24;

    static QFont font(int pixelSize) { return iconFont(pixelSize); }
};
