#pragma once

#include <QColor>
#include <QString>

class QWidget;

// Shared bits of the text inputs' look; colours and fonts come from the shared palette (widget_style.h).
namespace text_input_style {
QString rgba(const QColor &c);
// Sets the placeholder colour of an editor.
void setPlaceholderColor(QWidget *editor, const QColor &c);
} // namespace text_input_style
