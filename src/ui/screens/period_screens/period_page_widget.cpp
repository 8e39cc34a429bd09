#include "ui/screens/period_screens/period_page_widget.h"

#include "ui/screens/home_screens/back_app_bar_widget.h"
#include "ui/screens/working_day_screens/period_block_widget.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/ui_page_center_widget.h"
#include "ui/widgets/window_menu_button_widget.h"

#include <QVBoxLayout>

PeriodPageWidget::PeriodPageWidget(const QString &objectName, QWidget *parent) : QWidget(parent)
{
    setObjectName(objectName);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
}

void PeriodPageWidget::placeFrame(BackAppBarWidget *appBar, bool busy)
{
    m_appBar = appBar;
    layout()->addWidget(m_appBar);
    m_overlay = new LoadingOverlayWidget(nullptr, busy, this);
    static_cast<QVBoxLayout *>(layout())->addWidget(m_overlay, 1);
}

WindowMenuButtonWidget *PeriodPageWidget::windowMenu() const
{
    return m_appBar->findChild<WindowMenuButtonWidget *>();
}

void PeriodPageWidget::setPage(
    const QString &objectName, QWidget *body, const QList<ButtonWidget *> &footer, bool busy, bool fitFooter)
{
    UIPageCenterWidget::Params p;
    p.width = 800;
    p.child = body;
    m_fittedFooter.clear();
    for (ButtonWidget *button : footer) {
        p.footerItems.append(button);
        if (fitFooter)
            m_fittedFooter.append(button);
    }
    p.background = QColor(Qt::white);
    auto *page = new UIPageCenterWidget(p);
    page->setObjectName(objectName);
    m_overlay->setChild(page);
    m_page = page;
    m_overlay->setBusy(busy);
    this->fitFooter();
}

void PeriodPageWidget::fitFooter()
{
    QList<ButtonWidget *> buttons;
    for (const QPointer<ButtonWidget> &b : m_fittedFooter)
        buttons.append(b);
    if (!buttons.isEmpty())
        fitFooterButtons(buttons, width());
}

void PeriodPageWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitFooter();
}

ButtonWidget *periodLeaveButton(const QString &textKey, std::function<void()> onTap, const QString &objectName, int width)
{
    auto *button = new ButtonErrorWidget(translate(textKey), std::move(onTap), 5);
    button->setObjectName(objectName);
    if (width > 0)
        button->setFixedWidth(width);
    return button;
}

ButtonWidget *periodSideButton(const QString &textKey, std::function<void()> onTap, const QString &objectName)
{
    auto *button = new ButtonInfoWidget(translate(textKey), std::move(onTap));
    button->setObjectName(objectName);
    return button;
}

ButtonWidget *periodGoButton(const QString &textKey, std::function<void()> onTap, const QString &objectName, int width)
{
    auto *button = new ButtonSuccessWidget(translate(textKey), std::move(onTap), 5);
    button->setObjectName(objectName);
    if (width > 0)
        button->setFixedWidth(width);
    return button;
}
