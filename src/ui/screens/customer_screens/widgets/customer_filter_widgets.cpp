/*
 * Builds the customer group picker and the two frames that host it, a fixed side column and a
 * bottom sheet. The picker reads the groups and the selected one from the shared
 * CustomerController and redraws all its rows when either changes. A tap changes nothing in the
 * picker itself: it goes to the controller, and the check mark moves only once the selected group
 * has changed there. The two frames differ in the flag they give the picker, false for the column
 * and true for the sheet, which is handed on with each tap.
 */
#include "ui/screens/customer_screens/widgets/customer_filter_widgets.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/constants/app_colors.h"
#include "core/controllers/customer_controller/customer_controller.h"
#include "core/languages/language.h"
#include "ui/screens/customer_screens/widgets/customer_style.h"
#include "ui/screens/home_screens/list_tile_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace {
QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #e0e0e0; border: none;"));
    return line;
}
} // namespace

SelectCustomerGroupWidget::SelectCustomerGroupWidget(bool back, QWidget *parent)
    : QWidget(parent), m_controller(Registry::instance().put<CustomerController>()), m_back(back)
{
    setObjectName(QStringLiteral("selectCustomerGroup"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    connect(&m_controller->customerGroups, &ObservableBase::changed, this, [this] { m_rebuildCall.request(); });
    connect(&m_controller->selectedCustomerGroup, &ObservableBase::changed, this, [this] { m_rebuildCall.request(); });
    // The first drawing is a direct call, so the rows exist when the constructor returns;
    // CustomerBottomSheetWidget counts them right afterwards.
    rebuild();
}

void SelectCustomerGroupWidget::rebuild()
{
    QLayout *col = layout();
    // A layout item does not own its widget, so both are deleted. Clearing comes before the
    // controller check, so a picker whose controller is gone ends up empty.
    while (QLayoutItem *item = col->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!m_controller)
        return;
    const auto &selected = m_controller->selectedCustomerGroup();
    QPointer<CustomerController> c = m_controller;
    for (const CustomerGroupModel &group : m_controller->customerGroups()) {
        ListTileWidget::Options o;
        o.title = App::textTranslate(group.customer_group_name_en, group.customer_group_name_kh);
        // With nothing selected no row is marked.
        o.selected = selected && selected->id == group.id;
        o.icon = o.selected ? QStringLiteral("check_circle") : QString();
        const bool back = m_back;
        // The closure keeps its own copy of the group, because the loop's reference is no longer
        // valid when the tap comes.
        o.onTap = [c, back, group] {
            if (c)
                c->onSelectCustomerGroup(back, group);
        };
        auto *row = new ListTileWidget(o, this);
        row->setObjectName(QStringLiteral("groupRow_") + QString::number(group.id.value_or(0)));
        col->addWidget(row);
        col->addWidget(divider(this));
    }
}

QList<ListTileWidget *> SelectCustomerGroupWidget::rows() const
{
    return findChildren<ListTileWidget *>(Qt::FindDirectChildrenOnly);
}

CustomerFilterPanelWidget::CustomerFilterPanelWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("customerFilterPanel"));
    setFixedWidth(250);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *title = customer_style::text(translate(QStringLiteral("customer_group")), 16, this, 700);
    title->setContentsMargins(12, 12, 12, 10);
    col->addWidget(title);
    col->addWidget(divider(this));
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent: the holder's layout adopts it, and the scroll area takes over the
    // holder. The stretch below keeps a short list at the top of the column.
    m_groups = new SelectCustomerGroupWidget(false);
    auto *holder = new QWidget;
    auto *hl = new QVBoxLayout(holder);
    hl->setContentsMargins(0, 0, 0, 0);
    hl->addWidget(m_groups);
    hl->addStretch(1);
    scroll->setWidget(holder);
    enableDragScroll(scroll);
    col->addWidget(scroll, 1);
}

CustomerBottomSheetWidget::CustomerBottomSheetWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("customerBottomSheet"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#customerBottomSheet { background: white; }"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 12, 0, 12);
    col->setSpacing(0);
    auto *title = customer_style::text(translate(QStringLiteral("customer_group")), 16, this, 700);
    title->setContentsMargins(16, 0, 16, 10);
    col->addWidget(title);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_groups = new SelectCustomerGroupWidget(true);
    scroll->setWidget(m_groups);
    enableDragScroll(scroll);
    // The height is taken from the rows present now, 52 for each plus 8, with 420 as the limit:
    // three groups give 164, while eight would give 424 and get 420. A later change of the groups
    // does not alter it.
    scroll->setMinimumHeight(std::min(420, 52 * int(m_groups->rows().size()) + 8));
    col->addWidget(scroll, 1);
}
