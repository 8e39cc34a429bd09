/*
 * Lays out a two by two grid with captions on the left and figures on the right, the count in
 * small letters above the total in large bold ones. The figures are formatted once in the
 * constructor, so new numbers need a new widget.
 */
#include "ui/widgets/footer_sale_summary_widget.h"

#include "core/app/app.h"
#include "core/constants/app_colors.h"
#include "core/languages/language.h"
#include "ui/widgets/text_widget.h"

#include <QGridLayout>

FooterSaleSummaryWidget::FooterSaleSummaryWidget(
    int billCount, double totalAmount, const QColor &color, QWidget *parent)
    : QWidget(parent)
{
    // it sits on the light page below the bill list, so its texts take the theme's text colour
    const QColor c = color.isValid() ? color : textColor();
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(15, 10, 15, 10);
    grid->setVerticalSpacing(0);
    TextWidget::Style small;
    small.size = 12;
    small.color = c;
    // Copied after the colour is set, so both styles share it.
    TextWidget::Style big = small;
    big.size = 18;
    big.weight = 700;
    grid->addWidget(new TextWidget(translate(QStringLiteral("total_bill")), small, this), 0, 0);
    grid->addWidget(new TextWidget(translate(QStringLiteral("total_amount")), big, this), 1, 0);
    // The captions above were built with the default alignment; from here on the styles serve the
    // figures, which line up at the right edge.
    small.alignment = Qt::AlignRight | Qt::AlignVCenter;
    big.alignment = Qt::AlignRight | Qt::AlignVCenter;
    m_count = new TextWidget(App::numberFormat(billCount), small, this);
    m_count->setObjectName(QStringLiteral("billCount"));
    m_total = new TextWidget(App::mainCurrencyFormat(totalAmount), big, this);
    m_total->setObjectName(QStringLiteral("billTotal"));
    grid->addWidget(m_count, 0, 1);
    grid->addWidget(m_total, 1, 1);
    // Equal stretch gives captions and figures half of the spare width each.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
}

// Returns the formatted count as shown, not the plain number.
QString FooterSaleSummaryWidget::countText() const
{
    return m_count->text();
}

QString FooterSaleSummaryWidget::totalText() const
{
    return m_total->text();
}
