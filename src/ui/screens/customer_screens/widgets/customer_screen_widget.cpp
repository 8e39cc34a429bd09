/*
 * Shows the customer list as a strip of filter chips above a paged list of CustomerCardWidget
 * rows, both drawn from CustomerController. The two parts are rebuilt separately: new customers
 * ask for both, a new keyword or group only for the chips. Refreshing and loading more go from the
 * list to the controller, while a tap on a row goes to the handlers given to the constructor.
 * Crossing the desktop width also redraws the rows, because a row fixes its layout when it is
 * built.
 */
#include "ui/screens/customer_screens/widgets/customer_screen_widget.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/controllers/customer_controller/customer_controller.h"
#include "core/extensions/responsive_screen.h"
#include "core/languages/language.h"
#include "ui/screens/customer_screens/widgets/customer_screen_card_widget.h"
#include "ui/screens/home_screens/list_page_frame.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/paged_list_widget.h"
#include "ui/widgets/text_input/filter_chip_widget.h"

#include <QVBoxLayout>

CustomerScreenWidget::CustomerScreenWidget(
    RefreshController *refreshController, CustomerHandler onSelect, CustomerHandler onTap, QWidget *parent)
    : QWidget(parent), m_controller(Registry::instance().put<CustomerController>()), m_onSelect(std::move(onSelect)),
      m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("customerScreenWidget"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    m_chips = new QWidget(this);
    m_chips->setObjectName(QStringLiteral("customerChips"));
    auto *flow = new FlowLayout(m_chips, 6, 6);
    flow->setContentsMargins(8, 0, 8, 0);
    col->addWidget(m_chips);

    CustomerController *c = m_controller;
    m_list = newListPageList(QStringLiteral("customerList"), 0, refreshController,
        whileAlive(c, &CustomerController::customerOnRefresh), whileAlive(c, &CustomerController::customerOnLoadMore),
        this);
    m_list->setContentMargins(QMargins(0, 4, 0, 8));
    col->addWidget(m_list, 1);

    connect(&m_controller->customers, &ObservableBase::changed, this, [this] {
        m_rowsCall.request();
        m_chipsCall.request(); // the group chip shows only with rows
    });
    connect(&m_controller->keyword, &ObservableBase::changed, this, [this] { m_chipsCall.request(); });
    connect(&m_controller->selectedCustomerGroup, &ObservableBase::changed, this, [this] { m_chipsCall.request(); });
    // The signals report only later changes, so what the controller already holds is drawn here.
    rebuild();
}

void CustomerScreenWidget::rebuild()
{
    rebuildChips();
    rebuildRows();
}

void CustomerScreenWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The rows are redrawn when the window crosses the width of the large layout.
    const QWidget *w = window();
    // m_layoutClass is written by rebuildRows() and only compared here. Both places must agree on
    // the width that counts as large; otherwise resizing within the disputed widths would ask for
    // new rows each time.
    const int cls = (w ? w->width() : width()) >= MyResponsiveScreen::desktopMinWidth ? 1 : 0;
    if (cls != m_layoutClass)
        m_rowsCall.request();
}

void CustomerScreenWidget::rebuildChips()
{
    if (!m_controller)
        return;
    QLayout *flow = m_chips->layout();
    // Taking an item out of the layout leaves its chip alive under the strip, so the chip is
    // deleted as well.
    while (QLayoutItem *item = flow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    QPointer<CustomerController> c = m_controller;
    const QString keyword = m_controller->keyword();
    if (!keyword.isEmpty()) {
        auto *chip = new FilterChipWidget(translate(QStringLiteral("search")), keyword, [c] {
            if (c)
                c->onKeywordClear();
        });
        chip->setObjectName(QStringLiteral("keywordChip"));
        flow->addWidget(chip);
    }
    const auto &group = m_controller->selectedCustomerGroup();
    // Group 3 with twelve customers gets a chip; group 3 with an empty list, a group with id 0 and
    // a group without an id get none.
    if (group && group->id.value_or(0) != 0 && !m_controller->customers().empty()) {
        auto *chip = new FilterChipWidget(translate(QStringLiteral("customer_group")),
            App::textTranslate(group->customer_group_name_en, group->customer_group_name_kh), [c] {
                if (c)
                    c->onClearAllFilter();
            });
        chip->setObjectName(QStringLiteral("groupChip"));
        flow->addWidget(chip);
    }
    // A hidden strip takes no height in the column, so without filters the list moves up to the
    // top. The strip holds two chips at most, the keyword before the group.
    m_chips->setVisible(flow->count() > 0);
    if (flow->count() > 0)
        flow->setContentsMargins(8, 8, 8, 0);
}

void CustomerScreenWidget::rebuildRows()
{
    if (!m_controller)
        return;
    // The rows take their layout from this screen's window.
    const QWidget *w = window();
    // This must come before setItems: each card asks for the current screen in its constructor,
    // and that is the one that asked last. Without this step the rows could follow the width of
    // another window.
    m_layoutClass = MyResponsiveScreen { double(w ? w->width() : width()), this }.getDesktop() ? 1 : 0;
    // Working on a copy keeps the count and the records in step while the rows are built.
    const std::vector<CustomerModel> customers = m_controller->customers();
    CustomerHandler onSelect = m_onSelect;
    CustomerHandler onTap = m_onTap;
    // onSelect runs before onTap with the same customer, and either may be empty. The closure
    // holds copies of both handlers, so it does not depend on the members of this widget.
    auto tap = [onSelect, onTap](const CustomerModel &customer) {
        if (onSelect)
            onSelect(customer);
        if (onTap)
            onTap(customer);
    };
    m_list->setItems(
        int(customers.size()), [&](int i) -> QWidget * { return new CustomerCardWidget(customers[size_t(i)], tap); });
}

QList<CustomerCardWidget *> CustomerScreenWidget::rows() const
{
    QList<CustomerCardWidget *> out;
    for (int i = 0; i < m_list->itemCount(); ++i) {
        // The cast gives null for an item that is not a card, and such items are skipped, so a
        // position in the result can be lower than the position in the list.
        if (auto *row = qobject_cast<CustomerCardWidget *>(m_list->item(i)))
            out.append(row);
    }
    return out;
}

QList<FilterChipWidget *> CustomerScreenWidget::chips() const
{
    // Read from the strip itself, so the result shows the state after the last rebuildChips().
    return m_chips->findChildren<FilterChipWidget *>();
}
