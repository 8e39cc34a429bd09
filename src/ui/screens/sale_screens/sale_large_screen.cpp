/*
 * Builds the frame of the screen once in the constructor and after that only refills its parts. A
 * change in the controller reaches one or more of four CoalescedCall members, and each of these
 * runs one rebuild method, which empties its region and fills it with new widgets from the
 * controller's present state. Pointers and button lists are therefore replaced on each rebuild,
 * while the bars, columns and search field stay. Presses go the other way, through guarded
 * closures into the controller, whose observables then bring the result back. Window width feeds
 * in through resizeEvent, which sets the column widths and asks for the menu again.
 */
#include "ui/screens/sale_screens/sale_large_screen.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/app/ui_port.h"
#include "core/constants/app_colors.h"
#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "core/services/app_service/i_app_service.h"
#include "ui/screens/auth_screens/login_screen.h"
#include "ui/screens/home_screens/back_app_bar_widget.h"
#include "ui/screens/sale_screens/sale_information_widgets.h"
#include "ui/screens/sale_screens/sale_menu_widgets.h"
#include "ui/screens/sale_screens/sale_order_item_option_widget.h"
#include "ui/screens/sale_screens/sale_order_item_widgets.h"
#include "ui/screens/sale_screens/sale_screen_controls.h"
#include "ui/screens/sale_screens/sale_screen_parts.h"
#include "ui/widgets/clear_layout.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/text_input/text_field_search_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// A widget whose look is a function, so the plain coloured bands of this screen need no class of
// their own. It declares no signals or slots.
class Painted : public QWidget
{
public:
    // May be left empty, in which case nothing is drawn. It receives the whole widget rectangle,
    // not just the exposed part, so edge lines land in the right place.
    std::function<void(QPainter &, const QRect &)> paint;
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        if (paint)
            paint(p, rect());
    }
};

// Without a parent the result belongs to nobody until a layout that is already installed on a
// widget takes it in, as happens with the menu side, bill bar and bill side.
Painted *painted(std::function<void(QPainter &, const QRect &)> paint, QWidget *parent = nullptr)
{
    auto *w = new Painted(parent);
    w->paint = std::move(paint);
    return w;
}

// A press that goes to the controller while it lives.
template <class F> std::function<void()> call(SaleController *c, F f)
{
    // The closure is stored in buttons that can outlive the controller. QPointer turns null when
    // the controller is destroyed, so a late press does nothing; a controller that was null from
    // the start behaves the same way.
    QPointer<SaleController> guard(c);
    return [guard, f] {
        if (guard)
            f(*guard);
    };
}

bool isPrinted(const SaleModel &sale)
{
    // An unset flag counts as not printed. Code that must tell unset from false, such as the
    // print_bill button, has to test has_value itself.
    return sale.is_print_invoice.value_or(false);
}

} // namespace

// Accepts a null controller: the frame is still laid out, but nothing is bound and the rebuild
// methods return at once, leaving the regions empty.
SaleLargeScreen::SaleLargeScreen(SaleController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("saleLargeScreen"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    // --- app bar
    auto *bar = painted([](QPainter &p, const QRect &r) { p.fillRect(r, primaryColor()); }, this);
    bar->setObjectName(QStringLiteral("saleAppBar"));
    bar->setFixedHeight(56);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 0, 8, 0);
    row->setSpacing(6);
    m_back = appBarIconButton(
        QStringLiteral("arrow_back"), call(controller, [](SaleController &c) { c.onNavigationBackPressed(); }), bar);
    m_back->setObjectName(QStringLiteral("saleBack"));
    row->addWidget(m_back);
    // The title has a layout of its own so that rebuildAppBar can replace it without disturbing
    // the back key and the search field beside it.
    m_titleRow = new QHBoxLayout;
    row->addLayout(m_titleRow);
    row->addStretch(1);
    QPointer<SaleController> guard(controller);
    TextFieldSearchWidget::Options so;
    so.isDebounce = true;
    // Starts from the keyword the controller already holds, so a screen built in the middle of a
    // search shows that search.
    so.value = controller ? controller->searchKeyword() : QString();
    m_search = new TextFieldSearchWidget(
        QStringLiteral("keyboard_alt"),
        [guard] {
            if (!guard)
                return;
            locator().get<IAppService>().onKeyboardShow(
                translate(QStringLiteral("search")),
                [guard](const QString &text) {
                    // Tested again because this callback may run after the outer one has returned,
                    // when the controller can be gone. The field itself is not touched here; the
                    // handler on searchKeyword copies the new text into it.
                    if (guard)
                        guard->searchKeyword = text;
                },
                guard->searchKeyword());
        },
        [guard](const QString &text) {
            // Typed text goes to the same observable as text from the on-screen keyboard, so the
            // menu has a single source for its filter.
            if (guard)
                guard->searchKeyword = text;
        },
        so, bar);
    m_search->setObjectName(QStringLiteral("saleSearch"));
    m_search->setFixedSize(250, 40);
    row->addWidget(m_search);
    row->addStretch(1);
    // The actions sit in their own widget, whose layout rebuildAppBar clears as a whole, either
    // for the buttons or for the busy indicator.
    m_actions = new QWidget(bar);
    auto *actionsRow = new QHBoxLayout(m_actions);
    actionsRow->setContentsMargins(0, 0, 0, 0);
    actionsRow->setSpacing(2);
    row->addWidget(m_actions);
    col->addWidget(bar);

    // --- body: menu side and bill side over the background picture
    auto *background = new CoverPictureWidget(QUrl(App::localApi + QStringLiteral("image/background.jpg")));
    background->setObjectName(QStringLiteral("saleBody"));
    auto *body = new QHBoxLayout(background);
    body->setContentsMargins(0, 1, 0, 1);
    body->setSpacing(0);
    m_menuSide = painted([](QPainter &p, const QRect &r) {
        p.fillRect(r, QColor(0, 0, 0, 38));
        // QRect::right() is the last pixel inside the rectangle: for a width of 900 starting at 0
        // the line is drawn at x = 899. The layout's right margin of 1 keeps child widgets from
        // covering it.
        p.fillRect(QRect(r.right(), r.top(), 1, r.height()), QColor(0, 0, 0, 90));
    });
    m_menuSide->setObjectName(QStringLiteral("saleMenuSide"));
    m_menuCol = new QVBoxLayout(m_menuSide);
    m_menuCol->setContentsMargins(0, 0, 1, 0);
    m_menuCol->setSpacing(0);
    m_billBar = painted([](QPainter &p, const QRect &r) { p.fillRect(r, Qt::white); });
    m_billBar->setObjectName(QStringLiteral("saleBillBar"));
    // A layout constructed with a widget installs itself there, so no pointer is kept and later
    // code reaches it through layout(). The bill column and item column are set up in the same
    // way.
    new QHBoxLayout(m_billBar);
    m_billBar->layout()->setContentsMargins(4, 6, 4, 6);
    m_billBar->layout()->setSpacing(0);
    // The bar is the only item at this point. rebuildMenu inserts the shortcuts at index 0 and the
    // list at index 1, which pushes the bar to the foot of the column.
    m_menuCol->addWidget(m_billBar);
    // Stretch 1 gives the menu side all the width left over by the bill side, whose width is fixed
    // in resizeEvent.
    body->addWidget(m_menuSide, 1);
    m_billSide = painted([](QPainter &p, const QRect &r) { p.fillRect(r, palette::grey50()); });
    m_billSide->setObjectName(QStringLiteral("saleBillSide"));
    auto *billRow = new QHBoxLayout(m_billSide);
    billRow->setContentsMargins(0, 0, 0, 0);
    billRow->setSpacing(0);
    m_billColumn = new QWidget(m_billSide);
    new QVBoxLayout(m_billColumn);
    m_billColumn->layout()->setContentsMargins(0, 0, 0, 0);
    m_billColumn->layout()->setSpacing(0);
    billRow->addWidget(m_billColumn, 1);
    auto *itemScroll = new QScrollArea(m_billSide);
    itemScroll->setObjectName(QStringLiteral("saleItemColumn"));
    itemScroll->setWidgetResizable(true);
    itemScroll->setFrameShape(QFrame::NoFrame);
    itemScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    itemScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    itemScroll->setStyleSheet(QStringLiteral("QScrollArea { background: %1; }").arg(palette::grey300().name()));
    // Both scroll bars are switched off, so dragging the column is the visible way to reach
    // buttons below the edge.
    enableDragScroll(itemScroll);
    m_itemColumn = new QWidget;
    m_itemColumn->setStyleSheet(QStringLiteral("background: %1;").arg(palette::grey300().name()));
    new QVBoxLayout(m_itemColumn);
    m_itemColumn->layout()->setContentsMargins(0, 0, 0, 0);
    m_itemColumn->layout()->setSpacing(0);
    // Hands the column to the scroll area and places it under the viewport. resizeEvent depends on
    // this chain of column, viewport and scroll area when it climbs two parents.
    itemScroll->setWidget(m_itemColumn);
    billRow->addWidget(itemScroll);
    body->addWidget(m_billSide);
    // The overlay is given the body as its content and goes below the bar in the column, so the
    // app bar stays outside it.
    m_overlay = new LoadingOverlayWidget(background, controller ? controller->isLoading() : false, this);
    col->addWidget(m_overlay, 1);

    if (controller) {
        // Ties one observable to the regions that read it. When a rebuild method starts to read
        // another observable, it needs a line here too, or that region keeps showing the old
        // value.
        const auto on
            = [this](ObservableBase &o, std::initializer_list<CoalescedCall *> calls) { saleRedrawOn(this, o, calls); };
        on(controller->isLoading, { &m_appBarCall, &m_billSideCall });
        // This flag locks the back key, replaces the actions, disables several bill bar buttons
        // and takes the action from the submit button, hence three regions.
        on(controller->isCheckingSaveOutcome, { &m_appBarCall, &m_billBarCall, &m_billSideCall });
        saleBindBusyOverlay(m_overlay, controller);
        on(controller->sale, { &m_appBarCall, &m_billBarCall, &m_billSideCall });
        on(controller->selectedSaleProduct, { &m_billSideCall });
        on(controller->totalBill, { &m_appBarCall });
        on(controller->moreOptions, { &m_appBarCall });
        on(controller->saleType, { &m_appBarCall });
        on(controller->table, { &m_billSideCall, &m_billBarCall });
        on(controller->checkInDurationText, { &m_billSideCall });
        on(controller->searchKeyword, { &m_menuCall });
        // Together with the keyword, this decides whether the grid begins with a back tile, so
        // either one changing redraws the menu.
        on(controller->isSubMenu, { &m_menuCall });
        on(controller->menus, { &m_menuCall });
        on(controller->shortcutMenus, { &m_menuCall });
        connect(controller, &SaleController::menuGridChanged, this, [this] { m_menuCall.request(); });
        // The comparison matters while the user types: the keyword then already equals the field,
        // setText is skipped and the cursor stays where it was.
        connect(&controller->searchKeyword, &ObservableBase::changed, this, [this] {
            // A keyword set elsewhere (the on-screen keyboard, a sub-menu press) shows in the field.
            if (m_controller && m_search->text() != m_controller->searchKeyword())
                m_search->lineEdit()->setText(m_controller->searchKeyword());
        });
    }
    // The first fill is made directly, without waiting for a change. rebuildMenu does nothing
    // while the widget is narrower than the desktop minimum; resizeEvent asks for it again when
    // the width is known.
    rebuildAppBar();
    rebuildMenu();
    rebuildBillBar();
    rebuildBillSide();
}

SaleLargeScreen::~SaleLargeScreen() = default;

SaleAppBarActionButtonWidget *SaleLargeScreen::actionButton(const QString &labelKey) const
{
    // Searches the buttons of the last rebuild; the list is empty while the bar shows the busy
    // indicator.
    return saleButtonByKey(m_actionButtons, labelKey);
}

SaleBillOperationButtonWidget *SaleLargeScreen::billButton(const QString &labelKey) const
{
    // Only visible buttons are kept in this list, so a hidden operation cannot be found here.
    return saleButtonByKey(m_billButtons, labelKey);
}

SaleItemOperationButtonWidget *SaleLargeScreen::itemButton(const QString &labelKey) const
{
    return saleButtonByKey(m_itemButtons, labelKey);
}

// Sets the widths that depend on the window. At 1366 the bill side is 490 wide with an operation
// column of 110, leaving 380 for the bill; at 1365 it is 420 with 85, leaving 335.
void SaleLargeScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The limit must match the one in saleBillSideWidth, or the bill side and its operation column
    // would change size at different window widths.
    const int widthClass = width() >= 1366 ? 1 : 0;
    m_billSide->setFixedWidth(saleBillSideWidth(width()));
    m_itemColumn->parentWidget()->parentWidget()->setFixedWidth(widthClass ? 110 : 85);
    // Inside one width class the bill side keeps its width, so its widgets are rebuilt only when
    // the class changes, and not for each pixel of a drag.
    if (widthClass != m_lastWidthClass) {
        m_lastWidthClass = widthClass;
        m_billSideCall.request();
    }
    // The button width follows the window.
    m_menuCall.request();
}

void SaleLargeScreen::rebuildAppBar()
{
    SaleController *c = m_controller;
    if (!c)
        return;
    clearLayout(m_titleRow);
    m_title = saleAppBarTitle(c);
    m_titleRow->addWidget(m_title);

    // The bill cannot be left while the server is asked whether its last post went through.
    const bool checking = c->isCheckingSaveOutcome();
    m_back->setEnabled(!checking);
    QLayout *row = m_actions->layout();
    clearLayout(row);
    // The buttons went with the cleared layout, so the list has to be emptied before the early
    // return below, or it would hold dangling pointers.
    m_actionButtons.clear();
    if (c->isLoading() || checking) {
        row->addWidget(new IndecatorWidget(true, nullptr, 15));
        return;
    }
    // Records and shows the button whatever visible flag it was made with, unlike the helper in
    // rebuildBillBar, which drops hidden ones.
    const auto add = [&](SaleAppBarActionButtonWidget *b) {
        m_actionButtons.append(b);
        row->addWidget(b);
    };
    add(saleAppBarAction(QStringLiteral("quick_payment"), QStringLiteral("monetization_on"),
        call(c, [](SaleController &s) { s.onQuickPaymentPressed(); }), c->isAllowQuickPayment()));
    add(saleAppBarAction(QStringLiteral("switch_bills"), QStringLiteral("receipt"),
        call(c, [](SaleController &s) { s.onSwitchBillPressed(); }), c->isSwitchBillVisibled(), c->totalBill()));
    add(saleAppBarAction(QStringLiteral("new_bill"), QStringLiteral("add_shopping_cart"),
        call(c, [](SaleController &s) { s.onNewBillPressed(); }), c->isNewBillVisibled()));
    add(saleAppBarAction(QStringLiteral("change_menu_grid"), QStringLiteral("grid_view"),
        call(c, [](SaleController &s) { s.onMenuGridCountPressed(); })));
    // Capturing this is sound because the button sits in m_actions, a descendant of the screen,
    // and is destroyed with it at the latest.
    row->addWidget(saleMoreOptionsButton([this] { return openMoreOptions(); }));
}

QMenu *SaleLargeScreen::openMoreOptions()
{
    // The options are read when the menu opens, so it lists what the controller holds at that
    // moment; without a controller the list is empty.
    return saleMoreOptionsMenu(
        m_controller, m_controller ? m_controller->moreOptions() : std::vector<SaleMoreOptionModel> {}, this);
}

void SaleLargeScreen::rebuildMenu()
{
    SaleController *c = m_controller;
    // The button width follows the window; this layout is never shown narrower than the desktop's least.
    if (!c || width() < MyResponsiveScreen::desktopMinWidth)
        return;
    // Must be read before the deletes below, since the value lives in the old list's scroll bar.
    // The first build has no list and starts from 0.
    const int scrolled = m_menuList ? m_menuList->scrollArea()->verticalScrollBar()->value() : 0;
    // Deleting at once, not later, also takes both widgets out of the layout, so the fixed insert
    // positions 0 and 1 below are right on each rebuild.
    delete m_shortcuts;
    delete m_menuList;
    m_shortcuts
        = new SaleMenuShortcurtWidget(c->shortcutMenus(), [guard = QPointer<SaleController>(c)](const MenuModel &m) {
              if (guard)
                  guard->onMenuShortcutPressed(m);
          });
    m_menuCol->insertWidget(0, m_shortcuts);
    const QSizeF size = saleMenuButtonSize(width());
    MyResponsiveScreen screen { double(width()), this };
    const SaleController::MenuGrid grid = c->renderMenuCategoryList(screen, size.width());
    // The back tile appears only inside a sub-menu and only while no keyword is set; search
    // results are shown without it.
    m_menuList = new SaleMenuListWidget(call(c, [](SaleController &s) { s.onBackPressed(); }),
        c->isSubMenu() && c->searchKeyword().isEmpty(), grid.categories, grid.products, size);
    // Stretch 1 gives the list the height that the shortcuts and the bill bar leave free.
    m_menuCol->insertWidget(1, m_menuList, 1);
    m_menuList->scrollArea()->verticalScrollBar()->setValue(scrolled);
}

void SaleLargeScreen::rebuildBillBar()
{
    SaleController *c = m_controller;
    if (!c)
        return;
    QLayout *row = m_billBar->layout();
    clearLayout(row);
    m_billButtons.clear();
    const SaleModel &sale = c->sale();
    const bool printed = isPrinted(sale);
    const bool hasLines = !sale.get_sale_products().empty();
    const bool tableMode = SaleController::isTableMode();
    const bool checking = c->isCheckingSaveOutcome();
    // Builds one button, stamps it with its key and keeps it only if it is visible. The list and
    // the row therefore hold the same buttons in the same order.
    const auto add
        = [&](const QString &key, const QString &label, const QString &icon, std::function<void()> action, bool visible,
              bool disabled, std::optional<QColor> bg = std::nullopt, std::optional<QColor> fg = std::nullopt) {
              SaleButtonParams p { label, icon, std::move(action), visible, disabled, bg, fg, 0 };
              auto *b = new SaleBillOperationButtonWidget(p);
              // The shown label depends on the language and, for check_out, on the state too, so
              // the button carries its fixed key as a property.
              b->setProperty("labelKey", key);
              if (visible) {
                  m_billButtons.append(b);
                  row->addWidget(b);
              } else {
                  // The button was made without a parent and joined no layout, so nothing else
                  // would free it.
                  delete b;
              }
          };
    add(QStringLiteral("discount_on_bill"), translate(QStringLiteral("discount_on_bill")),
        QStringLiteral("local_offer"), call(c, [](SaleController &s) { s.onBillDiscountPressed(); }), true,
        c->isDiscountBillDisabled(), palette::withOpacity(dangerColor(), 0.1));
    // When this is true the button turns into its cancel form, with another label, icon, action
    // and colour. Its key stays check_out, so billButton finds it in both forms.
    const bool cancelForm = c->isNotCheckedOut();
    add(QStringLiteral("check_out"),
        cancelForm ? translate(QStringLiteral("cancel")) + QStringLiteral(" ") + translate(QStringLiteral("check_out"))
                   : translate(QStringLiteral("check_out")),
        cancelForm ? QStringLiteral("indeterminate_check_box") : QStringLiteral("check_circle"),
        cancelForm ? call(c, [](SaleController &s) { s.onCancelCheckOutPressed(); })
                   : call(c, [](SaleController &s) { s.onCheckOutPressed(); }),
        c->isCheckOutVisibled(), printed, cancelForm ? QColor(0xCF, 0x75, 0x84) : QColor(0x01, 0x96, 0x8a),
        QColor(Qt::white));
    if (tableMode) {
        // The flag has three states. Unset shows neither print button, false shows print_bill and
        // true shows cancel_print_bill, so the two never appear together.
        add(QStringLiteral("print_bill"), translate(QStringLiteral("print_bill")), QStringLiteral("print"),
            call(c, [](SaleController &s) { s.onPrintBillPressed(); }), sale.is_print_invoice.has_value() && !printed,
            c->isDisablePrintBill() || checking);
        add(QStringLiteral("cancel_print_bill"), translate(QStringLiteral("cancel_print_bill")),
            QStringLiteral("print_disabled"), call(c, [](SaleController &s) { s.onCancelPrintBillPressed(); }), printed,
            false, dangerColor(), lightColor());
    }
    // Shown for an unprinted bill with items still to submit; it is disabled when the bill has no
    // lines or while the outcome of a save is being checked.
    add(QStringLiteral("hold_bill"), translate(QStringLiteral("hold_bill")), QStringLiteral("save_alt"),
        call(c, [](SaleController &s) { s.onHoldBillPressed(); }), !printed && c->isExistItemPendingSubmit(),
        !hasLines || checking, primaryColor(), lightColor());
    // A station that may take payment here opens the payment dialog; otherwise the total in every currency.
    add(QStringLiteral("payment"), translate(QStringLiteral("payment")), QStringLiteral("monetization_on"),
        call(c,
            [](SaleController &s) {
                // The permission is asked at the press, not when the bar is built, so a change in
                // between still counts.
                if (s.isAllowPayment())
                    s.onPaymentPressed();
                else
                    s.onPaymentModalPressed();
            }),
        true, c->isDisablePayment() || checking, successColor(), lightColor());
    m_billBar->setFixedHeight(m_billButtons.isEmpty() ? 0 : 60);
}

void SaleLargeScreen::rebuildBillSide()
{
    SaleController *c = m_controller;
    if (!c)
        return;
    // Taken from the old lines before the layout is cleared, then passed to the new ones so that
    // the reader's place in a long bill is not lost.
    const int scrolled = saleOrderItemScroll(m_lines);
    // The cast relies on the constructor having installed a QVBoxLayout on this column.
    auto *billCol = static_cast<QVBoxLayout *>(m_billColumn->layout());
    clearLayout(billCol);
    // These two are created only under a condition further down. Without the reset, their
    // accessors would return widgets that were just cleared away. The other pointers are assigned
    // on each pass.
    m_duration = nullptr;
    m_submit = nullptr;

    if (c->getIsCheckInTable()) {
        m_duration = new SaleDurationWidget(saleDurationParams(c));
        billCol->addWidget(m_duration);
    }

    m_information = new SaleInformationWidged(saleInformationParams(c));
    billCol->addWidget(m_information);

    m_lines = saleOrderItemLines(c, billCol, scrolled, m_lastSelected, false);

    m_summary = new SaleSummaryDataWidget(saleSummaryParams(c, true));
    billCol->addWidget(m_summary);

    if (SaleController::isTableMode()) {
        auto *line = new QFrame;
        line->setFixedHeight(1);
        line->setStyleSheet(
            QStringLiteral("background: %1;").arg(palette::withOpacity(dangerColor(), 0.5).name(QColor::HexArgb)));
        billCol->addWidget(line);
        // An empty function leaves the bar in place but gives it no action, so the layout does not
        // jump when submitting becomes possible.
        m_submit = saleSubmitButton(c->isCanSubmitOrder() && !c->isCheckingSaveOutcome()
                ? call(c, [](SaleController &s) { s.onSubmitPressed(); })
                : std::function<void()> {});
        m_submit->setFixedHeight(60);
        billCol->addWidget(m_submit);
    }

    // --- the line operation column
    auto *itemCol = static_cast<QVBoxLayout *>(m_itemColumn->layout());
    clearLayout(itemCol);
    // Emptied together with the layout, for the same reason as the other button lists.
    m_itemButtons.clear();
    // Operations that are not visible get no button at all, so itemButton finds only what the
    // column shows.
    for (const SaleLineOperation &op : saleLineOperations(c, false)) {
        if (!op.visible)
            continue;
        auto *b = saleLineOperationButton(op);
        m_itemButtons.append(b);
        itemCol->addWidget(b);
    }
    // Takes up the spare height, which keeps a short set of buttons together at the top.
    itemCol->addStretch(1);
}
