/*
 * Lays out an icon and a title in one row; the title is translated once, in the constructor, so
 * the key itself is not kept.
 */
#include "ui/widgets/popup_menu_item_widget.h"

#include "core/constants/app_colors.h"
#include "core/languages/language.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/text_widget.h"

#include <QHBoxLayout>

PopupMenuItemWidget::PopupMenuItemWidget(char32_t iconCodePoint, const QString &titleKey, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(new IconLabel(iconGlyph(iconCodePoint), 24, textColor(), this));
    TextWidget::Style st;
    st.size = 14;
    st.color = textColor();
    m_title = new TextWidget(translate(titleKey), st, this);
    // The stretch gives the spare width to the title rather than the icon.
    row->addWidget(m_title, 1);
}

QString PopupMenuItemWidget::title() const
{
    return m_title->text();
}
