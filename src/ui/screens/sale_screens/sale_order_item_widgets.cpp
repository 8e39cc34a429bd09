/*
 * Draws the lines of a bill, as rows with or without prices, and arranges the priced rows in a
 * scrolling list under group headers. The list's constructor shows a placeholder when no line is
 * visible; otherwise it groups the lines by kitchen group or by order time, as a setting says.
 * Both ways fill the same two lists, one of headers and one of row groups, which stand in display
 * order. Scrolling reads the headers to keep a pinned copy of the current one at the top. A long
 * press on a kitchen row starts a drag, and its release turns the pointer's height into group and
 * row positions for the order item controller.
 */
#include "ui/screens/sale_screens/sale_order_item_widgets.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/constants/app_colors.h"
#include "core/controllers/receipt_controllers/sale_receipt_invoice.h"
#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/controllers/sale_controllers/sale_order_item_controller.h"
#include "core/extensions/hex_color.h"
#include "core/languages/khmer_word_breaks.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/label_status_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

namespace {

// The fallback is used both when the status is unknown and when it has no colour of its own. A
// line without a status id is looked up as 0.
QColor statusColorOf(const SaleProductModel &line, const QString &fallback)
{
    const auto status = App::getSaleProductStatus(line.status_id.value_or(0));
    if (!status || !status->color)
        return HexColor::fromHex(fallback);
    return HexColor::fromHex(*status->color);
}

// The portion is shown only when it says something: "Large" follows the name after a blank, while
// "Normal" is left out.
QString lineName(const SaleProductModel &line)
{
    QString name = khmerWordBreaks(App::getMenuLang(line.product_name_en, line.product_name_kh));
    const QString portion = line.portion_name.value_or(QString());
    if (portion != QStringLiteral("Normal"))
        name += QStringLiteral(" ") + portion;
    return name;
}

// All text here wraps, so a long name makes its row higher. It also lets mouse events through,
// which the row needs for its tap and the list needs for its long press.
TextWidget *text(const QString &value, double size, const QColor &color, QWidget *parent, int weight = 400,
    bool italic = false, bool struck = false, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    TextWidget::Style st;
    st.size = size;
    st.color = color;
    st.weight = weight;
    st.italic = italic;
    st.lineThrough = struck;
    st.alignment = align;
    st.wrap = true;
    auto *t = new TextWidget(value, st, parent);
    t->setAttribute(Qt::WA_TransparentForMouseEvents);
    return t;
}

// The park and note rows and the seat label shared by both line forms.
void addMarks(const SaleProductModel &line, QVBoxLayout *col, QWidget *parent, QList<TextWidget *> &texts)
{
    if (!line.seat_number.value_or(QString()).isEmpty()) {
        LabelStatusWidget::Params lp;
        lp.text = translate(QStringLiteral("seat")) + QStringLiteral("# ") + *line.seat_number;
        lp.size = 10;
        lp.fill = palette::withOpacity(primaryColor(), 0.6);
        lp.radius = 4;
        lp.padding = QMargins(4, 1, 4, 1);
        // The seat label goes into the layout but not into texts, so a caller that wants its words
        // has to find it by its object name.
        auto *seat = new LabelStatusWidget(lp, parent);
        seat->setObjectName(QStringLiteral("seatLabel"));
        seat->setAttribute(Qt::WA_TransparentForMouseEvents);
        col->addWidget(seat, 0, Qt::AlignLeft);
    }
    for (const QString &park : sale_receipt_invoice::parkLines(line)) {
        texts.append(text(park, 11, primaryColor(), parent, 400, true));
        col->addWidget(texts.last());
    }
}

} // namespace

// --- one line

SaleOrderItemButtonWidget::SaleOrderItemButtonWidget(const SaleProductModel &line, SaleLineHandler onPressed,
    SaleLineHandler onOptions, bool isSelected, bool showOptions, QWidget *parent)
    : TapSurface(parent), m_selected(isSelected), m_struck(line.is_deleted == true)
{
    setObjectName(QStringLiteral("saleOrderItem"));
    // The two colours differ only in their fallback. The first draws the rule under the row and a
    // struck name, the second a struck quantity and amount.
    m_statusColor = statusColorOf(line, QStringLiteral("#000000"));
    const QColor amountColor = statusColorOf(line, QStringLiteral("#111111"));
    const QColor ink = palette::black87();
    auto *row = new QHBoxLayout(this);
    // The right margin is dropped when the options button stands there, since that button brings
    // its own width.
    row->setContentsMargins(8, 5, showOptions ? 0 : 8, 6);
    row->setSpacing(6);

    auto *left = new QVBoxLayout;
    left->setSpacing(1);
    m_name = text(lineName(line), 14, m_struck ? m_statusColor : ink, this, 500, false, m_struck);
    m_name->setObjectName(QStringLiteral("lineName"));
    m_left.append(m_name);
    left->addWidget(m_name);
    // A line without modifiers gives an empty list and no rows. The loop walks a temporary copy,
    // so no reference to m may be kept after it.
    for (const SaleProductModifierModel &m :
        line.sale_product_modifiers.value_or(std::vector<SaleProductModifierModel> {})) {
        m_left.append(text(QStringLiteral(" - ") + m.modifier_name.value_or(QString()), 12, ink, this));
        left->addWidget(m_left.last());
    }
    addMarks(line, left, this, m_left);
    const double lineDiscount = line.get_sale_product_discount_amount();
    if (lineDiscount > 0) {
        // A missing discount type counts as "Percent". That form shows the rate in brackets, an
        // equals sign and the amount; any other type shows a colon and the amount.
        const bool percent
            = line.sale_product_discount_type.value_or(QStringLiteral("Percent")) == QStringLiteral("Percent");
        const QString how = percent
            ? QStringLiteral("(") + App::percentFormat(line.sale_product_discount_value) + QStringLiteral(") = ")
            : QStringLiteral(" : ");
        m_left.append(text(translate(QStringLiteral("disc")) + QStringLiteral(" ") + how + QStringLiteral(" ")
                + App::mainCurrencyFormat(lineDiscount),
            11, dangerColor(), this));
        m_left.last()->setObjectName(QStringLiteral("lineDiscount"));
        left->addWidget(m_left.last());
    }
    if (!line.note.value_or(QString()).isEmpty()) {
        m_left.append(text(translate(QStringLiteral("note")) + QStringLiteral(" : ") + *line.note, 11, primaryColor(),
            this, 400, true));
        left->addWidget(m_left.last());
    }
    row->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    right->setSpacing(1);
    const Qt::Alignment r = Qt::AlignRight | Qt::AlignVCenter;
    // The unit price includes the modifiers: a price of 3.00 with modifiers of 0.50 is shown as
    // the quantity times 3.50.
    const double unit = line.price + line.get_total_modifier_amount();
    m_right.append(text(App::getSaleProductQauntityFormat(line) + QStringLiteral(" x ") + App::mainCurrencyFormat(unit),
        13, m_struck ? amountColor : ink, this, 400, false, m_struck, r));
    m_right.last()->setObjectName(QStringLiteral("lineQuantity"));
    right->addWidget(m_right.last());
    if (line.is_redeem_park == true) {
        m_right.append(text(
            translate(QStringLiteral("redeem")).toUpper(), 12, QColor(0x34, 0x41, 0xaf), this, 600, false, false, r));
        right->addWidget(m_right.last());
    }
    if (line.is_free == true) {
        m_right.append(text(translate(QStringLiteral("free")), 12, successColor(), this, 600, false, false, r));
        right->addWidget(m_right.last());
    }
    // The written-back amounts: the bill-level share is not taken off the shown amount.
    line.get_total_discount_amount();
    const double net = line.get_net_sale();
    // Free and redeemed lines show their tag in place of an amount, and m_amount is not set for
    // them.
    if (line.is_free != true && line.is_redeem_park != true) {
        // A net of 9.00 with a bill share of 1.00 is shown as 10.00. The discount call above comes
        // first because it brings sale_discount_amount up to date.
        m_amount = text(QStringLiteral(" ") + App::mainCurrencyFormat(net + line.sale_discount_amount), 14,
            m_struck ? amountColor : ink, this, 700, false, m_struck, r);
        m_amount->setObjectName(QStringLiteral("lineAmount"));
        m_right.append(m_amount);
        right->addWidget(m_amount);
    }
    // The stretch keeps the right column at the top when the left one is higher.
    right->addStretch(1);
    row->addLayout(right, 0);

    if (showOptions) {
        m_options = new TapSurface(this);
        m_options->setObjectName(QStringLiteral("lineOptions"));
        m_options->setFixedSize(32, 40);
        auto *l = new QHBoxLayout(m_options);
        l->setContentsMargins(0, 0, 0, 0);
        auto *dots = new IconLabel(QStringLiteral("more_vert"), 22, ink, m_options);
        dots->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->addWidget(dots, 0, Qt::AlignCenter);
        // Only the address of the line is kept, here and in the row's own tap. The lines must
        // therefore outlive this button and must not move in memory while it can be tapped.
        const SaleProductModel *at = &line;
        // The line is pressed first and its options open after, so the options find it already
        // selected. Either handler may be empty and is then passed over.
        m_options->setOnTap([onPressed, onOptions, at] {
            if (onPressed)
                onPressed(at);
            if (onOptions)
                onOptions(at);
        });
        row->addWidget(m_options, 0, Qt::AlignVCenter);
    }
    if (onPressed) {
        const SaleProductModel *at = &line;
        setOnTap([onPressed, at] { onPressed(at); });
    }
    // The height the texts ask for is also the least the row accepts, so a long list scrolls and
    // does not squeeze its rows.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
}

// The seat comes last here, although it is drawn above the park rows, because it is looked up
// apart from m_left.
QStringList SaleOrderItemButtonWidget::leftTexts() const
{
    QStringList out;
    for (TextWidget *t : m_left)
        out.append(t->text());
    if (auto *seat = findChild<LabelStatusWidget *>(QStringLiteral("seatLabel")))
        out.append(seat->text().trimmed());
    return out;
}

QStringList SaleOrderItemButtonWidget::rightTexts() const
{
    QStringList out;
    for (TextWidget *t : m_right)
        out.append(t->text());
    return out;
}

QString SaleOrderItemButtonWidget::nameText() const
{
    return m_name->text();
}

// Empty for a free or redeemed line, which has no amount label.
QString SaleOrderItemButtonWidget::amountText() const
{
    return m_amount ? m_amount->text().mid(1) : QString(); // without the blank before it
}

void SaleOrderItemButtonWidget::paintBox(QPainter &p, const QRectF &box)
{
    // The selection tint goes on first so that the status rule stays clear above it. In a box that
    // ends at 60 the rule runs from 58.5 to 60.
    if (m_selected)
        p.fillRect(box, palette::withOpacity(dangerColor(), 0.25));
    p.fillRect(QRectF(box.left(), box.bottom() - 1.5, box.width(), 1.5), m_statusColor);
}

// --- a line without prices

SaleOrderItemButtonNoPriceWidget::SaleOrderItemButtonNoPriceWidget(const SaleProductModel &line, QWidget *parent)
    : QWidget(parent)
{
    const bool struck = line.is_deleted == true;
    const QColor ink = palette::black87();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 5, 8, 6);
    auto *left = new QVBoxLayout;
    // The texts are gathered in the order quantity, redeem tag, name, modifiers and park rows, and
    // texts() returns them so. The seat label is not among them.
    m_texts.append(
        text(App::getSaleProductQauntityFormat(line) + QStringLiteral(" x "), 18, ink, this, 400, false, struck));
    left->addWidget(m_texts.last());
    if (line.is_redeem_park == true) {
        m_texts.append(text(translate(QStringLiteral("redeem")).toUpper(), 12, QColor(0x34, 0x41, 0xaf), this, 600));
        left->addWidget(m_texts.last());
    }
    left->addStretch(1);
    // The quantity column keeps its natural width and the name column takes the rest.
    row->addLayout(left, 0);
    auto *right = new QVBoxLayout;
    m_texts.append(text(lineName(line), 16, ink, this, 500, false, struck));
    right->addWidget(m_texts.last());
    for (const SaleProductModifierModel &m :
        line.sale_product_modifiers.value_or(std::vector<SaleProductModifierModel> {})) {
        m_texts.append(text(QStringLiteral(" - ") + m.modifier_name.value_or(QString()), 14, ink, this));
        right->addWidget(m_texts.last());
    }
    addMarks(line, right, this, m_texts);
    row->addLayout(right, 1);
}

QStringList SaleOrderItemButtonNoPriceWidget::texts() const
{
    QStringList out;
    for (TextWidget *t : m_texts)
        out.append(t->text());
    return out;
}

// --- group header

SaleProductGroupHeaderWidget::SaleProductGroupHeaderWidget(
    const QString &name, const QString &userName, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("saleProductGroupHeader"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 3, 8, 3);
    // The title is a formatted time or a kitchen group name; both go through translate().
    m_name = text(translate(name), 9, Qt::white, this);
    m_user = text(translate(QStringLiteral("by")) + QStringLiteral(": ") + userName, 9, Qt::white, this, 400, false,
        false, Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_name, 1);
    row->addWidget(m_user, 0);
}

QString SaleProductGroupHeaderWidget::nameText() const
{
    return m_name->text();
}

QString SaleProductGroupHeaderWidget::userText() const
{
    return m_user->text();
}

// Takes finished texts, as nameText() and userText() return them. Nothing is translated and no
// "by: " is added, since the constructor has already done both for the header being copied.
void SaleProductGroupHeaderWidget::setTexts(const QString &nameText, const QString &userText)
{
    m_name->setText(nameText);
    m_user->setText(userText);
}

void SaleProductGroupHeaderWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Opaque: the list's own ground under the tint, so that a pinned copy hides the row it lies over.
    p.fillRect(rect(), palette::grey100());
    p.fillRect(rect(), palette::withOpacity(dangerColor(), 0.7));
}

// --- the list

SaleOrderItemLayoutWidget::SaleOrderItemLayoutWidget(const Params &params, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("saleOrderItemLayout"));
    // This tells whether the bill has lines at all, not whether one can be seen. A bill with
    // hidden lines only gets the empty message, but on the ground colour of a filled list.
    m_hasLines = params.lines && !params.lines->empty();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    bool anyShown = false;
    if (params.lines) {
        anyShown = std::any_of(params.lines->begin(), params.lines->end(),
            [](const SaleProductModel &l) { return SaleOrderItemController::isVisibleLine(l); });
    }
    // The placeholder ends the constructor early, so m_scroll stays unset and neither headers nor
    // the long press are set up. Code that can run later has to allow for that, as updatePinned()
    // does.
    if (!anyShown) {
        m_empty = true;
        col->addStretch(1);
        auto *icon
            = new IconLabel(QStringLiteral("shopping_cart"), 40, palette::withOpacity(palette::grey(), 0.5), this);
        col->addWidget(icon, 0, Qt::AlignHCenter);
        auto *t = text(translate(QStringLiteral("empty_order_item")), 16, palette::withOpacity(palette::grey700(), 0.5),
            this, 400, false, false, Qt::AlignCenter);
        t->setObjectName(QStringLiteral("emptyOrderItem"));
        col->addWidget(t);
        col->addStretch(1);
        return;
    }

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setScrollAreaSeeThrough(m_scroll);
    enableDragScroll(m_scroll);
    auto *content = new QWidget;
    auto *list = new QVBoxLayout(content);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    // Any other value of this setting gives groups by order time, which cannot be rearranged by
    // dragging.
    m_kitchen = App::settingValue(84) == QStringLiteral("Kitchen Group");
    if (m_kitchen)
        buildKitchenGroups(list, params);
    else
        buildOrderTime(list, params);
    list->addStretch(1);
    // The content is handed over once its layout is filled, and the scroll area owns it from then
    // on.
    m_scroll->setWidget(content);
    col->addWidget(m_scroll);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { updatePinned(); });
    // The list watches the viewport for its resizes only; eventFilter() then fits the pinned
    // header to the new width.
    m_scroll->viewport()->installEventFilter(this);
    // The headers take their places when the list is laid out, after it may have scrolled: the pinned header follows.
    for (SaleProductGroupHeaderWidget *header : std::as_const(m_headers))
        header->installEventFilter(this);

    // A press has to last 500 ms to become a drag. A release before that stops the timer and stays
    // an ordinary tap.
    m_longPress.setSingleShot(true);
    m_longPress.setInterval(500);
    connect(&m_longPress, &QTimer::timeout, this, [this] {
        if (!m_pressed)
            return;
        m_dragging = m_pressed;
        m_dragging->setCursor(Qt::ClosedHandCursor);
        // The mark is made at the first drag and used again for later ones. As a child of the
        // viewport it lies over the rows and is cut off at the edges of the view.
        if (!m_dropMark) {
            m_dropMark = new QWidget(m_scroll->viewport());
            m_dropMark->setStyleSheet(QStringLiteral("background: %1;").arg(primaryColor().name()));
            m_dropMark->setFixedHeight(3);
        }
    });
}

void SaleOrderItemLayoutWidget::buildOrderTime(QVBoxLayout *col, const Params &params)
{
    // Groups by the moment of their ordering, newest first; lines keep their order on the bill.
    const DateTime now = clock_source::now();
    std::map<DateTime, std::vector<int>, std::greater<DateTime>> byTime;
    for (int i = 0; i < int(params.lines->size()); ++i) {
        const SaleProductModel &line = (*params.lines)[i];
        if (!SaleOrderItemController::isVisibleLine(line))
            continue;
        const DateTime at = line.sale_order ? line.sale_order->created_date.value_or(now) : now;
        byTime[at].push_back(i);
    }
    for (const auto &[at, indexes] : byTime) {
        // The header names the user of the group's first line only. A group exists only once an
        // index is put in it, so front() has something to return.
        const SaleProductModel &first = (*params.lines)[indexes.front()];
        const QString user = first.sale_order ? first.sale_order->created_by.value_or(QString()) : QString();
        auto *header = new SaleProductGroupHeaderWidget(App::dateTimeFormat(at), user);
        m_headers.append(header);
        col->addWidget(header);
        QList<SaleOrderItemButtonWidget *> group;
        for (int i : indexes) {
            // Here i is the position in the full bill, hidden lines included, and selectedIndex
            // has to count the same way.
            auto *b = new SaleOrderItemButtonWidget(
                (*params.lines)[i], params.onPressed, params.onOptions, i == params.selectedIndex, params.showOptions);
            group.append(b);
            col->addWidget(b);
        }
        m_groups.append(group);
    }
}

// Takes the groups ready made from the order item controller; params supplies the options and the
// lines among which the selection is looked up.
void SaleOrderItemLayoutWidget::buildKitchenGroups(QVBoxLayout *col, const Params &params)
{
    SaleOrderItemController *order = Registry::instance().put<SaleOrderItemController>();
    if (!order)
        return;
    // The handler may be called after the controller is gone; the guarded pointer then turns the
    // tap into nothing.
    QPointer<SaleOrderItemController> guard(order);
    // Kitchen groups select through their own controller, which keeps both selections in step.
    const SaleLineHandler onPressed = [guard](const SaleProductModel *line) {
        if (guard)
            guard->onSaleProductSelectChanged(line);
    };
    SaleController *sale = order->saleController;
    const int selected = sale ? sale->selectedSaleProductIndex() : -1;
    // The selected row is found by comparing addresses, so the groups have to point into the same
    // vector as params.lines. An index of -1 or beyond the end marks no row.
    const SaleProductModel *selectedLine
        = selected >= 0 && selected < int(params.lines->size()) ? &(*params.lines)[selected] : nullptr;
    for (const auto &lines : order->getSaleProductHeaderGroup()) {
        // Each group must hold at least one line, since the first one supplies the header. A line
        // without a kitchen group name puts its group under "Other".
        const SaleProductModel &first = *lines.front();
        const QString user = first.sale_order ? first.sale_order->created_by.value_or(QString()) : QString();
        auto *header
            = new SaleProductGroupHeaderWidget(first.kitchen_group_name.value_or(QStringLiteral("Other")), user);
        m_headers.append(header);
        col->addWidget(header);
        QList<SaleOrderItemButtonWidget *> group;
        for (const SaleProductModel *line : lines) {
            auto *b = new SaleOrderItemButtonWidget(*line, onPressed,
                params.showOptions ? params.onOptions : SaleLineHandler {}, line == selectedLine, params.showOptions);
            // Only these rows are watched for a long press, so only they can be dragged.
            b->installEventFilter(this);
            group.append(b);
            col->addWidget(b);
        }
        // Groups and rows are stored just as the controller gave them, because a drop sends these
        // positions back to it. Leaving one out or sorting here would move the wrong line.
        m_groups.append(group);
    }
}

// The rows come in display order, which can differ from the order on the bill.
QList<SaleOrderItemButtonWidget *> SaleOrderItemLayoutWidget::lineButtons() const
{
    QList<SaleOrderItemButtonWidget *> out;
    for (const auto &g : m_groups)
        out += g;
    return out;
}

// Whether lines may be dragged is asked again here, as it can change between press and drop. True
// means that the move was handed to the controller, not that the bill has changed.
bool SaleOrderItemLayoutWidget::dropLine(int oldGroup, int oldIndex, int newGroup, int newIndex)
{
    auto *order = Registry::instance().find<SaleOrderItemController>();
    if (!m_kitchen || !order || !order->saleController || !order->saleController->isItemCanDrag())
        return false;
    // The controller takes the index before the group, the other way round from this method's own
    // parameters.
    order->onItemReorder(oldIndex, oldGroup, newIndex, newGroup);
    return true;
}

// Serves three kinds of watched object: the viewport, the group headers and the kitchen rows. Only
// moves and releases during a drag are swallowed; all else goes on to its widget.
bool SaleOrderItemLayoutWidget::eventFilter(QObject *watched, QEvent *event)
{
    // The pinned header spans the view, whose width changes after the list's own when it is placed late.
    if (m_scroll && watched == m_scroll->viewport() && event->type() == QEvent::Resize) {
        if (m_pinned)
            m_pinned->resize(m_scroll->viewport()->width(), m_pinned->height());
        return QWidget::eventFilter(watched, event);
    }
    if (qobject_cast<SaleProductGroupHeaderWidget *>(watched)) {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            updatePinned();
        return QWidget::eventFilter(watched, event);
    }
    auto *line = qobject_cast<SaleOrderItemButtonWidget *>(watched);
    if (!line)
        return QWidget::eventFilter(watched, event);
    // Only the mouse cases may read the event as a mouse event.
    const auto globalPos = [event] { return static_cast<QMouseEvent *>(event)->globalPosition().toPoint(); };
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *order = Registry::instance().find<SaleOrderItemController>();
        // The press only arms the timer and is passed on, so the row can still take it as a tap.
        if (order && order->saleController && order->saleController->isItemCanDrag()) {
            m_pressed = line;
            m_longPress.start();
        }
        break;
    }
    case QEvent::MouseMove:
        if (m_dragging && m_dropMark) {
            // The pointer is turned into viewport coordinates because the mark lives there and not
            // in the scrolled content.
            const QPoint at = m_scroll->viewport()->mapFromGlobal(globalPos());
            m_dropMark->setGeometry(0, at.y(), m_scroll->viewport()->width(), 3);
            m_dropMark->show();
            m_dropMark->raise();
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        // The timer stops and m_pressed is cleared first, so a timeout that comes late finds no
        // row to drag.
        m_longPress.stop();
        m_pressed = nullptr;
        if (m_dragging) {
            // The release that ends a drag is swallowed, or the row would also take it as a tap
            // and select itself.
            endDrag(globalPos());
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void SaleOrderItemLayoutWidget::endDrag(const QPoint &globalPos)
{
    // The member is cleared before any return below, so the drag is over however the drop turns
    // out. The local guarded pointer covers a row deleted in the meantime.
    QPointer<SaleOrderItemButtonWidget> dragged = m_dragging;
    m_dragging = nullptr;
    if (m_dropMark)
        m_dropMark->hide();
    if (!dragged)
        return;
    dragged->unsetCursor();
    int oldGroup = -1;
    int oldIndex = -1;
    int newGroup = -1;
    int newIndex = -1;
    for (int g = 0; g < m_groups.size(); ++g) {
        const int i = m_groups[g].indexOf(dragged.data());
        if (i >= 0) {
            oldGroup = g;
            oldIndex = i;
        }
        for (int j = 0; j < m_groups[g].size(); ++j) {
            SaleOrderItemButtonWidget *b = m_groups[g][j];
            // Rows are compared in screen coordinates, as the pointer is, so scrolling needs no
            // correction. Only the height counts: a row 50 high at 200 takes drops from 200 to
            // 249, however far to the side the pointer is.
            const QRect r(b->mapToGlobal(QPoint(0, 0)), b->size());
            if (globalPos.y() >= r.top() && globalPos.y() <= r.bottom()) {
                newGroup = g;
                newIndex = j;
            }
        }
    }
    // A drop outside any line, or into another group, changes nothing.
    if (oldGroup < 0 || newGroup < 0)
        return;
    dropLine(oldGroup, oldIndex, newGroup, newIndex);
}

// Finds the last header that has scrolled above the top edge and shows its copy there. It runs on
// scrolling and whenever a header moves or changes size, so it has to give the right result at any
// moment and in any order.
void SaleOrderItemLayoutWidget::updatePinned()
{
    if (!m_scroll)
        return;
    const int top = m_scroll->verticalScrollBar()->value();
    int under = -1;
    for (int i = 0; i < m_headers.size(); ++i) {
        // A header exactly at the top still shows itself and needs no copy. With headers at 0, 200
        // and 500 and the list scrolled to 230, the one at 200 is the last to pass.
        if (m_headers[i]->y() < top)
            under = i;
    }
    // One pinned copy, kept and given the texts of the header under the top: this runs from the scroll bar, also
    // while Qt shows or lays out the list, and Qt may then hold the copy in a list of children it is walking.
    if (under < 0) {
        if (m_pinned)
            m_pinned->hide();
        return;
    }
    if (!m_pinned) {
        // The copy belongs to the list and not to the scrolled content, so it stays in place while
        // the rows move beneath it.
        m_pinned = new SaleProductGroupHeaderWidget(QString(), QString(), this);
        m_pinned->setObjectName(QStringLiteral("pinnedGroupHeader"));
    }
    const int height = m_headers[under]->height();
    // The next group's header pushes it up as it arrives, so it lies over its own group's rows only.
    int y = 0;
    // With a height of 20 and the next header at 500, a scroll of 480 gives 0 and a scroll of 490
    // gives -10, half out of view. The limit of 0 keeps it from moving down, and the last group
    // has no header to push it.
    if (under + 1 < m_headers.size())
        y = std::min(0, m_headers[under + 1]->y() - top - height);
    m_pinned->setTexts(m_headers[under]->nameText(), m_headers[under]->userText());
    m_pinned->setGeometry(0, y, m_scroll->viewport()->width(), height);
    m_pinned->show();
    // Rows and scroll area are siblings or children laid below, so the copy is raised each time to
    // stay in front.
    m_pinned->raise();
}

void SaleOrderItemLayoutWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The ground is painted by the list itself and shows through the scroll area, which was made
    // see-through for it.
    p.fillRect(rect(), m_hasLines ? palette::grey100() : palette::grey200());
    // A faint ruled paper behind the lines.
    p.setPen(QPen(QColor(0, 0, 0, 10), 1));
    // The rules belong to the list and not to its content, so they stand still while the rows
    // scroll. A height of 100 gets them at 24, 48, 72 and 96.
    for (int y = 24; y < height(); y += 24)
        p.drawLine(0, y, width(), y);
}
