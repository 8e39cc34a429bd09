/*
 * Lays out a dialog as one column of title, body and optional footer, and keeps the body's size in
 * step with the window. The constructor builds the column once; later changes of the window size
 * only run fitSize(), which takes a height range from the rule and applies it to the body.
 */
#include "ui/screens/sale_screens/sale_modal_frame_widget.h"

#include "core/app/ui_port.h"
#include "core/constants/app_colors.h"
#include "ui/widgets/action_footer_widget.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"
#include "ui/widgets/window_size_follower.h"

#include <QFrame>
#include <QVBoxLayout>
#include <algorithm>

// Both thresholds are exclusive. With the default numbers a window of 900 gives 500 to 500, one of
// 750 gives 480 to 580, one of 300 gives 130 for both, and one of 250 gives the floor of 100.
QPair<int, int> SaleModalHeightRule::bounds(int windowHeight) const
{
    if (windowHeight > tallAbove)
        return { tallLeast.value_or(tall), tall };
    if (windowHeight > fitAbove)
        return { windowHeight - lowOffset, windowHeight - highOffset };
    // In a very low window the Part's least height would not fit: take the most that does.
    const int fit = std::max(100, windowHeight - highOffset);
    return { fit, fit };
}

SaleModalFrameWidget::SaleModalFrameWidget(
    const QString &title, QWidget *body, int bodyWidth, SaleModalHeightRule rule, QWidget *footer, QWidget *parent)
    : QWidget(parent), m_body(body), m_footer(footer), m_rule(rule), m_bodyWidth(bodyWidth)
{
    setObjectName(QStringLiteral("saleModalFrame"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#saleModalFrame { background: white; border-radius: 6px; }"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    TextWidget::Style st;
    st.size = 18;
    st.weight = 700;
    st.color = textColor();
    st.wrap = true;
    m_title = new TextWidget(title, st, this);
    m_title->setObjectName(QStringLiteral("saleModalTitle"));
    m_title->setContentsMargins(16, 12, 16, 8);
    col->addWidget(m_title);

    auto *bodyRow = new QVBoxLayout;
    bodyRow->setContentsMargins(16, 0, 16, 8);
    body->setParent(this);
    bodyRow->addWidget(body);
    col->addLayout(bodyRow, 1);

    // The choice dialogs that act on a tap have no footer.
    if (footer) {
        auto *line = new QFrame(this);
        line->setFixedHeight(1);
        line->setStyleSheet(QStringLiteral("background: #e0e0e0;"));
        col->addWidget(line);
        auto *footerRow = new QVBoxLayout;
        footerRow->setContentsMargins(16, 8, 16, 8);
        footer->setParent(this);
        footerRow->addWidget(footer);
        col->addLayout(footerRow);
    }
    // The follower must exist before the first fitSize(), which reads the window from it.
    m_follower = new WindowSizeFollower(this, [this] { fitSize(); });
    fitSize();
}

void SaleModalFrameWidget::fitSize()
{
    const QWidget *w = m_follower->window();
    const bool inWindow = w != nullptr;
    const auto [lowest, highest] = m_rule.bounds(inWindow ? w->height() : 800);
    // The Part's width, unless the window is narrower: the barrier's and the frame's margins stay free.
    const int width = inWindow ? std::clamp(w->width() - 64, 0, m_bodyWidth) : m_bodyWidth;
    // A body of 500 in a window of 400 becomes 336 wide and the title at most 368: the extra 32 is
    // the body row's margin of 16 on each side.
    m_body->setFixedWidth(width);
    m_title->setMaximumWidth(width + 32);
    m_body->setMinimumHeight(lowest);
    m_body->setMaximumHeight(highest);
}

// The callbacks are copied into the lambdas, so the footer does not need the variants to stay
// alive. A variant without a UiCallback yields an empty one, which the checks skip.
ActionFooterWidget *saleModalFooter(const QVariant &onAccept, const QVariant &onCancel, Qt::Alignment alignment)
{
    const UiCallback accept = onAccept.value<UiCallback>();
    const UiCallback cancel = onCancel.value<UiCallback>();
    return new ActionFooterWidget(
        std::nullopt,
        [accept] {
            if (accept)
                accept();
        },
        [cancel] {
            if (cancel)
                cancel();
        },
        alignment);
}
