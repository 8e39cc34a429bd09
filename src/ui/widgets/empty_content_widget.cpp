/*
 * Builds two empty-state widgets, a large padded text and a compact search glyph above a small
 * text. Both look up the same translation key once, in the constructor, and hand the finished
 * string to their label, whose text they report back.
 */
#include "ui/widgets/empty_content_widget.h"

#include "core/constants/app_colors.h"
#include "core/languages/language.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QVBoxLayout>

// The size sets the letters' size and is also kept for textSize(). Wrapping lets the large words
// break in a narrow page.
EmptyContentWidget::EmptyContentWidget(double size, QWidget *parent) : QWidget(parent), m_size(size)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(40, 40, 40, 40);
    TextWidget::Style st;
    st.size = size;
    st.weight = 700;
    st.color = palette::withOpacity(palette::grey400(), 0.5);
    st.alignment = Qt::AlignCenter;
    st.wrap = true;
    m_text = new TextWidget(translate(QStringLiteral("empty_record")), st, this);
    m_text->setObjectName(QStringLiteral("emptyText"));
    col->addWidget(m_text);
}

QString EmptyContentWidget::text() const
{
    return m_text->text();
}

EmptyDataWidget::EmptyDataWidget(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    // Glyph and text share this one colour, so they fade alike against the theme's text colour.
    const QColor c = palette::withOpacity(textColor(), 0.8);
    col->addWidget(new IconLabel(QStringLiteral("search"), 24, c, this), 0, Qt::AlignHCenter);
    TextWidget::Style st;
    st.size = 14;
    st.color = c;
    st.alignment = Qt::AlignCenter;
    m_text = new TextWidget(translate(QStringLiteral("empty_record")), st, this);
    m_text->setObjectName(QStringLiteral("emptyText"));
    col->addWidget(m_text);
}

QString EmptyDataWidget::text() const
{
    return m_text->text();
}
