/*
 * Centres a line of two labels between equal stretches and keeps the same words as one string for
 * text().
 */
#include "ui/widgets/powered_by_widget.h"

#include "core/constants/app_colors.h"
#include "core/languages/language.h"
#include "ui/widgets/text_widget.h"

#include <QHBoxLayout>

PoweredByWidget::PoweredByWidget(const QMargins &padding, const QColor &color, QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(padding);
    row->setSpacing(5);
    TextWidget::Style st;
    st.size = 11;
    st.color = color.isValid() ? color : textColor();
    const QString lead = translate(QStringLiteral("powered_by")) + QStringLiteral(" :");
    const QString name = translate(QStringLiteral("orlix"));
    row->addStretch(1);
    row->addWidget(new TextWidget(lead, st, this));
    // Raised only after the lead is built, so just the name is bold.
    st.weight = 700;
    row->addWidget(new TextWidget(name, st, this));
    row->addStretch(1);
    // The space stands for the gap the row's spacing makes.
    m_text = lead + QLatin1Char(' ') + name;
}
