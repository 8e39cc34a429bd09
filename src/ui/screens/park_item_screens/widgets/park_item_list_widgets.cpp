/*
 * Draws the park list and the parts it shares with the redeem list: the KPI tiles, the filter
 * chips, the card of rows and the customer selector used by the filter form. ParkListBodyWidget
 * listens to the controller and rebuilds tiles, chips or rows separately, depending on which value
 * changed. Rows come from a card factory, so a tab can supply its own card while the body stays
 * the same. A tap on a row travels back through the handler given to the factory and reaches the
 * controller as a sale id.
 */
#include "ui/screens/park_item_screens/widgets/park_item_list_widgets.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/constants/app_colors.h"
#include "core/controllers/park_item_controllers/park_item_controller.h"
#include "core/controllers/widget_controllers/refresh_controller.h"
#include "core/languages/khmer_word_breaks.h"
#include "core/languages/language.h"
#include "ui/screens/home_screens/list_page_frame.h"
#include "ui/widgets/clear_layout.h"
#include "ui/widgets/filter_panel_widget.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/image_widget.h"
#include "ui/widgets/network_image.h"
#include "ui/widgets/paged_list_widget.h"
#include "ui/widgets/progress_widgets.h"
#include "ui/widgets/text_input/filter_chip_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Compared with parkDeviceWidth: 1200 gets the large tiles, 1199 the small ones.
constexpr int kWideTiles = 1200;

TextWidget *text(
    const QString &value, double size, QWidget *parent, int weight = 400, QColor color = textColor(), bool wrap = true)
{
    TextWidget::Style st;
    st.color = color;
    st.size = size;
    st.weight = weight;
    st.wrap = wrap;
    return new TextWidget(value, st, parent);
}

// A rounded badge with white text.
class Badge : public QWidget
{
public:
    Badge(const QString &label, const QColor &color, QWidget *parent) : QWidget(parent), m_color(color)
    {
        auto *l = new QHBoxLayout(this);
        l->setContentsMargins(6, 1, 6, 1);
        m_text = text(label, 11, this, 600, Qt::white, false);
        l->addWidget(m_text);
        // The maximum policy keeps the badge no wider than its label, so spare room in the row
        // goes to the stretch beside it.
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }
    QString label() const { return m_text->text(); }

protected:
    // The background is painted here in the badge's own colour. The text is a child widget and is
    // drawn on top.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawRoundedRect(rect(), 4, 4);
    }

private:
    QColor m_color;
    TextWidget *m_text;
};

// Document number "P-12" and sale number "S-7" give "P-12 (S-7)". An unset number becomes empty
// text, but the brackets stay.
QString saleNumbers(const SaleModel &sale)
{
    return sale.document_number.value_or(QString()) + QStringLiteral(" (") + sale.sale_number.value_or(QString())
        + QStringLiteral(")");
}
} // namespace

// On Windows and on the offscreen and xcb platforms this is the width of the window, which the
// user can change. Elsewhere it is the shorter side of the screen, so turning the device does not
// alter it: a 1280 by 800 screen gives 800 either way.
int parkDeviceWidth(const QWidget *w)
{
    const QWidget *win = w->window();
    const int windowWidth = win ? win->width() : w->width();
    if (App::isWindows() || QGuiApplication::platformName() == QStringLiteral("offscreen")
        || QGuiApplication::platformName() == QStringLiteral("xcb"))
        return windowWidth;
    const QScreen *screen = w->screen();
    return screen ? std::min(screen->size().width(), screen->size().height()) : windowWidth;
}

ParkItemAppBarActionButtonWidget::ParkItemAppBarActionButtonWidget(const QString &label, const QString &icon,
    const QColor &color, std::function<void()> onTap, bool visible, bool showBadge, int badgeCount, QWidget *parent)
    : CustomerAppBarActionButtonWidget(label, icon, color, std::move(onTap), visible, false, badgeCount, parent)
{
    Q_UNUSED(showBadge)
}

ParkItemKPIWidget::ParkItemKPIWidget(const QString &title, const QString &value, const QColor &color, double titleSize,
    double valueSize, std::optional<int> height, QWidget *parent)
    : KPIWidget(Params { title, value, color, titleSize, valueSize, height }, parent)
{
}

ParkItemListTileWidget::ParkItemListTileWidget(const SaleProductModel &line, Handler onTap, QWidget *parent)
    : ParkItemListTileWidget(line, std::move(onTap), false, parent)
{
}

// A redeem row leaves out the working day and the amount, and keeps the product name from
// wrapping. The object names set below are what texts() searches for, so the two must change
// together.
ParkItemListTileWidget::ParkItemListTileWidget(
    const SaleProductModel &line, Handler onTap, bool isRedeem, QWidget *parent)
    : QWidget(parent), m_line(line), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("parkItemRow"));
    setCursor(Qt::PointingHandCursor);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(10);

    // A line without a sale gets a default SaleModel, so the reads below stay valid.
    const SaleModel sale = line.sale.value_or(SaleModel {});
    auto *left = new QVBoxLayout;
    left->setSpacing(3);
    auto *first = new QHBoxLayout;
    first->setSpacing(6);
    auto *name = text(khmerWordBreaks(App::textTranslate(line.product_name_en, line.product_name_kh)), 15, this, 600,
        textColor(), !isRedeem);
    name->setObjectName(QStringLiteral("rowName"));
    first->addWidget(name);
    auto *numbers = new Badge(saleNumbers(sale), QColor(0x19, 0x6e, 0xc5), this);
    numbers->setObjectName(QStringLiteral("rowNumbers"));
    first->addWidget(numbers, 0, Qt::AlignVCenter);
    first->addStretch(1);
    left->addLayout(first);
    // The customer and phone lines are added together or not at all, so the row is shorter for a
    // sale without a customer.
    if (sale.customer) {
        const CustomerModel &c = *sale.customer;
        auto *customer = text(translate(QStringLiteral("customer")) + QStringLiteral(": ") + c.bothNames(true), 13,
            this, 400, textSecondColor());
        customer->setObjectName(QStringLiteral("rowCustomer"));
        left->addWidget(customer);
        auto *phone = text(
            translate(QStringLiteral("phone")) + QStringLiteral(":  ") + c.phone(), 13, this, 400, textSecondColor());
        phone->setObjectName(QStringLiteral("rowPhone"));
        left->addWidget(phone);
    }
    if (!isRedeem) {
        auto *day
            = text(translate(QStringLiteral("working_day")) + QStringLiteral(": ") + App::dateFormat(sale.working_date),
                13, this, 400, textSecondColor());
        day->setObjectName(QStringLiteral("rowWorkingDay"));
        left->addWidget(day);
    }
    // The stretch factors 8 and 2 share the width between the two columns, as far as their minimum
    // sizes allow: of 1000 free pixels the left one aims for 800.
    row->addLayout(left, 8);

    auto *right = new QVBoxLayout;
    right->setSpacing(3);
    auto *expiry = new Badge(
        translate(QStringLiteral("expiry_on")) + u' ' + App::dateFormat(line.park_expired_date), dangerColor(), this);
    expiry->setObjectName(QStringLiteral("rowExpiry"));
    right->addWidget(expiry, 0, Qt::AlignRight);
    auto *quantity = text(translate(QStringLiteral("quantity")) + u' ' + App::numberFormat(line.quantity), 13, this);
    quantity->setObjectName(QStringLiteral("rowQuantity"));
    quantity->setAlignment(Qt::AlignRight);
    right->addWidget(quantity);
    if (!isRedeem) {
        auto *amount
            = text(translate(QStringLiteral("amount")) + u' ' + App::mainCurrencyFormat(line.get_total_amount()), 14,
                this, 700);
        amount->setObjectName(QStringLiteral("rowAmount"));
        amount->setAlignment(Qt::AlignRight);
        right->addWidget(amount);
    }
    // Takes up the spare height, so the badge and figures stay at the top when the left column is
    // taller.
    right->addStretch(1);
    row->addLayout(right, 2);
    outer->addLayout(row);
    auto *rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: #e0e0e0; border: none;"));
    outer->addWidget(rule);
}

// Returns the texts in the order of this name list, not in layout order. Names that the row did
// not create are skipped, so a redeem row yields no working day or amount.
QStringList ParkItemListTileWidget::texts() const
{
    QStringList out;
    for (const char *name : { "rowName", "rowNumbers", "rowCustomer", "rowPhone", "rowWorkingDay", "rowExpiry",
             "rowQuantity", "rowAmount" }) {
        const QWidget *w = findChild<QWidget *>(QLatin1String(name));
        // Badge has no Q_OBJECT, so qobject_cast cannot test for it. The static_cast holds because
        // each of these names is given to either a TextWidget or a Badge; a new name for another
        // kind of widget would break it.
        if (auto *t = qobject_cast<const TextWidget *>(w))
            out << t->text();
        else if (w)
            out << static_cast<const Badge *>(w)->label();
    }
    return out;
}

// A line without a sale id still calls the handler, with an empty string.
void ParkItemListTileWidget::tap()
{
    if (m_onTap)
        m_onTap(m_line.sale_id.value_or(QString()));
}

// The tap counts on release, and just inside the row, so a user can cancel by dragging off before
// letting go.
void ParkItemListTileWidget::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        tap();
}

ParkItemCardWidget::ParkItemCardWidget(
    const std::vector<SaleProductModel> &rows, ParkItemListTileWidget::Handler onTap, QWidget *parent)
    : ParkItemCardWidget(
        rows, std::move(onTap),
        [](const SaleProductModel &line, const ParkItemListTileWidget::Handler &tap, QWidget *p) {
            return new ParkItemListTileWidget(line, tap, p);
        },
        parent)
{
}

// The tile factory lets another card reuse this column with its own kind of row. The handler is
// copied for every tile, so it must not be moved inside the loop.
ParkItemCardWidget::ParkItemCardWidget(const std::vector<SaleProductModel> &rows, ParkItemListTileWidget::Handler onTap,
    const TileFactory &tile, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("parkItemCard"));
    // The helper is told whether there are rows. When it returns null there is no column to fill,
    // and the card stays without tiles.
    QVBoxLayout *col = newListCardColumn(this, !rows.empty());
    if (!col)
        return;
    // A page of older rows goes on top.
    for (const SaleProductModel &line : oldestFirst(rows))
        col->addWidget(tile(line, onTap, this));
}

// Finds the tiles because the factory gets the card as their parent. Tiles nested in a further
// widget would be missed.
QList<ParkItemListTileWidget *> ParkItemCardWidget::rows() const
{
    return findChildren<ParkItemListTileWidget *>(Qt::FindDirectChildrenOnly);
}

ParkItemSelectCustomerWidget::ParkItemSelectCustomerWidget(const std::optional<CustomerModel> &customer,
    std::function<void()> onTap, std::function<void()> onRemove, std::function<void()> onChange, QWidget *parent)
    : ParkItemSelectCustomerWidget(customer, std::move(onTap), std::move(onRemove), std::move(onChange), true, parent)
{
}

// Builds one of two states and does not switch between them later; a change of customer needs a
// new widget.
ParkItemSelectCustomerWidget::ParkItemSelectCustomerWidget(const std::optional<CustomerModel> &customer,
    std::function<void()> onTap, std::function<void()> onRemove, std::function<void()> onChange, bool showProgress,
    QWidget *parent)
    : QWidget(parent), m_onTap(std::move(onTap)), m_onRemove(std::move(onRemove)), m_onChange(std::move(onChange))
{
    setObjectName(QStringLiteral("selectCustomer"));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#selectCustomer { background: white; border: 1px solid #e0e0e0; border-radius: 4px; }"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 4, 8);
    row->setSpacing(10);
    // A customer whose id is unset or empty counts as no customer, even if it carries a name.
    const bool none = !customer || customer->id.value_or(QString()).isEmpty();
    if (none) {
        auto *icon = new IconLabel(QStringLiteral("account_circle"), 28, palette::grey(), this);
        row->addWidget(icon);
        m_name = text(translate(QStringLiteral("general_customer")), 14, this, 400, palette::grey(), false);
        m_name->setObjectName(QStringLiteral("customerName"));
        row->addWidget(m_name, 1);
        // Stops before the photo, phone and menu are made, since there is nobody to remove or
        // change. A tap on the chip still calls m_onTap.
        return;
    }
    NetworkImageWidget::Params p;
    const auto &photo = customer->photo;
    // An unset or empty photo uses the bundled placeholder, so serverImageUrl is asked just for a
    // real value.
    p.url = photo && !photo->isEmpty() ? serverImageUrl(photo) : QUrl(QStringLiteral("assets/images/placeholder.png"));
    p.size = 36;
    p.circle = true;
    auto *image = new NetworkImageWidget(p, this);
    image->setObjectName(QStringLiteral("customerPhoto"));
    // Lets a click on the photo fall through to the chip, whose release handler then treats it as
    // a tap.
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The redeem tab's chip downloads without the progress circle.
    if (!showProgress && image->progressCircle())
        image->progressCircle()->setVisible(false);
    row->addWidget(image, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(1);
    m_name = text(customer->customer_name_en.value_or(QString()), 14, this, 600, textColor(), false);
    m_name->setObjectName(QStringLiteral("customerName"));
    texts->addWidget(m_name);
    texts->addWidget(text(customer->phone(), 12, this, 400, textSecondColor(), false));
    row->addLayout(texts, 1);
    m_hasMenu = true;
    auto *menuButton = new QToolButton(this);
    menuButton->setObjectName(QStringLiteral("customerMenu"));
    menuButton->setToolTip(QString());
    menuButton->setIcon(materialIcon(QStringLiteral("more_vert"), textColor(), 22));
    menuButton->setAutoRaise(true);
    // A new menu is made for each click and deletes itself on closing, so nothing has to track it.
    // Its labels are translated at the moment it opens.
    connect(menuButton, &QToolButton::clicked, this, [this, menuButton] {
        auto *menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->setFont(appFont(14));
        const QList<QPair<QString, QString>> entries { { QStringLiteral("0"), QStringLiteral("remove") },
            { QStringLiteral("1"), QStringLiteral("change_customer") } };
        for (const auto &[value, key] : entries) {
            QAction *a = menu->addAction(translate(key));
            // A named copy, because before C++20 a lambda cannot capture a structured binding. The
            // action also fires long after this loop has ended.
            const QString v = value;
            connect(a, &QAction::triggered, this, [this, v] { choose(v); });
        }
        // The point is the button's lower left corner: for a button 30 high, (0, 30) in its own
        // coordinates. popup() returns at once, and the choice arrives later through triggered.
        menu->popup(menuButton->mapToGlobal(QPoint(0, menuButton->height())));
    });
    row->addWidget(menuButton);
}

QString ParkItemSelectCustomerWidget::nameText() const
{
    return m_name ? m_name->text() : QString();
}

// "0" removes the customer and every other value changes it, so a third menu entry would need its
// own case here. The callback is copied first, so it stays valid while it runs even if it causes
// this widget to be deleted.
void ParkItemSelectCustomerWidget::choose(const QString &value)
{
    const std::function<void()> action = value == QStringLiteral("0") ? m_onRemove : m_onChange;
    if (action)
        action();
}

// Clicks on the menu button are taken by the button itself, so they open the menu without also
// counting as a tap on the chip.
void ParkItemSelectCustomerWidget::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

// The controller must exist at this point, because its refresh controller and observables are used
// directly. Later calls check the weak pointer.
ParkListBodyWidget::ParkListBodyWidget(ParkListController *controller, bool isRedeem, CardFactory card, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_isRedeem(isRedeem), m_card(std::move(card))
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    m_tiles = newListPageTileRow(QStringLiteral("parkTiles"), this);
    col->addWidget(m_tiles);
    m_chips = newListPageChipRow(QStringLiteral("parkChips"), this);
    col->addWidget(m_chips);

    m_list = newListPageList(QStringLiteral("parkList"), 0, controller->refreshController,
        whileAlive(controller, &ParkListController::onRefresh), whileAlive(controller, &ParkListController::onLoadMore),
        this);
    // The list needs no empty widget because its one item is the card, which is built even when
    // there are no rows.
    m_list->setEmptyWidget(nullptr);
    col->addWidget(m_list, 1);

    // Rows, tiles and chips each have their own coalesced call, so a new total does not rebuild
    // the rows and their images.
    connect(&controller->items, &ObservableBase::changed, this, [this] { m_rowsCall.request(); });
    for (ObservableBase *o : std::initializer_list<ObservableBase *> {
             &controller->totalItem, &controller->totalAmount, &controller->totalQty })
        connect(o, &ObservableBase::changed, this, [this] { m_tilesCall.request(); });
    connect(&controller->customerFilter, &ObservableBase::changed, this, [this] { m_chipsCall.request(); });
    rebuild();
}

void ParkListBodyWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Asks for new tiles just when the width crosses the limit: 1180 to 1190 does nothing, 1190 to
    // 1210 switches to the large tiles. Without this test each step of a resize would rebuild
    // them.
    if ((parkDeviceWidth(this) >= kWideTiles) != m_wideTiles)
        m_tilesCall.request();
}

void ParkListBodyWidget::rebuild()
{
    rebuildTiles();
    rebuildChips();
    rebuildRows();
}

void ParkListBodyWidget::rebuildTiles()
{
    if (!m_controller)
        return;
    QLayout *l = m_tiles->layout();
    clearLayout(l);
    // Stored together with the sizes it decides, so resizeEvent compares against what is on
    // screen. The first build runs in the constructor, where the width may not be final; a later
    // resize corrects it.
    m_wideTiles = parkDeviceWidth(this) >= kWideTiles;
    const double titleSize = m_wideTiles ? 14 : 12;
    const double valueSize = m_wideTiles ? 20 : 15;
    const int height = m_wideTiles ? 80 : 64;
    const QColor green = palette::withOpacity(QColor(0x00, 0x7e, 0x34), 0.7);
    const QColor orange = palette::withOpacity(QColor(0xff, 0x88, 0x00), 0.9);
    const QColor blue = palette::withOpacity(QColor(0x48, 0x64, 0xaa), 0.9);
    auto add = [&](const char *name, const QString &key, const QString &value, const QColor &color) {
        auto *tile = new ParkItemKPIWidget(translate(key), value, color, titleSize, valueSize, height, m_tiles);
        tile->setObjectName(QLatin1String(name));
        l->addWidget(tile);
    };
    ParkListController *c = m_controller;
    // The redeem tab has two tiles and no amount, matching its rows, which show no amount either.
    if (m_isRedeem) {
        add("totalRedeemTile", QStringLiteral("total_redeem"), App::numberFormat(c->totalItem()), green);
        add("totalRedeemQtyTile", QStringLiteral("total_redeem_qty"), App::numberFormat(c->totalQty()), orange);
        return;
    }
    add("totalParkItemTile", QStringLiteral("total_park_item"), App::numberFormat(c->totalItem()), green);
    add("totalParkAmountTile", QStringLiteral("total_park_amount"), App::mainCurrencyFormat(c->totalAmount()), orange);
    add("totalParkQtyTile", QStringLiteral("total_park_qty"), App::numberFormat(c->totalQty()), blue);
}

void ParkListBodyWidget::rebuildChips()
{
    if (!m_controller)
        return;
    QLayout *flow = m_chips->layout();
    clearLayout(flow);
    const std::optional<CustomerModel> &customer = m_controller->customerFilter();
    // Set before the return, so that without a customer the row is hidden and takes no space in
    // the column. The same check guards the reads of customer below.
    m_chips->setVisible(ParkListController::hasId(customer));
    if (!ParkListController::hasId(customer))
        return;
    QPointer<ParkListController> pc = m_controller;
    auto *chip = new FilterChipWidget(
        translate(QStringLiteral("customer")), customer->customer_name_en.value_or(QString()),
        [pc] {
            if (pc)
                pc->onDeleteUserFilter();
        },
        m_chips);
    chip->setObjectName(QStringLiteral("customerChip"));
    flow->addWidget(chip);
    // Made along with the customer chip, so it is not offered when there is no customer filter to
    // clear.
    flow->addWidget(new ClearAllWidget(
        [pc] {
            if (pc)
                pc->onClearAllFilter();
        },
        translate(QStringLiteral("clear_all")), m_chips));
}

void ParkListBodyWidget::rebuildRows()
{
    if (!m_controller)
        return;
    QPointer<ParkListController> pc = m_controller;
    // The list gets a single item, the whole card, so 30 lines make one item with 30 tiles, and
    // any change to the items replaces them all. The handler holds the controller weakly, as a
    // tile can be tapped after it is gone.
    m_list->setItems({ m_card(m_controller->items(), [pc](const QString &saleId) {
        if (pc)
            pc->onDetailPressed(saleId);
    }) });
}

QList<ParkItemKPIWidget *> ParkListBodyWidget::tiles() const
{
    return m_tiles->findChildren<ParkItemKPIWidget *>();
}

FilterChipWidget *ParkListBodyWidget::customerChip() const
{
    return m_chips->findChild<FilterChipWidget *>(QStringLiteral("customerChip"));
}

ClearAllWidget *ParkListBodyWidget::clearAll() const
{
    return m_chips->findChild<ClearAllWidget *>();
}

// Item 0 is the card made in rebuildRows. Its tiles must be its direct children, which a card from
// another factory has to respect too.
QList<ParkItemListTileWidget *> ParkListBodyWidget::rows() const
{
    if (m_list->itemCount() == 0)
        return {};
    return m_list->item(0)->findChildren<ParkItemListTileWidget *>(Qt::FindDirectChildrenOnly);
}

// The park tab: the shared body with its own controller and the standard card. The card is created
// without a parent and passed straight on to the list by rebuildRows.
ParkItemScreenWidget::ParkItemScreenWidget(QWidget *parent)
    : ParkListBodyWidget(
        Registry::instance().put<ParkItemController>(), false,
        [](const std::vector<SaleProductModel> &rows, ParkItemListTileWidget::Handler onTap) {
            return new ParkItemCardWidget(rows, std::move(onTap));
        },
        parent)
{
    setObjectName(QStringLiteral("parkItemScreenWidget"));
}
