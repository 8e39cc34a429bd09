/*
 * Builds the sold-product panels and paints their lines. The tab widget reads two observable lists
 * from the report controller, turns them into panels, and rebuilds these when a list changes or
 * the window crosses 800 wide; a mark of the last drawn shape lets a redraw with nothing new
 * return early. Group data is flattened into rows, and one view places and paints a whole run of
 * them. Height, painting and the reported rectangles all go through the same box and column
 * functions, so a change there reaches them together. Each rebuild makes one cache of fonts and
 * text widths, which its views share.
 */
#include "ui/screens/report_screens/sale_product_working_day_widget.h"

#include "core/app/registry.h"
#include "core/constants/app_colors.h"
#include "core/controllers/report_controllers/report_detail_controller.h"
#include "core/languages/language.h"
#include "ui/screens/report_screens/panel_information_widget.h"
#include "ui/screens/report_screens/report_list_support.h"
#include "ui/widgets/clear_layout.h"
#include "ui/widgets/empty_content_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHash>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Column shares out of 11. The header and total widgets use them as layout stretches and
// columnsOf() computes with them, so a share changed here changes in both.
constexpr int kNameStretch = 6;
constexpr int kQuantityStretch = 2;
constexpr int kAmountStretch = 3;

using report_detail_style::text;

// The side margins and the spacing of 8 are written again as plain numbers in columnsOf(); painted
// lines match these rows only while both agree.
QHBoxLayout *columns(QWidget *w, const QMargins &margins = QMargins(8, 3, 8, 3))
{
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(margins);
    row->setSpacing(8);
    return row;
}

// A column box: a tinted header row, or the white framed body.
class FramedBox : public QWidget
{
public:
    FramedBox(bool tinted, QWidget *parent) : QWidget(parent), m_tinted(tinted) { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(QPen(palette::grey300(), 1));
        p.setBrush(m_tinted ? palette::grey200() : QColor(Qt::white));
        // A pen is centred on the edge it follows, so the half-unit inset keeps the one-wide
        // outline inside the widget.
        p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    bool m_tinted;
};

QWidget *headerRow(bool withAmount, QWidget *parent)
{
    auto *box = new FramedBox(true, parent);
    box->setObjectName(QStringLiteral("saleProductHeader"));
    auto *row = columns(box, QMargins(8, 6, 8, 6));
    row->addWidget(text(translate(QStringLiteral("name")), 13, 700, box), kNameStretch);
    row->addWidget(text(translate(QStringLiteral("quantity")), 13, 700, box, Qt::AlignHCenter), kQuantityStretch);
    // Without an amount heading an empty label still takes the last column, so the other two
    // headings keep their shares of the width.
    auto *amount = text(withAmount ? translate(QStringLiteral("amount")) : QString(), 13, 700, box, Qt::AlignRight);
    row->addWidget(amount, kAmountStretch);
    return box;
}

QWidget *footerWidget(const std::vector<sale_product_summary::FooterLine> &lines, QWidget *parent)
{
    auto *footer = new QWidget(parent);
    footer->setObjectName(QStringLiteral("saleProductFooter"));
    auto *col = new QVBoxLayout(footer);
    col->setContentsMargins(0, 4, 0, 0);
    col->setSpacing(0);
    col->addWidget(report_detail_style::divider(footer));
    for (const auto &line : lines) {
        if (line.isDivider) {
            auto *rule = report_detail_style::divider(footer);
            rule->setObjectName(QStringLiteral("saleProductFooterDivider"));
            col->addWidget(rule);
            continue;
        }
        auto *w = new SaleProductTotalWidget(line.label, QString(), line.value, footer);
        w->setObjectName(QStringLiteral("saleProductFooterLine"));
        col->addWidget(w);
    }
    return footer;
}

QWidget *panelWidget(const sale_product_summary::Panel &panel, bool large,
    const std::shared_ptr<SaleProductLineFonts> &fonts, QWidget *parent)
{
    QList<QWidget *> children;
    children << headerRow(panel.hasAmountHeader, nullptr);
    auto *body = new FramedBox(false, nullptr);
    body->setObjectName(QStringLiteral("saleProductBody"));
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(1, 4, 1, 4);
    col->setSpacing(2);
    if (panel.isEmpty) {
        col->addWidget(new EmptyDataWidget(body));
    } else {
        for (const auto &group : panel.groups)
            col->addWidget(new SaleProductGroupCardWidget(group, fonts, body));
        if (!panel.revenueLines.empty()) {
            auto *lines = new SaleProductLinesView(SaleProductLinesView::revenueRows(panel.revenueLines), fonts, body);
            lines->setObjectName(QStringLiteral("revenueGroupLines"));
            col->addWidget(lines);
        }
        col->addWidget(footerWidget(panel.footer, body));
    }
    children << body;
    PanelInformationWidget::Params p
        = large ? PanelInformationWidget::Params() : PanelInformationWidget::Params::flat();
    p.title = translate(panel.titleKey);
    p.children = children;
    p.mainAxisAlignment = {};
    auto *w = new PanelInformationWidget(p, parent);
    // The untranslated key is stored for panelKeys(), as the shown title depends on the language.
    w->setProperty("titleKey", panel.titleKey);
    return w;
}

} // namespace

SaleProductTotalWidget::SaleProductTotalWidget(
    const QString &label, const QString &quantity, const QString &amount, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("saleProductTotal"));
    auto *row = columns(this);
    auto *name = text(label, 13, 700, this, Qt::AlignRight);
    name->setObjectName(QStringLiteral("totalLabel"));
    // Without a quantity the label's stretch is 6 + 2 = 8 against 3 for the amount. columnsOf()
    // makes the same choice for painted total lines.
    if (quantity.isEmpty()) {
        row->addWidget(name, kNameStretch + kQuantityStretch);
    } else {
        row->addWidget(name, kNameStretch);
        auto *qty = text(quantity, 13, 700, this, Qt::AlignHCenter);
        qty->setObjectName(QStringLiteral("totalQuantity"));
        row->addWidget(qty, kQuantityStretch);
    }
    auto *value = text(amount, 13, 700, this, Qt::AlignRight);
    value->setObjectName(QStringLiteral("totalAmount"));
    row->addWidget(value, kAmountStretch);
}

// --- the painted lines

namespace {

using Kind = SaleProductLinesView::Kind;

constexpr int kNarrowest = 200;

// How a line sits: set in by its category or its group's card, its padding, and the room its category
// block or the list leaves around it.
struct LineBox
{
    int indent = 0;
    int padTop = 3;
    int padBottom = 3;
    int before = 0; // the category block's top margin, or the list's spacing
    int after = 0; // the category block's bottom margin
    bool bold = false;
};

// The braces fill LineBox in field order: indent, top and bottom padding, space before, space
// after, bold. A category total with text 16 high therefore takes 3 + 16 + 3 + 2 = 24.
LineBox boxOf(const SaleProductLinesView::Row &row, bool first)
{
    switch (row.kind) {
    case Kind::CategoryTitle:
        return { 16, 2, 2, 2, 0, true };
    case Kind::Item:
        return { 16, 3, 3, 0, 0, false };
    case Kind::CategoryTotal:
        return { 16, 3, 3, 0, 2, true };
    case Kind::GroupTotal:
        return { 16, 3, 3, 0, 0, true };
    case Kind::Revenue:
        return { 0, 3, 3, first ? 0 : 2, 0, false };
    }
    return {};
}

// The text pointer refers into the row given to columnsOf(), so a Column must not be used after
// that row is gone.
struct Column
{
    QRect rect; // x and width; the line decides y and height
    const QString *text = nullptr;
    Qt::Alignment align;
};

// The columns of a line at a width, in the proportions of the item rows (name 6, quantity 2, amount 3).
int columnsOf(const SaleProductLinesView::Row &row, const LineBox &box, int width, Column out[3])
{
    // Returns how many entries of out are in use; the rest are left as they were. An item at width
    // 400 with indent 16 starts at 24 and has inner 368. Less two gaps of 8 that leaves 352, split
    // into 192, 64 and 96 at x 24, 224 and 296, which ends at 392, 8 short of the right edge.
    const int left = box.indent + 8;
    const int inner = std::max(0, width - box.indent - 16);
    if (row.kind == Kind::CategoryTitle) {
        out[0] = { QRect(left, 0, inner, 0), &row.name, Qt::AlignLeft };
        return 1;
    }
    const Qt::Alignment nameAlign = box.bold ? Qt::AlignRight : Qt::AlignLeft;
    // Titles have returned already, so bold means a total line here. Two columns need one gap: at
    // width 400 room is 360, the name gets 360 * 8 / 11 = 261 and the amount the other 99.
    if (box.bold && row.quantity.isEmpty()) {
        const int room = std::max(0, inner - 8);
        const int name = room * (kNameStretch + kQuantityStretch) / (kNameStretch + kQuantityStretch + kAmountStretch);
        out[0] = { QRect(left, 0, name, 0), &row.name, nameAlign };
        out[1] = { QRect(left + name + 8, 0, room - name, 0), &row.amount, Qt::AlignRight };
        return 2;
    }
    const int room = std::max(0, inner - 16);
    const int all = kNameStretch + kQuantityStretch + kAmountStretch;
    const int name = room * kNameStretch / all;
    const int quantity = room * kQuantityStretch / all;
    out[0] = { QRect(left, 0, name, 0), &row.name, nameAlign };
    out[1] = { QRect(left + name + 8, 0, quantity, 0), &row.quantity, Qt::AlignHCenter };
    // The amount takes what is left, not its own rounded share, so integer division does not move
    // the right edge.
    out[2] = { QRect(left + name + quantity + 16, 0, room - name - quantity, 0), &row.amount, Qt::AlignRight };
    return 3;
}

} // namespace

struct SaleProductLineFonts
{
    // Index 0 is regular and 1 is bold, so a bool picks the entry. The fonts must stay declared
    // before the metrics, which are built from them in declaration order.
    QFont font[2] { appFont(13, 400), appFont(13, 700) };
    QFontMetrics metrics[2] { QFontMetrics(font[0]), QFontMetrics(font[1]) };
    QHash<QString, int> widths[2];

    int advance(bool bold, const QString &text)
    {
        QHash<QString, int> &memo = widths[bold];
        auto it = memo.constFind(text);
        if (it == memo.constEnd())
            it = memo.insert(text, metrics[bold].horizontalAdvance(text));
        return *it;
    }
    // The height of a text wrapped between words in a column of this width, as a label gives it. Below
    // kNarrowest the line stays one line: the tab is never shown that narrow (the report hides its body in
    // a window under 340 wide), only laid out so while it is being put together, when wrapping every
    // line would cost more than all the rest.
    int height(bool bold, const QString &text, int width, Qt::Alignment align, int lineWidth)
    {
        const QFontMetrics &fm = metrics[bold];
        // Text that fits its column skips the wrapping measurement. lineWidth is the width of the
        // whole line, width that of one column.
        if (lineWidth < kNarrowest || advance(bold, text) <= width)
            return fm.height();
        // The rectangle is made far taller than a text should need, so its width alone decides the
        // wrapping. paintEvent() draws with the same wrap flag, so the height reserved here suits
        // what is drawn.
        return fm.boundingRect(QRect(0, 0, width, 1 << 20), int(align) | Qt::TextWordWrap, text).height();
    }
};

// A missing cache is replaced by one of the view's own, so the measuring and painting code can use
// m_fonts without a check.
SaleProductLinesView::SaleProductLinesView(
    std::vector<Row> rows, std::shared_ptr<SaleProductLineFonts> fonts, QWidget *parent)
    : QWidget(parent), m_rows(std::move(rows)),
      m_fonts(fonts ? std::move(fonts) : std::make_shared<SaleProductLineFonts>())
{
    setObjectName(QStringLiteral("saleProductLines"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Two categories with 3 and 1 items give 5 + 3 rows and the group total, 9 in all. A group without
// categories still gives its total row.
std::vector<SaleProductLinesView::Row> SaleProductLinesView::groupRows(const sale_product_summary::Group &group)
{
    std::vector<Row> out;
    for (const auto &category : group.categories) {
        out.push_back({ Kind::CategoryTitle, category.name, {}, {} });
        for (const auto &item : category.items)
            out.push_back({ Kind::Item, item.name, item.quantity, item.amount });
        out.push_back({ Kind::CategoryTotal, category.total.name, category.total.quantity, category.total.amount });
    }
    out.push_back({ Kind::GroupTotal, group.total.name, group.total.quantity, group.total.amount });
    return out;
}

std::vector<SaleProductLinesView::Row> SaleProductLinesView::revenueRows(
    const std::vector<sale_product_summary::Line> &lines)
{
    std::vector<Row> out;
    out.reserve(lines.size());
    for (const auto &line : lines)
        out.push_back({ Kind::Revenue, line.name, line.quantity, line.amount });
    return out;
}

// Finds the line tops for a width, working them out on a miss. Width alone can be the key because
// the rows are set in the constructor and not changed later. The returned reference holds its
// values until a later miss reuses the slot, which is the one filled earlier, even if it was read
// last.
const SaleProductLinesView::Placement &SaleProductLinesView::placed(int width) const
{
    for (const Placement &p : m_placed) {
        if (p.width == width)
            return p;
    }
    Placement &p = m_placed[m_nextSlot];
    m_nextSlot = 1 - m_nextSlot;
    p.width = width;
    // The leading 0 gives one entry more than there are rows: row i spans tops[i] to tops[i + 1],
    // and the last entry is the full height, 0 without rows.
    p.tops.assign(1, 0);
    p.tops.reserve(m_rows.size() + 1);
    SaleProductLineFonts &fonts = *m_fonts;
    Column columns[3];
    int y = 0;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const Row &row = m_rows[i];
        const LineBox box = boxOf(row, i == 0);
        const int n = columnsOf(row, box, width, columns);
        int text = 0;
        for (int c = 0; c < n; ++c)
            text = std::max(
                text, fonts.height(box.bold, *columns[c].text, columns[c].rect.width(), columns[c].align, width));
        // A category title and then an item, each with text 16 high, add 2 + 2 + 16 + 2 = 22 and 3
        // + 16 + 3 = 22, giving tops 0, 22, 44.
        y += box.before + box.padTop + text + box.padBottom + box.after;
        p.tops.push_back(y);
    }
    return p;
}

int SaleProductLinesView::heightForWidth(int width) const
{
    return placed(width).tops.back();
}

QSize SaleProductLinesView::sizeHint() const
{
    const int w = width() > 0 ? width() : 400;
    return QSize(w, heightForWidth(w));
}

QSize SaleProductLinesView::minimumSizeHint() const
{
    return QSize(0, 0);
}

// The rectangle includes the line's padding and outer gaps; an index outside the rows gives an
// empty one.
QRect SaleProductLinesView::rowRect(int index) const
{
    const Placement &p = placed(width());
    if (index < 0 || std::size_t(index) >= m_rows.size())
        return {};
    return QRect(0, p.tops[index], width(), p.tops[index + 1] - p.tops[index]);
}

std::vector<QRect> SaleProductLinesView::columnRects(int index) const
{
    const QRect slot = rowRect(index);
    if (slot.isEmpty())
        return {};
    const Row &row = m_rows[std::size_t(index)];
    const LineBox box = boxOf(row, index == 0);
    Column columns[3];
    const int n = columnsOf(row, box, width(), columns);
    const int top = slot.top() + box.before + box.padTop;
    const int height = slot.height() - box.before - box.padTop - box.padBottom - box.after;
    std::vector<QRect> out;
    for (int c = 0; c < n; ++c) {
        out.push_back(QRect(columns[c].rect.x(), top, columns[c].rect.width(), height));
        // A two-column total gets an empty rectangle in the quantity place, so its amount stays at
        // index 2. A category title returns a single entry.
        if (n == 2 && c == 0)
            out.push_back(QRect());
    }
    return out;
}

void SaleProductLinesView::paintEvent(QPaintEvent *event)
{
    const Placement &p = placed(width());
    const QRect exposed = event->rect();
    // The first line that reaches into the exposed area, and on until one starts below it.
    auto it = std::upper_bound(p.tops.begin() + 1, p.tops.end(), exposed.top());
    QPainter painter(this);
    painter.setPen(textColor());
    SaleProductLineFonts &fonts = *m_fonts;
    Column columns[3];
    // The search runs over the line bottoms, which are tops without its leading 0, so the row is
    // one less than the index found. With tops 0, 22, 44, 66 and 30 to 50 exposed, the first
    // bottom beyond 30 is 44 at index 2, so painting starts at row 1 and ends after row 2. If the
    // exposed area lies below the last line, the start equals the row count and the loop does not
    // run.
    for (auto i = std::size_t(it - p.tops.begin() - 1); i < m_rows.size() && p.tops[i] <= exposed.bottom(); ++i) {
        const Row &row = m_rows[i];
        const LineBox box = boxOf(row, i == 0);
        const int n = columnsOf(row, box, width(), columns);
        const int top = p.tops[i] + box.before + box.padTop;
        const int height = p.tops[i + 1] - top - box.padBottom - box.after;
        painter.setFont(fonts.font[box.bold]);
        for (int c = 0; c < n; ++c) {
            const QRect r(columns[c].rect.x(), top, columns[c].rect.width(), height);
            painter.drawText(r, int(columns[c].align | Qt::AlignVCenter) | Qt::TextWordWrap, *columns[c].text);
        }
    }
}

SaleProductGroupCardWidget::SaleProductGroupCardWidget(
    const sale_product_summary::Group &group, std::shared_ptr<SaleProductLineFonts> fonts, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("saleProductGroup"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 4, 0, 4);
    col->setSpacing(0);
    auto *name = text(group.name, 14, 700, this);
    name->setObjectName(QStringLiteral("groupTitle"));
    name->setContentsMargins(8, 2, 8, 2);
    col->addWidget(name);
    col->addWidget(new SaleProductLinesView(SaleProductLinesView::groupRows(group), std::move(fonts), this));
}

SaleProductWorkingDayWidget::SaleProductWorkingDayWidget(QWidget *parent)
    : QWidget(parent), m_controller(Registry::instance().put<ReportDetailController>())
{
    setObjectName(QStringLiteral("saleProductWorkingDayWidget"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(12);
    for (ObservableBase *o : { static_cast<ObservableBase *>(&m_controller->saleProductSummaryList),
             static_cast<ObservableBase *>(&m_controller->saleProductFOCList) })
        connect(o, &ObservableBase::changed, this, [this] {
            // New data can arrive while the shape stays the same, and redraw() would then return
            // early; -1 matches neither shape.
            m_drawnLarge = -1;
            m_redraw.request();
        });
    redraw();
}

QStringList SaleProductWorkingDayWidget::panelKeys() const
{
    QStringList out;
    for (const QWidget *w : findChildren<PanelInformationWidget *>(QString(), Qt::FindDirectChildrenOnly))
        out << w->property("titleKey").toString();
    return out;
}

void SaleProductWorkingDayWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_drawnLarge != int(report_list::windowWidth(this) >= 800))
        m_redraw.request();
}

void SaleProductWorkingDayWidget::redraw()
{
    if (!m_controller)
        return;
    const bool large = report_list::windowWidth(this) >= 800;
    if (m_drawnLarge == int(large))
        return;
    m_drawnLarge = int(large);
    clearLayout(m_layout);
    // The views share ownership, so this cache lives on after redraw() and goes with the last view
    // that holds it.
    const auto fonts = std::make_shared<SaleProductLineFonts>();
    for (const auto &panel :
        sale_product_summary::panels(m_controller->saleProductSummaryList(), m_controller->saleProductFOCList()))
        m_layout->addWidget(panelWidget(panel, large, fonts, this));
}
