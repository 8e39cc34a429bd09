/*
 * Draws the phone form of the sale: an app bar, the menu grid below it, and a bar at the foot that
 * sums up the bill and opens it. The constructor lays out the frame, and rebuildAppBar(),
 * rebuildMenu() and rebuildBillBar() refill their part from the controller's present state. Each
 * part has its own coalesced call, and the constructor ties the controller's observables to the
 * calls of the parts that depend on them. Presses go to the controller, and the values it changes
 * bring on the next redraw. The grid's scroll offset and an open search field outlast the redraws.
 */
#include "ui/screens/sale_screens/sale_small_screen.h"

#include "core/app/app.h"
#include "core/constants/app_colors.h"
#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/languages/language.h"
#include "ui/screens/home_screens/back_app_bar_widget.h"
#include "ui/screens/sale_screens/sale_controller_call.h"
#include "ui/screens/sale_screens/sale_menu_widgets.h"
#include "ui/screens/sale_screens/sale_screen_controls.h"
#include "ui/screens/sale_screens/sale_screen_parts.h"
#include "ui/screens/table_plan_screens/table_plan_pictures.h"
#include "ui/widgets/clear_layout.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/tap_surface.h"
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

// The title bar and the lined page under the grid.
class SmallScreenGround : public QWidget
{
public:
    explicit SmallScreenGround(bool isBar, QWidget *parent = nullptr) : QWidget(parent), m_bar(isBar) { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        if (m_bar) {
            p.fillRect(rect(), primaryColor());
            return;
        }
        // White goes down first, so it shows wherever the page picture leaves the ground
        // uncovered.
        p.fillRect(rect(), Qt::white);
        table_plan_pictures::paint(
            p, QRectF(rect()), TableLayoutBackgroundModel { table_plan_pictures::kPageGround, false, 0 });
    }

private:
    bool m_bar;
};

TextWidget *billBarLine(const QString &text, double size, const QColor &color, int weight = 400)
{
    TextWidget::Style st;
    st.size = size;
    st.color = color;
    st.weight = weight;
    st.wrap = true;
    auto *t = new TextWidget(text, st);
    // The press must reach the tap surface underneath, so the text lets mouse events through.
    t->setAttribute(Qt::WA_TransparentForMouseEvents);
    return t;
}

} // namespace

// Without a controller the frame is still built, but nothing is connected and the three rebuild
// functions return at once, leaving their parts empty.
SaleSmallScreen::SaleSmallScreen(SaleController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("saleSmallScreen"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto *bar = new SmallScreenGround(true, this);
    bar->setObjectName(QStringLiteral("saleSmallAppBar"));
    bar->setFixedHeight(56);
    m_barRow = new QHBoxLayout(bar);
    m_barRow->setContentsMargins(0, 0, 4, 0);
    m_barRow->setSpacing(0);
    col->addWidget(bar);

    auto *body = new SmallScreenGround(false);
    body->setObjectName(QStringLiteral("saleSmallBody"));
    m_bodyCol = new QVBoxLayout(body);
    m_bodyCol->setContentsMargins(0, 0, 0, 0);
    m_bodyCol->setSpacing(0);
    m_billBar = new TapSurface(body);
    m_billBar->setObjectName(QStringLiteral("saleSmallBillBar"));
    m_billBar->setMinimumHeight(70);
    // rebuildBillBar() fetches this layout back from the bar and casts it to QHBoxLayout, so its
    // type must not change here alone.
    auto *barRow = new QHBoxLayout(m_billBar);
    barRow->setContentsMargins(12, 6, 0, 6);
    barRow->setSpacing(0);
    m_bodyCol->addWidget(m_billBar);
    // The overlay wraps the body and takes its place in the column, so the busy state covers the
    // grid and the bill bar while the app bar stays outside it.
    m_overlay = new LoadingOverlayWidget(body, controller ? controller->isLoading() : false, this);
    col->addWidget(m_overlay, 1);

    if (controller) {
        // This table has to match what the rebuild functions read: when one of them starts to use
        // another observable, its call must be added here, or that part keeps showing the old
        // value.
        const auto on
            = [this](ObservableBase &o, std::initializer_list<CoalescedCall *> calls) { saleRedrawOn(this, o, calls); };
        on(controller->isLoading, { &m_appBarCall });
        on(controller->isCheckingSaveOutcome, { &m_appBarCall });
        saleBindBusyOverlay(m_overlay, controller);
        on(controller->sale, { &m_appBarCall, &m_menuCall, &m_billBarCall });
        on(controller->selectedSaleProduct, { &m_billBarCall });
        on(controller->isSearchVisible, { &m_appBarCall, &m_menuCall });
        on(controller->searchKeyword, { &m_menuCall });
        on(controller->isSubMenu, { &m_menuCall });
        on(controller->menus, { &m_menuCall });
        on(controller->shortcutMenus, { &m_menuCall });
        on(controller->totalBill, { &m_appBarCall });
        on(controller->saleType, { &m_appBarCall, &m_menuCall });
        on(controller->table, { &m_appBarCall });
        // This one is a plain signal and not an observable, so it is connected by hand to the same
        // coalesced call.
        connect(controller, &SaleController::menuGridChanged, this, [this] { m_menuCall.request(); });
    }
    // The first fill runs directly. The grid may be sized for a provisional width here;
    // resizeEvent() asks for it again when the width changes.
    rebuildAppBar();
    rebuildMenu();
    rebuildBillBar();
}

SaleSmallScreen::~SaleSmallScreen() = default;

// Finds a button of the current app bar. The result is null while the search field is shown, as
// the list is then empty, and the more-options button is not in the list at all.
SaleAppBarActionButtonWidget *SaleSmallScreen::actionButton(const QString &labelKey) const
{
    return saleButtonByKey(m_actionButtons, labelKey);
}

QStringList SaleSmallScreen::billBarTexts() const
{
    QStringList out;
    for (QWidget *w : m_billBarLines) {
        if (auto *t = qobject_cast<QLabel *>(w))
            out.append(t->text());
    }
    return out;
}

QColor SaleSmallScreen::billBarColor() const
{
    return m_billBarColor;
}

QColor SaleSmallScreen::billBarTextColor() const
{
    return m_billBarTextColor;
}

void SaleSmallScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The cell width follows the window.
    if (width() != m_lastWidth) {
        m_lastWidth = width();
        m_menuCall.request();
    }
}

QMenu *SaleSmallScreen::openMoreOptions()
{
    return saleMoreOptionsMenu(m_controller,
        m_controller ? m_controller->getMenuOptionSaleSmallScreen() : std::vector<SaleMoreOptionModel> {}, this);
}

// Fills the bar in one of two forms: the search field alone, or the back button, title and
// actions. While a search is open, later requests return before the row is cleared; replacing the
// field would lose the cursor and the focus.
void SaleSmallScreen::rebuildAppBar()
{
    SaleController *c = m_controller;
    if (!c)
        return;
    const bool searching = c->isSearchVisible();
    // The field stays while searching, so that typing keeps its place.
    if (searching && m_searchShown && m_search)
        return;
    // The members are reset together with the row, so that none of them keeps pointing to a widget
    // of the former fill.
    clearLayout(m_barRow);
    m_actionButtons.clear();
    m_back = nullptr;
    m_title = nullptr;
    m_search = nullptr;
    m_moreButton = nullptr;
    m_searchShown = searching;
    QPointer<SaleController> guard(c);

    if (searching) {
        TextFieldSearchWidget::Options so;
        so.isDebounce = true;
        // The field opens with the keyword the controller holds, so the text agrees with the grid
        // below.
        so.value = c->searchKeyword();
        // The close icon only tells the controller; the bar changes form when isSearchVisible
        // does. Typed text is stored as searchKeyword, which is tied to the grid's redraw and not
        // to the bar's.
        m_search = new TextFieldSearchWidget(
            QStringLiteral("close"), saleCall(c, [](SaleController &s) { s.onSearchIconPressed(); }),
            [guard](const QString &text) {
                if (guard)
                    guard->searchKeyword = text;
            },
            so);
        m_search->setObjectName(QStringLiteral("saleSmallSearch"));
        m_search->setFixedHeight(40);
        m_barRow->setContentsMargins(8, 0, 8, 0);
        m_barRow->addWidget(m_search, 1);
        m_search->lineEdit()->setFocus();
        return;
    }

    // Undoes the even margins that the search form set on the same row.
    m_barRow->setContentsMargins(0, 0, 4, 0);
    m_back = appBarIconButton(QStringLiteral("arrow_back"),
        saleCall(c, [](SaleController &s) { s.onSmallScreenNavigationBackPressed(); }), nullptr);
    m_back->setObjectName(QStringLiteral("saleSmallBack"));
    m_back->setFixedWidth(40);
    // The bill cannot be left while the server is asked whether its last post went through.
    m_back->setEnabled(!c->isCheckingSaveOutcome());
    m_barRow->addWidget(m_back);
    // The spinner stands in the title's place, so m_title stays null while the controller is
    // loading.
    if (c->isLoading()) {
        m_barRow->addWidget(new IndecatorWidget(true, nullptr, 15));
    } else {
        m_title = saleAppBarTitle(c);
        m_barRow->addWidget(m_title);
    }
    m_barRow->addStretch(1);
    // Buttons added through here are also listed for actionButton().
    const auto add = [&](SaleAppBarActionButtonWidget *b) {
        m_actionButtons.append(b);
        m_barRow->addWidget(b);
    };
    add(saleAppBarAction(QStringLiteral("search"), QStringLiteral("search"),
        saleCall(c, [](SaleController &s) { s.onSearchIconPressed(); })));
    // In table mode the button for switching bills is not built; otherwise its badge is the
    // controller's bill count.
    if (!SaleController::isTableMode()) {
        add(saleAppBarAction(QStringLiteral("switch_bills"), QStringLiteral("receipt"),
            saleCall(c, [](SaleController &s) { s.onSwitchBillPressed(true); }), c->isSwitchBillVisibled(),
            c->totalBill()));
    }
    m_moreButton = saleMoreOptionsButton([this] { return openMoreOptions(); });
    m_barRow->addWidget(m_moreButton);
}

// Replaces the shortcuts and the grid, while the bill bar below them stays. It does nothing at a
// width of 0, from which no cell size can be worked out.
void SaleSmallScreen::rebuildMenu()
{
    SaleController *c = m_controller;
    if (!c || width() <= 0)
        return;
    // Read before the list is deleted; the first run has no list and starts at the top.
    const int scrolled = m_menuList ? m_menuList->scrollArea()->verticalScrollBar()->value() : 0;
    // Deleting a widget also takes it out of its layout, so m_bodyCol is left with the bill bar
    // alone and the inserts below can count from 0.
    delete m_shortcuts;
    delete m_menuList;
    m_shortcuts = nullptr;
    const bool searching = c->isSearchVisible();
    if (!searching) {
        m_shortcuts = new SaleMenuShortcurtWidget(
            c->shortcutMenus(), [guard = QPointer<SaleController>(c)](const MenuModel &m) {
                if (guard)
                    guard->onMenuShortcutPressed(m);
            });
        m_bodyCol->insertWidget(0, m_shortcuts);
    }
    // The same cell size goes into the controller's grid calculation and into the list widget, so
    // the two agree on how wide a cell is.
    const QSizeF size = saleSmallMenuButtonSize(width());
    const SaleController::MenuGrid grid = c->renderMenuCategoryList(
        MyResponsiveScreen { double(width()), this }, size.width(), c->sale().active_sale_products());
    // The way back is offered only inside a sub menu and only without a keyword.
    m_menuList = new SaleMenuListWidget(saleCall(c, [](SaleController &s) { s.onBackPressed(); }),
        c->isSubMenu() && c->searchKeyword().isEmpty(), grid.categories, grid.products, size);
    // The list follows the shortcuts when they are shown and takes place 0 during a search. In
    // both cases it lands above the bill bar, and its stretch gives it the spare height.
    m_bodyCol->insertWidget(m_shortcuts ? 1 : 0, m_menuList, 1);
    m_menuList->scrollArea()->verticalScrollBar()->setValue(scrolled);
}

// Refills the bar from the bill. Whether there are lines decides three things together: the fill,
// the text colour and whether a tap does anything.
void SaleSmallScreen::rebuildBillBar()
{
    SaleController *c = m_controller;
    if (!c)
        return;
    clearLayout(m_billBar->layout());
    m_billBarLines.clear();
    const SaleModel &sale = c->sale();
    const bool hasLines = c->getCountSaleProduct() > 0;
    m_billBarColor = hasLines ? palette::red300() : palette::grey200();
    m_billBarTextColor = hasLines ? lightColor() : QColor(Qt::black);
    TapSurface::Look look;
    look.fill = m_billBarColor;
    look.ripple = QColor(255, 255, 255, 60);
    m_billBar->setLook(look);
    // The handler is set on each run, so a bill that has lost its last line gets an empty function
    // in place of the one that opened it.
    m_billBar->setOnTap(
        hasLines ? saleCall(c, [](SaleController &s) { s.onViewOrderItemPressed(); }) : std::function<void()> {});

    auto *lines = new QVBoxLayout;
    lines->setSpacing(0);
    const QColor ink = m_billBarTextColor;
    // The list keeps the texts in drawing order for billBarTexts(), which leaves out the arrow and
    // the stretches.
    const auto add = [&](TextWidget *t) {
        m_billBarLines.append(t);
        lines->addWidget(t);
    };
    // A time-charge item is shown by name alone; otherwise the quantity follows in the form "(x
    // 2)".
    if (const std::optional<SaleProductModel> last = c->getLastSaleProductOrder()) {
        QString text = App::textTranslate(last->product_name_en, last->product_name_kh) + QStringLiteral(" ");
        if (!c->isTimeChargeItem())
            text += QStringLiteral("(x ") + App::numberFormat(last->quantity) + QStringLiteral(") ");
        add(billBarLine(text, 12, ink));
    }
    // The quantity and coupon lines appear only above 0, whereas the total below is added in any
    // case, so the bar is not blank for an empty bill.
    const double quantity = sale.get_total_quantity();
    if (quantity > 0) {
        add(billBarLine(
            translate(QStringLiteral("total_quantity")) + QStringLiteral(": ") + App::numberFormat(quantity), 14, ink));
    }
    if (sale.couponAmount() > 0) {
        add(billBarLine(translate(QStringLiteral("coupon")).toUpper() + QStringLiteral("(")
                + sale.coupon_number.value_or(QString()) + QStringLiteral("): ")
                + App::mainCurrencyFormat(sale.couponAmount()) + QStringLiteral(" "),
            12, ink));
    }
    add(billBarLine(translate(QStringLiteral("total_amount")) + QStringLiteral(": ")
            + App::mainCurrencyFormat(sale.get_total_amount()),
        18, ink, 700));
    auto *row = static_cast<QHBoxLayout *>(m_billBar->layout());
    // Equal stretches above and below centre the lines when the bar, at least 70 high, is taller
    // than they are.
    lines->insertStretch(0, 1);
    lines->addStretch(1);
    row->addLayout(lines, 1);
    auto *arrow = new IconLabel(QStringLiteral("arrow_forward_ios"), 24, ink);
    // Like the texts, the arrow passes the press on to the bar.
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    arrow->setFixedWidth(85);
    arrow->setAlignment(Qt::AlignCenter);
    row->addWidget(arrow);
}
