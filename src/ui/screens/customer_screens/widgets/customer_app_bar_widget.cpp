/*
 * Draws the customer app bar from the controller's title, search state, keyword and menu items.
 * The base class is told which values call for a redraw, and draw() then makes a new bar for the
 * layout in use. User actions go back to the controller, except back and add, which come from the
 * options.
 */
#include "ui/screens/customer_screens/widgets/customer_app_bar_widget.h"

#include "core/controllers/customer_controller/customer_controller.h"
#include "ui/screens/customer_screens/widgets/customer_app_bar_action_button_widget.h"
#include "ui/widgets/window_menu_button_widget.h"

#include <QLayout>

CustomerAppBarWidget::CustomerAppBarWidget(CustomerController *controller, Options options, QWidget *parent)
    : ListPageAppBarWidget(QStringLiteral("customerSearch"), QStringLiteral("customerWindowMenu"), parent),
      m_controller(controller), m_options(std::move(options))
{
    layout()->setSpacing(0);
    if (controller) {
        rebuildOn({ &controller->isShowSearch, &controller->title });
        // New menu items are put into the existing menu button without redrawing the bar. There
        // may be no such button, since draw() can return before adding it.
        connect(&controller->popupMenuItems, &ObservableBase::changed, this, [this] {
            if (WindowMenuButtonWidget *menu = windowMenu(); menu && m_controller)
                menu->setItems(m_controller->popupMenuItems());
        });
        showKeywordOf({ &controller->keyword });
    }
    // The first draw has to start here and not in the base constructor, where the draw() of this
    // class could not be reached and its members would not be set.
    rebuild();
}

QWidget *CustomerAppBarWidget::draw(bool large)
{
    if (!m_controller)
        return nullptr;
    CustomerController *c = m_controller;
    const bool searching = !large && c->isShowSearch();
    // Built without a parent and put in afterwards, as this bar always was: the phone search field does not
    // take the focus that way.
    ListPageBarRow bar(nullptr, searching ? 12 : 4);
    bar.bar()->setObjectName(QStringLiteral("customerAppBar"));
    bar.bar()->setFixedHeight(56);
    // A false result means the row is complete as it is, so it is returned without actions or
    // window menu.
    if (!bar.addTitleAndSearch(translate(c->title()), large, searching, QStringLiteral("customerSearch"), c->keyword(),
            whileAlive(c, &CustomerController::onSearchChanged),
            whileAlive(c, &CustomerController::onSearchKeyboardShow),
            whileAlive(c, &CustomerController::onIconSearchPressed), { .height40 = false }, m_options.onBack))
        return bar.bar();
    using Button = CustomerAppBarActionButtonWidget;
    // The button is added even without a handler; its tap then does nothing.
    const auto onAdd = m_options.onAdd;
    bar.addAction<Button>(QStringLiteral("add_customer"), QStringLiteral("add"), [onAdd] {
        if (onAdd)
            onAdd();
    });
    if (!large) {
        bar.addAction<Button>(QStringLiteral("filter"), QStringLiteral("tune"),
            whileAlive(c, &CustomerController::onOpenBottomSheetClick));
        bar.addAction<Button>(QStringLiteral("search"), QStringLiteral("search"),
            whileAlive(c, &CustomerController::onIconSearchPressed));
    } else if (m_options.showReload) {
        bar.addAction<Button>(QStringLiteral("reload_data"), QStringLiteral("refresh"),
            whileAlive(c, &CustomerController::customerOnRefresh));
    }
    bar.addWindowMenu(
        QStringLiteral("customerWindowMenu"), c->popupMenuItems(), whileAlive(c, &CustomerController::onPopupSelected));
    return bar.bar();
}

// Finds the button by object name, so "filter" looks for "action_filter". An action that the
// current layout leaves out, such as "filter" on the large one, is not there to be found.
CustomerAppBarActionButtonWidget *CustomerAppBarWidget::action(const QString &key) const
{
    return barChild<CustomerAppBarActionButtonWidget>(QStringLiteral("action_") + key);
}
