#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

// Shared bits of the text inputs' look.
namespace text_input_style {
inline QColor grey400()
{
    return QColor(0xBD, 0xBD, 0xBD);
}
inline QColor grey()
{
    return QColor(0x9E, 0x9E, 0x9E);
}
inline QColor grey800()
{
    return QColor(0x42, 0x42, 0x42);
}
inline QColor black54()
{
    return QColor(0, 0, 0, 138);
}
inline QColor black87()
{
    return QColor(0, 0, 0, 222);
}

// The app's font family at a pixel size.
QFont font(int pixelSize, int weight = QFont::Normal);
QString rgba(const QColor &c);
// Sets the placeholder colour of an editor.
void setPlaceholderColor(QWidget *editor, const QColor &c);
} // namespace text_input_style
