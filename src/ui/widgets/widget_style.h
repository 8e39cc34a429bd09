#pragma once

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QRectF>

class QPainter;
class QWidget;

// Shades of the material palette that the shared controls name, and the small drawing helpers that give
// every control the same fonts, shadows and frames.
namespace palette {
inline QColor grey50()
{
    return QColor(0xFA, 0xFA, 0xFA);
}
inline QColor grey100()
{
    return QColor(0xF5, 0xF5, 0xF5);
}
inline QColor grey200()
{
    return QColor(0xEE, 0xEE, 0xEE);
}
inline QColor grey300()
{
    return QColor(0xE0, 0xE0, 0xE0);
}
inline QColor grey400()
{
    return QColor(0xBD, 0xBD, 0xBD);
}
inline QColor grey()
{
    return QColor(0x9E, 0x9E, 0x9E);
}
inline QColor grey700()
{
    return QColor(0x61, 0x61, 0x61);
}
inline QColor grey800()
{
    return QColor(0x42, 0x42, 0x42);
}
inline QColor black54()
{
    return QColor(0, 0, 0, 138);
}
inline QColor red100()
{
    return QColor(0xFF, 0xCD, 0xD2);
}
inline QColor red300()
{
    return QColor(0xE5, 0x73, 0x73);
}
inline QColor red800()
{
    return QColor(0xC6, 0x28, 0x28);
}
inline QColor blue()
{
    return QColor(0x21, 0x96, 0xF3);
}
inline QColor black87()
{
    return QColor(0, 0, 0, 222);
}
inline QColor black12()
{
    return QColor(0, 0, 0, 31);
}

// The colour with its alpha multiplied by `opacity` (0..1).
QColor withOpacity(QColor color, double opacity);
} // namespace palette

// The font every text is drawn in, at a size in logical pixels and a CSS-like weight (100..900).
QFont appFont(double pixelSize, int weight = 400, bool italic = false);
// Qt's weight for a CSS-like weight.
QFont::Weight fontWeight(int cssWeight);

// A soft box shadow: a rounded rectangle grown by `spread`, moved by (dx, dy) and blurred over `blur`
// pixels, drawn as stacked translucent rings.
struct BoxShadow
{
    QColor color;
    double blur = 0;
    double spread = 0;
    double dx = 0;
    double dy = 0;
};
void paintBoxShadow(QPainter &p, const QRectF &box, double radius, const BoxShadow &shadow);

// Lets a scroll area's content be dragged with a finger or the left mouse button.
class QAbstractScrollArea;
void enableDragScroll(QAbstractScrollArea *area, bool overshootAlways = false);

// Lets what lies under a scroll area show through it and through its content. Its scroll bars keep the
// application's look: a style sheet that reaches a bar would draw it in a look of its own.
class QScrollArea;
void setScrollAreaSeeThrough(QScrollArea *area);
