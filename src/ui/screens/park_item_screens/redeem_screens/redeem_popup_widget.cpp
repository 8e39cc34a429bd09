/*
 * Shows the parked lines that can be redeemed into an open sale, with a count, a search and a
 * callback for the tapped line. SaleRedeemController holds the state: the search field writes the
 * keyword and asks for a load, and the changed values come back as signals that refresh the bar,
 * the list, the field or the busy overlay. The bar is thrown away and rebuilt when its shape
 * changes, while the body stays and is given new rows. buildRedeemPopup turns route arguments into
 * the constructor's typed ones, with JSON text on the way in and out.
 */
#include "ui/screens/park_item_screens/redeem_screens/redeem_popup_widget.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/app/ui_port.h"
#include "core/constants/app_colors.h"
#include "core/controllers/park_item_controllers/park_list_controller.h"
#include "core/controllers/sale_redeem_controllers/redeem_popup_routes.h"
#include "core/extensions/responsive_screen.h"
#include "core/languages/language.h"
#include "core/services/app_service/i_app_service.h"
#include "ui/screens/customer_screens/widgets/customer_style.h"
#include "ui/screens/home_screens/back_app_bar_widget.h"
#include "ui/screens/park_item_screens/redeem_screens/widgets/redeem_widgets.h"
#include "ui/widgets/empty_content_widget.h"
#include "ui/widgets/lazy_list_widget.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_input/text_field_search_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/ui_page_center_widget.h"
#include "ui/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>
#include <memory>

namespace {

// Thin diagonal lines on light grey behind the page.
class RedeemPopupLineBackground : public QWidget
{
public:
    explicit RedeemPopupLineBackground(QWidget *parent = nullptr) : QWidget(parent) { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette::grey100());
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(palette::grey200(), 1));
        const int h = height();
        // Each line rises at 45 degrees from the bottom edge to the top, h pixels further right.
        // Starting at -h covers the upper left corner: with a height of 100 the first line runs
        // from (-100, 100) to (0, 0), and the next starts 14 pixels further on.
        for (int x = -h; x < width(); x += 14)
            p.drawLine(QPointF(x, h), QPointF(x + h, 0));
    }
};

TextWidget *redeemHeaderText(const QString &value, QWidget *parent)
{
    TextWidget::Style st;
    st.size = 18;
    st.weight = 700;
    st.color = textColor();
    return new TextWidget(value, st, parent);
}

} // namespace

RedeemPopupWidget::RedeemPopupWidget(Handler onSaleProductPressed, const SaleModel &sale, QWidget *parent)
    : QWidget(parent), m_onSaleProductPressed(std::move(onSaleProductPressed))
{
    setObjectName(QStringLiteral("redeemPopup"));
    setMinimumWidth(1);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // A fixed host of 56 pixels keeps the bar's place, so rebuildBar() can replace its content
    // without moving the body below.
    m_barHost = new QWidget(this);
    m_barHost->setFixedHeight(56);
    auto *barLayout = new QVBoxLayout(m_barHost);
    barLayout->setContentsMargins(0, 0, 0, 0);
    col->addWidget(m_barHost);

    auto *ground = new RedeemPopupLineBackground;
    auto *groundLayout = new QVBoxLayout(ground);
    groundLayout->setContentsMargins(0, 0, 0, 0);
    auto *body = new QWidget;
    auto *bodyCol = new QVBoxLayout(body);
    bodyCol->setContentsMargins(0, 0, 0, 0);
    bodyCol->setSpacing(10);
    auto *headerRow = new QHBoxLayout;
    m_header = redeemHeaderText(translate(QStringLiteral("total_sale_product_redeem")), body);
    m_header->setObjectName(QStringLiteral("redeemHeader"));
    headerRow->addWidget(m_header, 1);
    m_count = redeemHeaderText(App::numberFormat(0), body);
    m_count->setObjectName(QStringLiteral("redeemCount"));
    headerRow->addWidget(m_count);
    bodyCol->addLayout(headerRow);
    // The list and the empty notice share the space under the header with the same stretch;
    // rebuildList() shows one and hides the other.
    m_list = new LazyListWidget(body);
    m_list->setObjectName(QStringLiteral("redeemList"));
    bodyCol->addWidget(m_list, 1);
    m_empty = new EmptyContentWidget(35, body);
    bodyCol->addWidget(m_empty, 1);
    UIPageCenterWidget::Params page;
    page.width = 800;
    page.body = body;
    page.padding = QMargins(10, 10, 10, 10);
    page.margin = QMargins(0, 10, 0, 10);
    page.background = Qt::transparent;
    groundLayout->addWidget(new UIPageCenterWidget(page));
    // The overlay wraps the ground and not the bar host, so the app bar stays outside it while the
    // list is loading.
    m_overlay = new LoadingOverlayWidget(ground, false, this);
    col->addWidget(m_overlay, 1);

    SaleRedeemController *c = m_controller.get();
    // Goes through m_barCall rather than straight to rebuildBar(): the change can come from a
    // button inside the bar, and rebuildBar() deletes that bar.
    connect(&c->isShowSearch, &ObservableBase::changed, this, [this] { m_barCall.request(); });
    connect(&c->isLoading, &ObservableBase::changed, this, [this] {
        if (m_controller)
            m_overlay->setBusy(m_controller->isLoading());
    });
    connect(&c->saleProducts, &ObservableBase::changed, this, [this] { m_listCall.request(); });
    // A keyword set elsewhere (the keyboard sheet, closing the phone search) shows in the field too.
    connect(&c->keyword, &ObservableBase::changed, this, [this] {
        // The field exists just in some bar shapes, hence the null test. The comparison leaves
        // alone a text that already matches, as it does after typing here; setting it again would
        // throw the cursor to the end.
        TextFieldSearchWidget *field = searchField();
        if (m_controller && field && field->text() != m_controller->keyword())
            field->lineEdit()->setText(m_controller->keyword());
    });
    // The width class is settled first because rebuildBar() reads m_desktop. Bar and list are
    // built directly, so the page is complete, with whatever lines the controller has, before the
    // load is started below.
    m_desktop = desktopNow();
    rebuildBar();
    rebuildList();
    // The list starts loading while the page opens.
    c->onInitState(sale);
    // Reads the flag once by hand, so the overlay is right even if no change signal came during
    // the start.
    m_overlay->setBusy(c->isLoading());
}

bool RedeemPopupWidget::desktopNow()
{
    const QWidget *win = window();
    // Measures the whole window, not this page, so a page narrower than its window still counts as
    // desktop when the window is wide. Without a parent, window() returns the page itself and its
    // own width is used.
    const int width = win && win != this ? win->width() : this->width();
    return MyResponsiveScreen { double(width), this }.getDesktop();
}

void RedeemPopupWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool desktop = desktopNow();
    // Rebuilds when the width class flips and not on every resize, so dragging the window edge
    // does not keep replacing the field someone is typing in.
    if (desktop != m_desktop) {
        m_desktop = desktop;
        m_barCall.request();
    }
}

void RedeemPopupWidget::rebuildBar()
{
    SaleRedeemController *c = m_controller.get();
    if (!c)
        return;
    // The callbacks below outlive this call and may fire late, so they hold a guarded pointer and
    // test it before use.
    QPointer<SaleRedeemController> pc(c);
    const bool searching = c->isShowSearch();
    auto *bar = new customer_style::ColorBox(primaryColor(), m_barHost);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(searching && !m_desktop ? 12 : 4, 0, 8, 0);
    row->setSpacing(6);
    if (!searching) {
        addAppBarBackAndTitle(row, bar, translate(QStringLiteral("redeem")));
    }
    auto onChanged = [pc](const QString &text) {
        if (!pc)
            return;
        // The keyword is stored before the load is asked for, because onLoadRedeem() takes no text
        // of its own.
        pc->keyword = text;
        pc->onLoadRedeem();
    };
    if (m_desktop || searching) {
        TextFieldSearchWidget::Options o;
        o.isDebounce = true;
        o.value = c->keyword();
        o.background = primaryColor();
        std::function<void()> onIcon;
        if (m_desktop) {
            // On the desktop the icon opens the on-screen keyboard with the same handler as
            // typing. Text entered there reaches the field by way of the keyword signal connected
            // in the constructor.
            onIcon = [pc, onChanged] {
                if (pc)
                    locator().get<IAppService>().onKeyboardShow(
                        translate(QStringLiteral("search")), onChanged, pc->keyword());
            };
        } else {
            // On the phone the icon is the close button: it calls the same controller method as
            // the search button that opened the field.
            onIcon = [pc] {
                if (pc)
                    pc->onOpenShowSearchClick();
            };
        }
        auto *search = new TextFieldSearchWidget(
            m_desktop ? QStringLiteral("keyboard") : QStringLiteral("close"), onIcon, onChanged, o, bar);
        search->setObjectName(QStringLiteral("redeemSearch"));
        search->setFixedHeight(40);
        placeAppBarSearch(row, search, m_desktop, true);
    } else {
        row->addStretch(1);
    }
    // Shown on a narrow bar while the field is closed, the one case in which the branch above
    // created no search field.
    if (!m_desktop && !searching) {
        auto *action = new ParkItemAppBarActionButtonWidget(
            translate(QStringLiteral("search")), QStringLiteral("search"), Qt::white,
            [pc] {
                if (pc)
                    pc->onOpenShowSearchClick();
            },
            true, false, 0, bar);
        action->setObjectName(QStringLiteral("searchAction"));
        row->addWidget(action);
    }
    // The new bar is finished before the old one is deleted, and the old one has left the layout
    // before the new one is added, so two bars never share the 56 pixels. Pointers taken earlier
    // from searchField() or the other finders end here.
    delete m_bar.data();
    m_bar = bar;
    m_barHost->layout()->addWidget(bar);
}

void RedeemPopupWidget::rebuildList()
{
    SaleRedeemController *c = m_controller.get();
    if (!c)
        return;
    // A shared copy of the lines, owned by the row builder. The list asks for rows later, as they
    // are needed, and the copy keeps index i matched to the n given here even if the controller
    // has changed its lines since.
    auto lines = std::make_shared<const std::vector<SaleProductModel>>(c->saleProducts());
    const int n = int(lines->size());
    m_count->setText(App::numberFormat(n));
    m_empty->setVisible(n == 0);
    m_list->setVisible(n > 0);
    Handler onPressed = m_onSaleProductPressed;
    m_list->setRows(n, [lines, onPressed](int i) -> QWidget * {
        const SaleProductModel &line = (*lines)[std::size_t(i)];
        // Capturing line by value copies the product itself, not the reference, so a tile can
        // report its line without relying on the shared copy. The string the tile passes along is
        // ignored.
        return new RedeemListTileWidget(line, [onPressed, line](const QString &) {
            if (onPressed)
                onPressed(line);
        });
    });
}

QWidget *RedeemPopupWidget::titleWidget() const
{
    // Finders search the current bar by object name, so the names set while building are part of
    // the contract. The title and back arrow are absent while the search is open, and the result
    // is then null.
    return m_bar ? m_bar->findChild<QWidget *>(QStringLiteral("appBarTitle")) : nullptr;
}

QWidget *RedeemPopupWidget::backButton() const
{
    return m_bar ? m_bar->findChild<QWidget *>(QStringLiteral("backButton")) : nullptr;
}

TextFieldSearchWidget *RedeemPopupWidget::searchField() const
{
    // Null on the phone until the search is opened; on the desktop the field is there in both
    // states.
    return m_bar ? m_bar->findChild<TextFieldSearchWidget *>(QStringLiteral("redeemSearch")) : nullptr;
}

ParkItemAppBarActionButtonWidget *RedeemPopupWidget::searchAction() const
{
    return m_bar ? m_bar->findChild<ParkItemAppBarActionButtonWidget *>(QStringLiteral("searchAction")) : nullptr;
}

QString RedeemPopupWidget::headerText() const
{
    return m_header->text();
}

QString RedeemPopupWidget::countText() const
{
    return m_count->text();
}

QList<RedeemListTileWidget *> RedeemPopupWidget::rows() const
{
    QList<RedeemListTileWidget *> out;
    // Stops at the rows built so far and does not make the list build more, so the result can be
    // shorter than the count in the header.
    for (int i = 0; i < m_list->builtCount(); ++i) {
        if (auto *tile = qobject_cast<RedeemListTileWidget *>(m_list->row(i)))
            out << tile;
    }
    return out;
}

bool RedeemPopupWidget::isShowingEmpty() const
{
    // Asks whether the notice would show if the page did, so the answer is right even before the
    // page itself is on screen.
    return m_empty->isVisibleTo(this);
}

QWidget *buildRedeemPopup(const QVariantMap &args)
{
    SaleModel sale;
    try {
        sale = SaleModel::fromJson(json::parse(args.value(redeem_popup_screen::argSale).toString()));
    } catch (const JsonError &) {
        // an unreadable bill redeems into an empty one: nothing is excluded
    }
    // If the argument is missing or of another type, value() gives a default-constructed callback,
    // and the test below then drops the tap.
    const auto onPressed = args.value(redeem_popup_screen::argOnSaleProductPressed).value<UiValueCallback>();
    return new RedeemPopupWidget(
        [onPressed](const SaleProductModel &line) {
            // The opener is handed the tapped line as JSON text, the same form in which the sale
            // arrived, so both sides of the route exchange plain values.
            if (onPressed)
                onPressed(json::dump(line.toJson()));
        },
        sale);
}
