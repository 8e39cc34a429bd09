#include "ui/layouts/desktop_responsive_view.h"

#include "core/extensions/responsive_screen.h"

DesktopResponsiveView::DesktopResponsiveView(Builder largeView, Builder smallView, QWidget *parent)
    : QWidget(parent), m_buildLarge(std::move(largeView)), m_buildSmall(std::move(smallView))
{
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
}

bool DesktopResponsiveView::isDesktopWidth(int width)
{
    return width >= MyResponsiveScreen::desktopMinWidth;
}

void DesktopResponsiveView::choose()
{
    const QWidget *w = window();
    const int width = w ? w->width() : this->width();
    const bool large = MyResponsiveScreen { double(width), this }.getDesktop();
    if (m_chosen && large == m_large)
        return;
    m_chosen = true;
    m_large = large;
    QPointer<QWidget> &slot = large ? m_largeView : m_smallView;
    if (!slot) {
        slot = large ? m_buildLarge() : m_buildSmall();
        m_stack->addWidget(slot);
    }
    m_stack->setCurrentWidget(slot);
    // No layout may hold the window at its own minimum width: the large one only shows from 800, wider
    // than it ever needs, and the phone one only while it shows. Otherwise a window shrinking from the
    // large layout would stop at the large layout's minimum and never reach the phone width.
    if (m_largeView)
        m_largeView->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    if (m_smallView) {
        const auto policy = large ? QSizePolicy::Ignored : QSizePolicy::Preferred;
        m_smallView->setSizePolicy(policy, policy);
    }
}

void DesktopResponsiveView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    choose();
}

void DesktopResponsiveView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    choose();
}
