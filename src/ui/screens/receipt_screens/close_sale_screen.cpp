/*
 * Assembles the receipt page: an app bar, a filter column, the current tab's list and a bottom tab
 * bar, all working on one CloseSaleController taken from the Registry. The widgets of both tabs
 * are built once and kept, and switching tabs only changes which of them are visible. A tap on the
 * tab bar goes to the controller, and its change of currentIndex comes back through sync(), which
 * sets panels, bodies, overlay and highlight together. The app bar listens to the controllers
 * itself and redraws on its own.
 */
#include "ui/screens/receipt_screens/close_sale_screen.h"

#include "core/app/registry.h"
#include "core/controllers/receipt_controllers/receipt_routes.h"
#include "core/controllers/receipt_controllers/void_sale_controller.h"
#include "core/extensions/responsive_screen.h"
#include "ui/screens/receipt_screens/close_sale_filter_widgets.h"
#include "ui/screens/receipt_screens/close_sale_screen_widget.h"
#include "ui/widgets/bottom_tab_bar_widget.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/popup_menu_item_widget.h"

#include <QVBoxLayout>

CloseSaleAppBarActionButtonWidget::CloseSaleAppBarActionButtonWidget(const QString &label, const QString &icon,
    const QColor &iconColor, std::function<void()> onTap, bool visible, bool showBadge, int badgeCount, QWidget *parent)
    : CustomerAppBarActionButtonWidget(label, icon, iconColor, std::move(onTap), visible, showBadge, badgeCount, parent)
{
}

QWidget *getPopMenu(const PopupMenuItemModel &item, QWidget *parent)
{
    // The model's icon number is passed on as a code point, and an entry without a key gets an
    // empty string as its text key.
    return new PopupMenuItemWidget(char32_t(item.iconCode), item.key.value_or(QString()), parent);
}

CloseSaleScreenAppBarWidget::CloseSaleScreenAppBarWidget(QWidget *parent)
    : ListPageAppBarWidget(QStringLiteral("receiptSearch"), QStringLiteral("receiptWindowMenu"), parent),
      m_controller(Registry::instance().put<CloseSaleController>())
{
    setObjectName(QStringLiteral("closeSaleAppBar"));
    setFixedHeight(50);
    // The wide bar must not hold the window wide: it turns narrow once the window is.
    setMinimumWidth(1);
    CloseSaleController *c = m_controller;
    // Both tabs' isShowSearch are listed because the bar may show either tab, and currentIndex
    // because draw() binds its callbacks to one tab's controller.
    rebuildOn(
        { &c->isShowSearch, &c->voidSaleController->isShowSearch, &c->title, &c->currentIndex, &c->popupMenuItems });
    // Either tab's keyword (clear all too); the field shows the current tab's.
    showKeywordOf({ &c->keyword, &c->voidSaleController->keyword }, [this]() -> const Keyword * {
        // Looked up at each call instead of captured once, so the answer follows a switch of tabs.
        ReceiptListController *now = tab();
        return now ? &now->keyword : nullptr;
    });
    rebuild();
}

ReceiptListController *CloseSaleScreenAppBarWidget::tab() const
{
    if (!m_controller)
        return nullptr;
    // Index 0 is the closed tab and any other index counts as the void tab. The cast gives both
    // branches the base type the two controllers share.
    return m_controller->currentIndex() == 0 ? static_cast<ReceiptListController *>(m_controller.data())
                                             : m_controller->voidSaleController;
}

QWidget *CloseSaleScreenAppBarWidget::draw(bool wide)
{
    ReceiptListController *t = tab();
    if (!t)
        return nullptr;
    CloseSaleController *c = m_controller;
    const bool isVoid = c->currentIndex() != 0;
    const bool searching = t->isShowSearch();
    ListPageBarRow bar(this, searching ? 12 : 4);
    // A false result means the row is finished as it stands, so the bar is returned without
    // buttons or window menu.
    if (!bar.addTitleAndSearch(translate(c->title()), wide, searching, QStringLiteral("receiptSearch"), t->keyword(),
            whileAlive(t, &ReceiptListController::onSearchChanged),
            whileAlive(t, &ReceiptListController::onSearchKeyboardShow),
            whileAlive(t, &ReceiptListController::onOpenShowSearchClick), { .centred = true }))
        return bar.bar();
    using Button = CloseSaleAppBarActionButtonWidget;
    // Past this point a narrow closed tab gets search, filter and the menu, a narrow void tab gets
    // reload as well, and a wide bar of either tab gets reload and the menu.
    if (!wide) {
        bar.addSearchAndFilter<Button>(whileAlive(t, &ReceiptListController::onOpenShowSearchClick),
            whileAlive(t, &ReceiptListController::onOpenBottomSheetClick));
    }
    // The closed tab reloads from the bar on a wide window only; the void tab everywhere.
    if (wide || isVoid) {
        bar.addAction<Button>(
            QStringLiteral("reload_data"), QStringLiteral("refresh"), whileAlive(t, &ReceiptListController::onRefresh));
    }
    bar.addWindowMenu(
        QStringLiteral("receiptWindowMenu"), c->popupMenuItems(), whileAlive(c, &CloseSaleController::onPopupSelected));
    return bar.bar();
}

QWidget *CloseSaleScreenAppBarWidget::action(const QString &key) const
{
    // The key is prefixed to form the name looked for, so "reload_data" becomes
    // "action_reload_data".
    return barChild<QWidget>(QStringLiteral("action_") + key);
}

CloseSaleLargeScreen::CloseSaleLargeScreen(QWidget *parent)
    : ListPageFrame(parent), m_controller(Registry::instance().put<CloseSaleController>())
{
    setObjectName(QStringLiteral("closeSaleLargeScreen"));
    m_appBar = new CloseSaleScreenAppBarWidget(this);
    addAppBar(m_appBar);
    addPage(Page());
    QVBoxLayout *panelColumn = addFilterColumn();
    // Both panels share the column and both bodies share the card below. As sync() only hides and
    // shows them, a tab keeps its widgets while the other one is in front.
    m_closePanel = new CloseSaleScreenFilterPanelWidget(panelColumn->parentWidget());
    m_voidPanel = new VoidSaleScreenFilterPanelWidget(panelColumn->parentWidget());
    panelColumn->addWidget(m_closePanel);
    panelColumn->addWidget(m_voidPanel);
    QVBoxLayout *listCard = addBox(true, QMargins(8, 8, 8, 8), 1);
    m_closeBody = new CloseSaleSceenWidget(listCard->parentWidget());
    m_voidBody = new VoidSaleSceenWidget(listCard->parentWidget());
    listCard->addWidget(m_closeBody);
    listCard->addWidget(m_voidBody);

    CloseSaleController *c = m_controller;
    QPointer<CloseSaleController> pc = m_controller;
    m_tabs = new BottomTabBarWidget(
        { { QStringLiteral("receipt"), QStringLiteral("receipt") },
            { QStringLiteral("receipt_long"), QStringLiteral("void_receipt") } },
        [pc](int index) {
            // The tap only informs the controller; the highlight and the visible tab follow in
            // sync() once currentIndex changes.
            if (pc)
                pc->onCurrentIndexSelected(index);
        },
        {}, this);
    addTabBar(m_tabs);
    // These are the values sync() reads. Both loading flags are needed because either tab can be
    // the one in front.
    for (ObservableBase *o :
        std::initializer_list<ObservableBase *> { &c->currentIndex, &c->isLoading, &c->voidSaleController->isLoading })
        connect(o, &ObservableBase::changed, this, [this] { sync(); });
    sync();
}

void CloseSaleLargeScreen::sync()
{
    if (!m_controller)
        return;
    CloseSaleController *c = m_controller;
    // The visible tab is the controller's answer for the current window width, while the highlight
    // at the end is set from currentIndex.
    const bool isVoid
        = c->saletWidget(MyResponsiveScreen { holdingWindowWidth(this), this }) == receipt_routes::voidSaleView;
    m_closeBody->setVisible(!isVoid);
    m_voidBody->setVisible(isVoid);
    syncFilterColumn();
    m_closePanel->setVisible(!isVoid);
    m_voidPanel->setVisible(isVoid);
    // Only the tab in front drives the overlay, so a load running in the hidden tab does not cover
    // the page.
    overlay()->setBusy(isVoid ? c->voidSaleController->isLoading() : c->isLoading());
    m_tabs->setCurrentIndex(c->currentIndex());
}

QWidget *CloseSaleLargeScreen::visiblePanel() const
{
    QWidget *column = filterColumnBox();
    // isVisibleTo() asks whether the column would show if this page did, so the result is also
    // right before the page itself is on screen.
    if (!column->isVisibleTo(const_cast<CloseSaleLargeScreen *>(this)))
        return nullptr;
    if (m_closePanel->isVisibleTo(column))
        return m_closePanel;
    return m_voidPanel->isVisibleTo(column) ? m_voidPanel : nullptr;
}

void CloseSaleLargeScreen::resizeEvent(QResizeEvent *event)
{
    ListPageFrame::resizeEvent(event);
    // The width feeds into sync(), so each resize has to work out the column and the tab again.
    sync();
}

CloseSaleScreen::CloseSaleScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("closeSaleScreen"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    // The m_controller member is initialised before this body runs, so it is in place when the
    // view and its children ask the Registry for the controller.
    m_view = new CloseSaleLargeScreen(this);
    col->addWidget(m_view);
}
