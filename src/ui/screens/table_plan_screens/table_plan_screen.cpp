#include "ui/screens/table_plan_screens/table_plan_screen.h"

#include "core/app/registry.h"
#include "core/controllers/table_plan_controllers/table_plan_controller.h"
#include "core/extensions/responsive_screen.h"
#include "ui/screens/table_plan_screens/table_plan_large_screen.h"
#include "ui/screens/table_plan_screens/table_plan_small_screen.h"
#include "ui/widgets/clear_layout.h"

#include <QVBoxLayout>

int TablePlanScreen::s_alive = 0;

TablePlanScreen::TablePlanScreen(QWidget *parent) : QWidget(parent)
{
    ++s_alive;
    setObjectName(QStringLiteral("tablePlanScreen"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    choose();
}

TablePlanScreen::~TablePlanScreen()
{
    delete m_view.data();
    // The plan page that replaced this one (back to the plan after a bill was refused) runs on the same
    // controller: taking it out would leave that page answering no tap.
    if (--s_alive == 0)
        Registry::instance().remove<TablePlanController>();
}

bool TablePlanScreen::isLarge() const
{
    return m_view && m_view->isLarge();
}

void TablePlanScreen::choose()
{
    const bool large = MyResponsiveScreen { double(width()), this }.getDesktop();
    if (m_view && m_view->isLarge() == large)
        return;
    // This runs in a show or a layout pass.
    retireWidget(m_view);
    m_view = large ? static_cast<TablePlanFrame *>(new TablePlanLargeScreen(this))
                   : static_cast<TablePlanFrame *>(new TablePlanSmallScreen(this));
    layout()->addWidget(m_view);
}

void TablePlanScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    choose();
}

void TablePlanScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    choose();
}
