/*
 * Formats colours for style sheets and recolours an editor's placeholder.
 */
#include "ui/widgets/text_input/text_input_style.h"

#include <QPalette>
#include <QWidget>

namespace text_input_style {

QString rgba(const QColor &c)
{
    // All four parts are whole numbers from 0 to 255, alpha included: translucent white can give
    // "rgba(255, 255, 255, 153)".
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

void setPlaceholderColor(QWidget *editor, const QColor &c)
{
    QPalette p = editor->palette();
    p.setColor(QPalette::PlaceholderText, c);
    editor->setPalette(p);
}

} // namespace text_input_style
