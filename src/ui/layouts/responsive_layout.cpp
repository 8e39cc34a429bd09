/*
 * Shows one of two layouts of a screen and swaps them as the deciding width crosses kLargeFrom.
 * Show and resize events both lead to choose(), which builds a layout when it is first needed and
 * then keeps it in the stack, so switching back finds the same widget.
 */
#include "ui/layouts/responsive_layout.h"

#include "core/app/locator.h"
#include "core/app/platform_ports.h"
#include "core/extensions/responsive_screen.h"

#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QVBoxLayout>

ResponsiveLayout::ResponsiveLayout(Builder largeView, Builder smallView, QWidget *parent)
    : QWidget(parent)
    , m_buildLarge(std::move(largeView))
    , m_buildSmall(std::move(smallView))
{
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
}

QWidget *ResponsiveLayout::currentView() const
{
    return m_stack->currentWidget();
}

int ResponsiveLayout::deviceWidth() const
{
    // With no platform info registered the system counts as a desktop.
    const bool desktop = !locator().isRegistered<IPlatformInfo>() || locator().get<IPlatformInfo>().isDesktop();
    if (desktop) {
        const QWidget *w = window();
        return w ? w->width() : width();
    }
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return width();
    const QSize size = s->size();
    // The shorter side does not change with rotation: a screen of 800 by 500 gives 500 either way
    // up and stays on the small layout.
    return qMin(size.width(), size.height());
}

void ResponsiveLayout::choose()
{
    // Stands before the early return so that the shared screen record follows every resize, not
    // just a change of layout.
    currentScreen() = MyResponsiveScreen{double(width()), const_cast<ResponsiveLayout *>(this)};
    const bool large = deviceWidth() >= kLargeFrom;
    // m_large starts as true, so without m_chosen a first pass on a wide window would return with
    // nothing built.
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
}

void ResponsiveLayout::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    choose();
}

void ResponsiveLayout::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    choose();
}

BlankLayout::BlankLayout(QWidget *child, QWidget *parent)
    : QWidget(parent)
    , m_child(child)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
}
