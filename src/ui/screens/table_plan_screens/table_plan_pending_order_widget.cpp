/*
 * Shows the pending bills as a list or as a grid of cards, with a footer giving their count and
 * total. TablePlanPendingOrderWidget picks the form once, at construction, and passes the press
 * callback down; each row or card calls it with its own copy of the bill. The list sorts by bill
 * number, the grid runs through the bills from last to first. The grid has no layout: place() both
 * measures and positions the cards, and the size hints and the resize and show events all go
 * through it so that they agree.
 */
#include "ui/screens/table_plan_screens/table_plan_pending_order_widget.h"

#include "core/app/app.h"
#include "core/app/payment_basis.h"
#include "core/constants/app_colors.h"
#include "core/languages/language.h"
#include "ui/screens/receipt_screens/sale_receipt_report_card_widget.h"
#include "ui/screens/table_plan_screens/delievery_screen_widget.h"
#include "ui/widgets/label_status_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/ui_page_center_widget.h"
#include "ui/widgets/widget_style.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Used between columns, between cards, above the first card and as the side margin taken off the
// usable width.
constexpr int kGap = 20;

// The one place where this view sets text size, weight and alignment. Callers that give only a
// size get normal weight, left aligned.
TextWidget *makeText(const QString &t, double size, QWidget *parent, int weight = 400,
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    TextWidget::Style st;
    st.size = size;
    st.weight = weight;
    st.color = textColor();
    st.alignment = align;
    return new TextWidget(t, st, parent);
}

// A box painted in one colour with some of its corners rounded.
class RoundedBand : public QWidget
{
public:
    // The flag picks the rounded pair of corners: true for the top pair, false for the bottom
    // pair. The other two stay square, so head and foot together follow the outline of a card.
    RoundedBand(const QColor &fill, bool top, QWidget *parent) : QWidget(parent), m_fill(fill), m_top(top) { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = rect();
        QPainterPath path;
        const double k = 5;
        if (m_top) {
            // The outline runs from the bottom left up and around to the bottom right. Each
            // rounded corner is a curve whose control point is the true corner: at the origin it
            // goes from (0, 5) to (5, 0), bending towards (0, 0).
            path.moveTo(r.left(), r.bottom());
            path.lineTo(r.left(), r.top() + k);
            path.quadTo(r.topLeft(), QPointF(r.left() + k, r.top()));
            path.lineTo(r.right() - k, r.top());
            path.quadTo(r.topRight(), QPointF(r.right(), r.top() + k));
            path.lineTo(r.bottomRight());
        } else {
            path.moveTo(r.topLeft());
            path.lineTo(r.left(), r.bottom() - k);
            path.quadTo(r.bottomLeft(), QPointF(r.left() + k, r.bottom()));
            path.lineTo(r.right() - k, r.bottom());
            path.quadTo(r.bottomRight(), QPointF(r.right(), r.bottom() - k));
            path.lineTo(r.topRight());
        }
        path.closeSubpath();
        p.fillPath(path, m_fill);
    }

private:
    QColor m_fill;
    bool m_top;
};

// The lines are parsed from the bill's stored data, which can fail. Catching it here keeps one bad
// bill from stopping the construction of the whole grid.
std::vector<SaleProductDataModel> lineSummary(const SaleModel &sale)
{
    try {
        return sale.sale_product_data_list();
    } catch (const JsonError &) {
        return {}; // an unreadable summary shows the card without lines
    }
}

} // namespace

// --- order line

PendingOrderItemCard::PendingOrderItemCard(const SaleProductDataModel &item, QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 2, 10, 2);
    // A missing quantity is shown as 0 and a missing name as empty text, so the line appears in
    // any case. The text is also kept in the member.
    m_text
        = App::numberFormat(item.quantity.value_or(0)) + QStringLiteral(" x ") + item.product_name.value_or(QString());
    auto *name = makeText(m_text, 14, this);
    // A long name wraps beside the amount instead of pushing it out. The height of a line
    // therefore depends on the card's width, which place() allows for.
    name->setWordWrap(true);
    row->addWidget(name, 1);
    row->addWidget(
        makeText(App::mainCurrencyFormat(item.total_amount), 14, this, 400, Qt::AlignRight | Qt::AlignVCenter));
}

// --- order card

PendingOrderItemCardWidget::PendingOrderItemCardWidget(
    const SaleModel &sale, std::function<void()> onTap, QWidget *parent)
    : TapSurface(parent), m_number(QStringLiteral("#") + sale.sale_number.value_or(QString()))
{
    setObjectName(QStringLiteral("pendingOrderItemCard"));
    Look look;
    look.fill = Qt::white;
    look.borderColor = QColor(0xe0, 0xe0, 0xe0);
    look.borderWidth = 1;
    look.radius = 10;
    look.shadow = BoxShadow { QColor(0, 0, 0, 40), 6, 0, 0, 2 };
    look.margin = QMargins(2, 2, 2, 4);
    setLook(look);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(3, 3, 3, 5);
    col->setSpacing(4);

    // Head and foot are bands of their own because each has its own colour and rounds a different
    // pair of corners.
    m_head = new RoundedBand(QColor(0xe0, 0xe0, 0xe0), true, this);
    auto *head = new QHBoxLayout(m_head);
    head->setContentsMargins(10, 6, 10, 6);
    auto *hl = new QVBoxLayout;
    hl->setSpacing(0);
    auto *number = makeText(m_number, 15, m_head, 900);
    number->setObjectName(QStringLiteral("pendingCardNumber"));
    hl->addWidget(number);
    // The table line is left out entirely for a bill without a table name, so no empty row
    // remains.
    if (sale.table_name)
        hl->addWidget(
            makeText(translate(QStringLiteral("table")) + QStringLiteral(" #") + *sale.table_name, 12, m_head));
    head->addLayout(hl, 1);
    head->addWidget(new LabelSaleTypeWidget(sale.sale_type.value_or(QString()), m_head), 0, Qt::AlignTop);
    col->addWidget(m_head);

    // One row for each product line, between head and foot. With an unreadable summary the loop
    // has nothing to do and the two bands meet.
    for (const SaleProductDataModel &item : lineSummary(sale))
        col->addWidget(new PendingOrderItemCard(item, this));

    m_foot = new RoundedBand(palette::withOpacity(palette::red100(), 0.6), false, this);
    auto *foot = new QGridLayout(m_foot);
    foot->setContentsMargins(10, 6, 10, 6);
    foot->setVerticalSpacing(2);
    foot->addWidget(makeText(translate(QStringLiteral("total_quantity")), 13, m_foot), 0, 0);
    foot->addWidget(
        makeText(App::numberFormat(sale.total_quantity), 13, m_foot, 400, Qt::AlignRight | Qt::AlignVCenter), 0, 1);
    foot->addWidget(makeText(translate(QStringLiteral("grand_total")), 13, m_foot, 700), 1, 0);
    foot->addWidget(
        makeText(App::mainCurrencyFormat(sale.total_amount), 13, m_foot, 700, Qt::AlignRight | Qt::AlignVCenter), 1, 1);
    col->addWidget(m_foot);

    // The children let mouse events fall through, so a press anywhere on the card reaches the card
    // itself. This must come after the last child is made: findChildren() sees only what exists
    // now, and a label added later would swallow presses.
    for (QWidget *w : findChildren<QWidget *>())
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    setOnTap(std::move(onTap));
}

QList<PendingOrderItemCard *> PendingOrderItemCardWidget::lines() const
{
    // Searched by type through the whole subtree, so no separate list of lines has to be kept.
    return findChildren<PendingOrderItemCard *>();
}

void PendingOrderItemCardWidget::paintBox(QPainter &p, const QRectF &box)
{
    TapSurface::paintBox(p, box);
}

// --- list

PendingOrderItemListWidget::PendingOrderItemListWidget(
    const std::vector<SaleModel> &sales, SaleCallback onPressed, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pendingOrderItemList"));
    // Pointers are sorted instead of whole bills. They point into the caller's vector and are used
    // only within this constructor.
    std::vector<const SaleModel *> sorted;
    for (const SaleModel &s : sales)
        sorted.push_back(&s);
    // By the number as text; bills without one come first.
    std::stable_sort(sorted.begin(), sorted.end(), [](const SaleModel *a, const SaleModel *b) {
        // Compared as text, "10" comes before "9"; numbers of equal length sort as expected. Bills
        // with equal numbers keep the order they came in.
        return a->sale_number.value_or(QString()) < b->sale_number.value_or(QString());
    });
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 4, 0, 4);
    col->setSpacing(0);
    for (const SaleModel *s : sorted) {
        // The row's callback outlives this constructor, so it needs its own copy of the bill
        // rather than the pointer.
        const SaleModel sale = *s;
        m_order << sale.sale_number.value_or(QString());
        col->addWidget(new SaleReceiptReportCardWidget(
            sale,
            [onPressed, sale] {
                if (onPressed)
                    onPressed(sale);
            },
            this));
    }
}

// --- grid

PendingOrderItemGridWidget::PendingOrderItemGridWidget(
    const std::vector<SaleModel> &sales, SaleCallback onPressed, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pendingOrderItemGrid"));
    // Walks backwards, so the last bill given is the first card placed. The order of m_cards is
    // also the order place() fills the columns in.
    for (auto it = sales.rbegin(); it != sales.rend(); ++it) {
        const SaleModel sale = *it;
        m_cards.append(new PendingOrderItemCardWidget(
            sale,
            [onPressed, sale] {
                if (onPressed)
                    onPressed(sale);
            },
            this));
    }
    QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag a parent layout would not ask heightForWidth(), and the grid's height
    // would not follow its width.
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
}

int PendingOrderItemGridWidget::columnsFor(int windowWidth)
{
    // One column for each full 220 pixels after 40 are taken off: 1280 gives 1240 / 220 = 5. A
    // window of 250 would give 0, so the result is kept at 1 or more.
    return std::max(1, (windowWidth - 40) / 220);
}

QStringList PendingOrderItemGridWidget::order() const
{
    QStringList out;
    for (auto *c : m_cards)
        out << c->numberText();
    return out;
}

// Puts each card into the column that is shortest so far and returns the full height. With move
// false it only measures, so size queries do not disturb the cards; both uses share the arithmetic
// and cannot drift apart. The column count is stored either way.
int PendingOrderItemGridWidget::place(int width, bool move) const
{
    const QWidget *win = window();
    // The column count follows the window, not the grid's own width. While the grid is not yet
    // inside a window it is its own window, and the given width is used instead.
    const int windowWidth = win && win != this ? win->width() : width;
    m_columns = columnsFor(windowWidth);
    const int usable = std::max(1, width - 2 * kGap);
    // The columns share the width; a card is at most 250 wide.
    const int columnWidth = std::min(250, std::max(120, (usable - (m_columns - 1) * kGap) / m_columns));
    const int used = m_columns * columnWidth + (m_columns - 1) * kGap;
    // Columns held at 250 leave space over, which is split evenly to centre the block. In the
    // example above the block is 960 wide and starts at 20.
    const int left = std::max(0, (width - used) / 2);
    std::vector<int> heights(std::size_t(m_columns), kGap);
    for (PendingOrderItemCardWidget *card : m_cards) {
        // On a tie the first column wins, so the first row fills from the left. With every column
        // at 20, a card 100 high takes column 0 to 140, and the next card goes into column 1.
        const auto shortest = std::min_element(heights.begin(), heights.end());
        const int c = int(shortest - heights.begin());
        // A card that gives no height for this width falls back to its size hint, so it still
        // takes up room.
        const int h
            = card->heightForWidth(columnWidth) > 0 ? card->heightForWidth(columnWidth) : card->sizeHint().height();
        if (move)
            card->setGeometry(left + c * (columnWidth + kGap), *shortest, columnWidth, h);
        *shortest += h + kGap;
    }
    // The tallest column decides. Its value includes the gap below the last card, and without
    // cards the result is the top gap of 20 alone.
    return *std::max_element(heights.begin(), heights.end());
}

int PendingOrderItemGridWidget::heightForWidth(int width) const
{
    return place(width, false);
}

QSize PendingOrderItemGridWidget::sizeHint() const
{
    // Measured at 800 or more, so the hint is sensible even before the grid has been given a real
    // width.
    return QSize(800, place(std::max(width(), 800), false));
}

void PendingOrderItemGridWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int h = place(width(), true);
    // The height the cards need becomes the minimum, so the parent cannot squeeze the grid and cut
    // them off. Comparing first avoids asking for another layout pass when nothing changed.
    if (minimumHeight() != h)
        setMinimumHeight(h);
}

void PendingOrderItemGridWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // By now the grid sits in its real window, whose width may give another column count than an
    // earlier measurement, so the cards are placed again.
    setMinimumHeight(place(width(), true));
}

// --- view

TablePlanPendingOrderWidget::TablePlanPendingOrderWidget(
    const std::vector<SaleModel> &sales, SaleCallback onPressed, bool isGrid, QWidget *parent)
    : QWidget(parent), m_grid(isGrid)
{
    setObjectName(QStringLiteral("tablePlanPendingOrder"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);

    // Both footer texts come from the full list given, so they hold for the list and the grid
    // alike, and for no bills at all.
    m_count = App::numberFormat(double(sales.size()));
    m_total = App::mainCurrencyFormat(payment_basis::listedTotal(sales));

    UIPageCenterWidget::Params p;
    // Only the list is given a page width; the grid leaves the default so that it can spread over
    // more columns.
    if (!isGrid)
        p.width = 800;
    p.isEmpty = sales.empty();
    // Without bills neither view is created, and the page gets the empty flag in place of a child.
    if (!p.isEmpty) {
        if (isGrid) {
            m_gridWidget = new PendingOrderItemGridWidget(sales, onPressed);
            p.child = m_gridWidget;
        } else {
            m_listWidget = new PendingOrderItemListWidget(sales, onPressed);
            p.child = m_listWidget;
        }
    }
    auto *footer = new QWidget;
    footer->setObjectName(QStringLiteral("pendingOrderFooter"));
    auto *grid = new QGridLayout(footer);
    grid->setContentsMargins(15, 6, 15, 6);
    grid->setVerticalSpacing(0);
    // The terminal's own face: it carries Latin and Khmer alike.
    auto roboto = [](TextWidget *t) { return t; };
    grid->addWidget(roboto(makeText(translate(QStringLiteral("total_bill")) + QStringLiteral(" :"), 12, footer)), 0, 0);
    grid->addWidget(
        roboto(makeText(translate(QStringLiteral("total_amount")) + QStringLiteral(" :"), 16, footer, 700)), 1, 0);
    auto *count = roboto(makeText(m_count, 12, footer, 400, Qt::AlignRight | Qt::AlignVCenter));
    count->setObjectName(QStringLiteral("pendingOrderCount"));
    auto *sum = roboto(makeText(m_total, 16, footer, 700, Qt::AlignRight | Qt::AlignVCenter));
    sum->setObjectName(QStringLiteral("pendingOrderTotal"));
    grid->addWidget(count, 0, 1);
    grid->addWidget(sum, 1, 1);
    // The footer is added in every case, so count and total stay in view when there are no bills.
    // Its item is given the same 800 as the list's page.
    p.footerItems = { new PageWidthItem(footer, 800) };
    col->addWidget(new UIPageCenterWidget(p, this));
}
