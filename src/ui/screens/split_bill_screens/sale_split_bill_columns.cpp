/*
 * Draws the bills of a split sale side by side and works out where a dragged item would land.
 * setBills() replaces the old columns with one per visible bill and registers their heads and
 * cards with the drag tracker. The tracker later calls columnAt() and lineIndexAt() to turn a
 * screen position into a column and a line index. This relies on a column's number being its place
 * in m_columns, and a card's index being its line's place in the bill.
 */
#include "ui/screens/split_bill_screens/sale_split_bill_columns.h"

#include "core/languages/language.h"
#include "ui/screens/split_bill_screens/sale_split_bill_drag.h"
#include "ui/screens/split_bill_screens/sale_split_bill_line_widgets.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <limits>

namespace {

// Scrolls one way; the bar of the other direction is switched off. The content is resized with the
// viewport, which lets stretch items in the callers' layouts take up spare room.
QScrollArea *splitScrollArea(Qt::Orientation orientation, QWidget *parent)
{
    auto *area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    if (orientation == Qt::Horizontal)
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    else
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setScrollAreaSeeThrough(area);
    return area;
}

} // namespace

// --- empty state and card button

BuildEmptyTemplate::BuildEmptyTemplate(const QString &icon, double textSize, double iconSize, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("buildEmptyTemplate"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addSpacing(10);
    col->addWidget(new IconLabel(icon, iconSize, palette::grey400(), this), 0, Qt::AlignHCenter);
    TextWidget::Style st;
    st.size = textSize;
    st.color = palette::grey400();
    st.weight = 600;
    st.alignment = Qt::AlignCenter;
    st.wrap = true;
    m_text = new TextWidget(translate(QStringLiteral("empty_record")), st, this);
    col->addWidget(m_text);
}

QString BuildEmptyTemplate::text() const
{
    return m_text->text();
}

SaleSplitBillSaleListButton::SaleSplitBillSaleListButton(
    const QString &text, std::function<void()> onTap, QWidget *parent)
    : TapSurface(parent)
{
    setObjectName(QStringLiteral("splitBillSaleListButton"));
    Look look;
    look.fill = Qt::white;
    look.radius = 3;
    look.margin = QMargins(3, 3, 3, 3);
    BoxShadow shadow;
    shadow.color = QColor(0, 0, 0, 40);
    shadow.blur = 3;
    shadow.dy = 1;
    look.shadow = shadow;
    setLook(look);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(20, 16, 20, 16);
    TextWidget::Style st;
    st.size = 16;
    st.weight = 600;
    st.color = palette::black87();
    st.alignment = Qt::AlignCenter;
    m_text = new TextWidget(text, st, this);
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_text);
    setOnTap(std::move(onTap));
}

QString SaleSplitBillSaleListButton::text() const
{
    return m_text->text();
}

// --- a bill column

SaleSplitBillColumnWidget::SaleSplitBillColumnWidget(const GroupSaleModel &bill, int column, bool isCurrent,
    const SaleSplitBillStripHandlers &handlers, SaleSplitBillController::SaveMark saveMark, QWidget *parent)
    : QWidget(parent), m_billId(bill.generateId), m_column(column)
{
    setObjectName(QStringLiteral("splitBillColumn"));
    setFixedWidth(columnWidth);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(1, 1, 1, 1);
    col->setSpacing(0);
    // The id and the two callbacks are copied into the lambdas, so a later tap does not depend on
    // the references passed to this constructor.
    const QString id = bill.generateId;
    const auto onDelete = handlers.onDelete;
    const auto onDownload = handlers.onDownload;
    m_head = new SaleSplitBillInvoiceHeaderWidget(
        bill.sale, bill.no, isCurrent,
        [onDelete, id] {
            if (onDelete)
                onDelete(id);
        },
        [onDownload, id] {
            if (onDownload)
                onDownload(id);
        },
        bill.isCanDownloadItem == true, saveMark, this);
    col->addWidget(m_head);

    m_lines = splitScrollArea(Qt::Vertical, this);
    auto *content = new QWidget;
    auto *list = new QVBoxLayout(content);
    list->setContentsMargins(4, 0, 4, 6);
    list->setSpacing(0);
    const std::vector<SaleProductModel> &lines = bill.sale.get_sale_products();
    // No line is skipped here: a filter would have to keep the original i, since taps and drops
    // report it as the item index.
    for (int i = 0; i < int(lines.size()); ++i) {
        auto *card = new SaleSplitBillLineCard(lines[i], column, i, content);
        m_cards.append(card);
        list->addWidget(card);
    }
    if (lines.empty()) {
        m_empty = new BuildEmptyTemplate(QStringLiteral("shopping_cart"), 16, 24, content);
        list->addWidget(m_empty);
    }
    list->addStretch(1);
    m_lines->setWidget(content);
    // Takes the height left between head and foot, so the totals stay in view while the lines
    // scroll.
    col->addWidget(m_lines, 1);

    m_foot = new SaleSplitBillInvoiceFooterWidget(bill.sale, this);
    col->addWidget(m_foot);
}

void SaleSplitBillColumnWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side puts the 1 wide pen on whole pixels: a 320 wide column is
    // outlined from 0.5 to 319.5, which covers pixels 0 and 319.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    // Rounded top corners only: the bottom corners are squared off by a plain rectangle.
    path.addRoundedRect(r, 5, 5);
    path.addRect(QRectF(r.left(), r.bottom() - 5, r.width(), 5));
    // The two shapes overlap at the bottom. The default odd-even rule would leave a hole there;
    // the winding rule joins them, and simplified() then yields one outline with no border line
    // across the inside.
    path.setFillRule(Qt::WindingFill);
    p.fillPath(path.simplified(), palette::grey100());
    p.setPen(QPen(palette::grey400(), 1));
    p.drawPath(path.simplified());
}

// --- the strip

SaleSplitBillColumnStrip::SaleSplitBillColumnStrip(SaleSplitBillStripHandlers handlers, QWidget *parent)
    : QWidget(parent), m_handlers(std::move(handlers))
{
    setObjectName(QStringLiteral("splitBillStrip"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    m_scroll = splitScrollArea(Qt::Horizontal, this);
    col->addWidget(m_scroll);
    m_drag = new SaleSplitBillDragTracker(this);
}

SaleSplitBillColumnWidget *SaleSplitBillColumnStrip::column(const QString &billId) const
{
    for (SaleSplitBillColumnWidget *c : m_columns) {
        if (c->billId() == billId)
            return c;
    }
    return nullptr;
}

void SaleSplitBillColumnStrip::setBills(const std::vector<GroupSaleModel> &bills,
    const std::function<bool(const GroupSaleModel &)> &isCurrent, bool isLoading,
    const std::function<SaleSplitBillController::SaveMark(const GroupSaleModel &)> &saveMark)
{
    // Where each column was scrolled, so a redraw does not jump.
    const int across = m_scroll->horizontalScrollBar()->value();
    // Keyed by bill id, since a bill may get another column number in the rebuild.
    QHash<QString, int> down;
    for (SaleSplitBillColumnWidget *c : m_columns)
        down.insert(c->billId(), c->lineArea()->verticalScrollBar()->value());
    // The tracker lets go of its press before the widgets it watches are deleted further down, and
    // the lists are emptied so that no pointer to them stays behind.
    m_drag->reset();
    m_columns.clear();
    m_showData = nullptr;
    m_empty = nullptr;

    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(10, 10, 10, 0);
    row->setSpacing(10);
    if (!isLoading) {
        int shown = 0;
        bool anyHidden = false;
        for (const GroupSaleModel &bill : bills) {
            // Hidden bills take no column number: with A shown, B hidden and C shown, A is column
            // 0 and C is column 1. Anything other than true counts as hidden.
            if (bill.isVisibled != true) {
                anyHidden = true;
                continue;
            }
            const auto mark = saveMark ? saveMark(bill) : SaleSplitBillController::SaveMark::None;
            auto *c
                = new SaleSplitBillColumnWidget(bill, shown, isCurrent && isCurrent(bill), m_handlers, mark, content);
            // The head is built without its column number, so the tracker is told it here; the
            // cards carry their own.
            m_drag->watchHead(c->head(), shown);
            for (SaleSplitBillLineCard *card : c->cards())
                m_drag->watchLine(card);
            m_columns.append(c);
            row->addWidget(c);
            ++shown;
        }
        if (shown == 0 && anyHidden) {
            m_showData = new SaleSplitBillSaleListButton(
                translate(QStringLiteral("show_data")), m_handlers.onShowData, content);
            m_showData->setObjectName(QStringLiteral("splitBillShowData"));
            row->addWidget(m_showData, 0, Qt::AlignTop);
        } else if (shown == 0) {
            m_empty = new BuildEmptyTemplate(QStringLiteral("receipt"), 24, 36, content);
            row->addWidget(m_empty, 1, Qt::AlignCenter);
        }
    }
    row->addStretch(1);
    // takeWidget() gives up ownership, so the old content is deleted here, and its columns and
    // cards go with it as children. On the first call there is nothing to take, and deleting null
    // does nothing.
    delete m_scroll->takeWidget();
    m_scroll->setWidget(content);
    m_content = content;

    QPointer<SaleSplitBillColumnStrip> self(this);
    // A scroll bar clamps to its current range, and the new content has yet to be laid out, so the
    // old positions are put back one turn of the event loop later. A bill that had no column
    // before starts at the top.
    QTimer::singleShot(0, this, [self, across, down] {
        if (!self)
            return;
        self->m_scroll->horizontalScrollBar()->setValue(across);
        for (SaleSplitBillColumnWidget *c : self->m_columns)
            c->lineArea()->verticalScrollBar()->setValue(down.value(c->billId(), 0));
    });
}

int SaleSplitBillColumnStrip::columnAt(const QPoint &globalPos) const
{
    int best = -1;
    int bestDistance = std::numeric_limits<int>::max();
    // Height is ignored, so a drop above or below the columns still finds one. With neighbours
    // covering x 100 to 419 and 430 to 749, x = 424 is 5 from the first and 6 from the second, so
    // the first wins. On a tie the earlier column stays, because the comparison is strict.
    for (SaleSplitBillColumnWidget *c : m_columns) {
        const QRect r(c->mapToGlobal(QPoint(0, 0)), c->size());
        const int distance = globalPos.x() < r.left() ? r.left() - globalPos.x()
            : globalPos.x() > r.right()               ? globalPos.x() - r.right()
                                                      : 0;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = c->column();
        }
    }
    return best;
}

int SaleSplitBillColumnStrip::lineIndexAt(int column, const QPoint &globalPos, const QWidget *dragged) const
{
    if (column < 0 || column >= m_columns.size())
        return -1;
    // Middles are compared in screen coordinates, so scrolling is already included. The result is
    // a position in the list without the dragged card: with middles at 50, 150 and 250, the first
    // card dropped at 200 gets 1. An empty column gives 0.
    int above = 0;
    for (SaleSplitBillLineCard *card : m_columns[column]->cards()) {
        if (card == dragged)
            continue;
        const int middle = card->mapToGlobal(QPoint(0, card->height() / 2)).y();
        if (middle < globalPos.y())
            ++above;
    }
    return above;
}
