/*
 * Draws one sale of a receipt list in a wide and a compact form, which are both built at once and
 * shown one at a time. Each form is filled in its constructor from the sale given there, so
 * changed data needs a new card. Resize and show events go through followWindow(), which compares
 * the window's width with the limit and calls setCompact() to swap the forms and the card's
 * border. The helpers at the top make the pills and text styles that the forms share. The text
 * functions at the end read back what the form on show displays.
 */
#include "ui/screens/receipt_screens/sale_receipt_report_card_widget.h"

#include "core/app/app.h"
#include "core/constants/app_colors.h"
#include "core/extensions/hex_color.h"
#include "core/languages/language.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/label_status_widget.h"
#include "ui/widgets/text_widget.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Vertical centring is added to whichever horizontal alignment the caller passes. Wrapping is on
// by default, so the numbers and totals, which must stay on one line, switch it off on the widget
// afterwards.
TextWidget::Style lineStyle(double size = 13, int weight = 400, Qt::Alignment align = Qt::AlignLeft)
{
    TextWidget::Style st;
    st.size = size;
    st.weight = weight;
    st.color = textColor();
    st.wrap = true;
    st.alignment = align | Qt::AlignVCenter;
    return st;
}

// An absent and an empty colour both give the fallback: with "#4e90fe" as the fallback, no value
// and "" become that blue, while "#ff0000" is used as it is. Other text is handed to fromHex()
// unchecked.
QColor colourOr(const std::optional<QString> &hex, const QString &fallback)
{
    return HexColor::fromHex(hex && !hex->isEmpty() ? *hex : fallback);
}

// Returns a pill in every case, so callers can add it to their layout without a test; a status
// with no name only marks it as not visible. A sale without a status id is looked up as 0.
LabelStatusWidget *statusPill(const SaleModel &sale, QWidget *parent)
{
    const SaleStatusModel status = App::getSaleStatus(sale.status_id.value_or(0));
    LabelStatusWidget::Params p;
    // The server's status name, looked up as a translation key (a name without one shows as it is).
    p.text = translate(status.status_name.value_or(QString()));
    p.fill = colourOr(status.background, QStringLiteral("#4e90fe"));
    p.color = colourOr(status.foreground, QStringLiteral("#FFFFFF"));
    p.visible = status.status_name.has_value();
    auto *pill = new LabelStatusWidget(p, parent);
    pill->setObjectName(QStringLiteral("saleStatus"));
    return pill;
}

// The wide card translates the sale type's name; the compact one shows it as stored.
LabelStatusWidget *saleTypePill(const SaleModel &sale, bool translated, QWidget *parent)
{
    const QString name = sale.sale_type.value_or(QString());
    LabelStatusWidget::Params p;
    p.text = translated ? translate(name) : name;
    // The colour is chosen by the stored name, not the translated one, so it does not change with
    // the language.
    p.fill = LabelSaleTypeWidget::saleTypeColor(name);
    p.visible = sale.sale_type.has_value();
    auto *pill = new LabelStatusWidget(p, parent);
    pill->setObjectName(QStringLiteral("saleType"));
    return pill;
}

// "<label> :" in bold, then "<user> on <date and time>".
TextLabelWidget *userLine(
    const QString &key, const std::optional<QString> &user, const std::optional<DateTime> &on, QWidget *parent)
{
    TextLabelWidget::Style st;
    st.size = 12;
    st.labelColor = textColor();
    st.valueColor = textSecondColor();
    st.labelWeight = 700;
    // A sale created by "admin" reads "admin on" and the formatted time after the bold label.
    // Without a user the part from "on" remains.
    auto *w = new TextLabelWidget(translate(key) + QStringLiteral(" :"),
        user.value_or(QString()) + QLatin1Char(' ') + translate(QStringLiteral("on")) + QLatin1Char(' ')
            + App::dateTimeFormat(on),
        st, parent);
    w->setWordWrap(true);
    return w;
}

} // namespace

// The callback is moved into the base class, which handles the tap. The rest is two columns: the
// left one has the stretch and takes the spare width, the right one is as wide as its content.
ItemSaleReceiptSmallWidget::ItemSaleReceiptSmallWidget(
    const SaleModel &sale, std::function<void()> onTap, QWidget *parent)
    : TapSurface(parent)
{
    setObjectName(QStringLiteral("itemSaleReceiptSmall"));
    setOnTap(std::move(onTap));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 9);
    row->setSpacing(8);

    auto *left = new QVBoxLayout;
    left->setSpacing(3);
    auto *head = new QWidget(this);
    // The flow layout lets the pills drop to another line when the number leaves them no room.
    auto *flow = new FlowLayout(head, 6, 4);
    auto *number = new TextWidget(SaleReceiptReportCardWidget::numberText(sale), lineStyle(14, 700), head);
    number->setObjectName(QStringLiteral("saleNumber"));
    number->setWordWrap(false);
    // numberText() returns nothing when the closed flag is absent, so the empty label is hidden
    // and takes no place in the row.
    number->setVisible(sale.is_closed.has_value());
    flow->addWidget(number);
    flow->addWidget(statusPill(sale, head));
    flow->addWidget(saleTypePill(sale, false, head));
    left->addWidget(head);
    auto *opened = userLine(QStringLiteral("opened"), sale.created_by, sale.created_date, this);
    opened->setObjectName(QStringLiteral("saleOpened"));
    left->addWidget(opened);
    // Comparing the optional with true makes an absent flag count as not closed, which leaves just
    // the opened line.
    if (sale.is_closed == true) {
        auto *closed = userLine(QStringLiteral("closed"), sale.closed_by, sale.closed_date, this);
        closed->setObjectName(QStringLiteral("saleClosed"));
        left->addWidget(closed);
    }
    row->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    right->setSpacing(3);
    // An absent flag is shown as not synced.
    const bool synced = sale.is_synced == true;
    LabelStatusWidget::Params sp;
    sp.text = translate(synced ? QStringLiteral("synced") : QStringLiteral("not_synced"));
    sp.fill = synced ? successColor() : dangerColor();
    sp.size = 11;
    auto *sync = new LabelStatusWidget(sp, this);
    sync->setObjectName(QStringLiteral("saleSynced"));
    right->addWidget(sync, 0, Qt::AlignRight);
    auto *total
        = new TextWidget(App::mainCurrencyFormat(sale.get_total_amount()), lineStyle(15, 700, Qt::AlignRight), this);
    total->setObjectName(QStringLiteral("saleTotal"));
    total->setWordWrap(false);
    right->addWidget(total);
    TextLabelWidget::Style qs;
    qs.size = 12;
    qs.labelColor = textColor();
    qs.valueColor = textColor();
    qs.valueWeight = 700;
    auto *quantity = new TextLabelWidget(translate(QStringLiteral("total_quantity")) + QStringLiteral(" :"),
        App::numberFormat(sale.get_total_quantity()), qs, this);
    quantity->setObjectName(QStringLiteral("saleQuantity"));
    quantity->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    right->addWidget(quantity);
    // The spare height goes below the three items, which keeps them at the top beside a taller
    // left column.
    right->addStretch(1);
    row->addLayout(right);
}

// The base paints first so that the line lies over its fill. The pen is 1 wide and centred half a
// pixel above the edge: with the bottom at 60 the line runs at 59.5 and fills exactly the row from
// 59 to 60.
void ItemSaleReceiptSmallWidget::paintBox(QPainter &p, const QRectF &box)
{
    TapSurface::paintBox(p, box);
    p.setPen(QPen(QColor(QStringLiteral("#dee2e6")), 1));
    p.drawLine(QPointF(box.left(), box.bottom() - 0.5), QPointF(box.right(), box.bottom() - 0.5));
}

// Document number INV-7 and sale number 15 give "# INV-7 (15)" once the sale is closed and "# 15"
// while it is open. A missing number leaves its place empty.
QString SaleReceiptReportCardWidget::numberText(const SaleModel &sale)
{
    if (sale.is_closed == true) {
        return QStringLiteral("# ") + sale.document_number.value_or(QString()) + QStringLiteral(" (")
            + sale.sale_number.value_or(QString()) + QLatin1Char(')');
    }
    // The optional is compared with false, not negated, because negating it would also take an
    // absent flag for an open sale.
    if (sale.is_closed == false)
        return QStringLiteral("# ") + sale.sale_number.value_or(QString());
    return QString();
}

// Keeps its own copy of the sale for sale(), so the caller's object may go away once the card is
// built.
SaleReceiptReportCardWidget::SaleReceiptReportCardWidget(
    const SaleModel &sale, std::function<void()> onTap, QWidget *parent)
    : TapSurface(parent), m_sale(sale)
{
    setObjectName(QStringLiteral("saleReceiptReportCard"));
    // Copied here and moved only when the compact form is made below. Moving it here would leave
    // that form with an empty callback.
    setOnTap(onTap);
    setCursor(Qt::PointingHandCursor);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 4, 0, 4);
    // Both forms sit in the same layout. A hidden widget takes no space there, so the card is as
    // high as the form on show.
    m_wide = new QWidget(this);
    m_wide->setObjectName(QStringLiteral("saleReceiptWideForm"));
    outer->addWidget(m_wide);
    m_small = new ItemSaleReceiptSmallWidget(sale, std::move(onTap), this);
    outer->addWidget(m_small);

    auto *row = new QHBoxLayout(m_wide);
    row->setContentsMargins(14, 8, 14, 8);
    row->setSpacing(12);
    auto *left = new QVBoxLayout;
    left->setSpacing(5);

    // The numbers with the status and sale-type pills beside them.
    auto *head = new QWidget(m_wide);
    auto *flow = new FlowLayout(head, 8, 4);
    auto *number = new TextWidget(numberText(sale), lineStyle(15, 700), head);
    number->setVisible(sale.is_closed.has_value());
    number->setObjectName(QStringLiteral("saleNumber"));
    number->setWordWrap(false);
    flow->addWidget(number);
    flow->addWidget(statusPill(sale, head));
    flow->addWidget(saleTypePill(sale, true, head));
    left->addWidget(head);

    // An empty coupon number is treated like an absent one.
    const QString coupon = sale.coupon_number.value_or(QString());
    if (!coupon.isEmpty()) {
        LabelStatusWidget::Params p;
        p.text = translate(QStringLiteral("coupon")) + QStringLiteral(": #") + App::getValueCouponCodeFormat(coupon);
        p.fill = infoColor();
        auto *pill = new LabelStatusWidget(p, m_wide);
        pill->setObjectName(QStringLiteral("saleCoupon"));
        left->addWidget(pill, 0, Qt::AlignLeft);
    }

    // Table, seat and guests on one line, each only when the sale has it.
    QString place;
    if (sale.table_name)
        place = translate(QStringLiteral("table")) + QStringLiteral(": ") + *sale.table_name;
    if (!sale.sale_seat.value_or(QString()).isEmpty()) {
        place += QStringLiteral("  | ") + translate(QStringLiteral("seat_number")) + QStringLiteral(": ")
            + *sale.sale_seat;
    }
    // Zero guests and an absent count both leave the part out, so the dereference below always has
    // a value.
    if (sale.guest_cover.value_or(0) > 0) {
        if (sale.table_name)
            place += QStringLiteral(", ");
        place += translate(QStringLiteral("guest_cover")) + QStringLiteral(" #") + QString::number(*sale.guest_cover);
    }
    if (!place.isEmpty()) {
        auto *w = new TextWidget(place, lineStyle(), m_wide);
        w->setObjectName(QStringLiteral("salePlace"));
        left->addWidget(w);
    }

    // A sale without a customer and a customer with an empty name both end as an empty string, and
    // the line is left out.
    const QString customer = sale.customer ? sale.customer->getCustomerName() : QString();
    if (!customer.isEmpty()) {
        auto *w = new TextWidget(
            translate(QStringLiteral("customer")) + QStringLiteral(":  ") + customer, lineStyle(), m_wide);
        w->setObjectName(QStringLiteral("saleCustomer"));
        left->addWidget(w);
    }

    const bool closed = sale.is_closed == true;
    // Without the closed flag the card cannot tell whose name and time to show.
    const QString by = closed ? sale.closed_by.value_or(QString()) : sale.created_by.value_or(QString());
    const std::optional<DateTime> on = closed ? sale.closed_date : sale.created_date;
    auto *byOn = new TextWidget(translate(QStringLiteral("by")) + QStringLiteral(":  ") + by + QLatin1Char(' ')
            + translate(QStringLiteral("on")) + QLatin1Char(' ') + App::dateTimeFormat(on),
        lineStyle(), m_wide);
    byOn->setObjectName(QStringLiteral("saleByOn"));
    byOn->setVisible(sale.is_closed.has_value());
    left->addWidget(byOn);

    const bool synced = sale.is_synced == true;
    TextWidget::Style syncStyle = lineStyle(12, 700);
    syncStyle.color = synced ? successColor() : dangerColor();
    auto *sync = new TextWidget(
        translate(synced ? QStringLiteral("synced") : QStringLiteral("not_synced")), syncStyle, m_wide);
    sync->setObjectName(QStringLiteral("saleSynced"));
    left->addWidget(sync);
    row->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    right->setSpacing(4);
    // This is temp_total_amount(), while the compact form reads get_total_amount(). The two forms
    // can therefore show different totals for the same sale, and the calls are not
    // interchangeable.
    auto *total
        = new TextWidget(App::mainCurrencyFormat(sale.temp_total_amount()), lineStyle(20, 700, Qt::AlignRight), m_wide);
    total->setObjectName(QStringLiteral("saleTotal"));
    total->setWordWrap(false);
    right->addWidget(total);
    TextLabelWidget::Style qs;
    qs.size = 13;
    qs.labelColor = textColor();
    qs.valueColor = textColor();
    qs.valueWeight = 700;
    auto *quantity = new TextLabelWidget(translate(QStringLiteral("total_quantity")) + QStringLiteral(":"),
        App::numberFormat(sale.get_total_quantity()), qs, m_wide);
    quantity->setObjectName(QStringLiteral("saleQuantity"));
    quantity->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    right->addWidget(quantity);
    right->addStretch(1);
    row->addLayout(right);
    // Puts the visibility of both forms in step with m_compact from the start. followWindow() acts
    // only on a difference, so in a wide window it would never hide the compact form by itself.
    setCompact(false);
}

// The compact form gets a default look with just the margin set, since it draws its own line at
// the bottom. The margin is the same in both cases.
void SaleReceiptReportCardWidget::setCompact(bool compact)
{
    m_compact = compact;
    Look look;
    if (!compact) {
        look.fill = Qt::white;
        look.borderColor = QColor(QStringLiteral("#dee2e6"));
        look.borderWidth = 1;
        look.radius = 5;
    }
    look.margin = QMargins(0, 4, 0, 4);
    setLook(look);
    m_wide->setVisible(!compact);
    m_small->setVisible(compact);
}

// The width that counts is the window's, not the card's: 799 gives the compact form and 800 the
// wide one.
void SaleReceiptReportCardWidget::followWindow()
{
    const QWidget *top = window();
    // A card without a parent is its own window, and its width says nothing about the page it will
    // be placed in.
    if (!top || top == this)
        return;
    const bool compact = top->width() < kWideFrom;
    // Switching changes the layout and can bring another resize event, so nothing is done when the
    // form is already right.
    if (compact != m_compact)
        setCompact(compact);
}

void SaleReceiptReportCardWidget::resizeEvent(QResizeEvent *event)
{
    TapSurface::resizeEvent(event);
    followWindow();
}

// Covers a card that is put into its window and shown without a resize that would have picked the
// form.
void SaleReceiptReportCardWidget::showEvent(QShowEvent *event)
{
    TapSurface::showEvent(event);
    followWindow();
}

QStringList SaleReceiptReportCardWidget::texts() const
{
    return textsOf(m_compact ? static_cast<const QWidget *>(m_small) : m_wide);
}

// findChildren() goes down the tree and takes siblings in the order they were created, so the
// order of the texts rests on the order in which the constructors make their widgets.
QStringList SaleReceiptReportCardWidget::textsOf(const QWidget *root)
{
    QStringList out;
    for (const QWidget *w : root->findChildren<QWidget *>()) {
        // isHidden() reads the widget's own flag, so the texts can be read while the window is not
        // on screen, where isVisible() would reject them all.
        if (w->isHidden())
            continue;
        // A pill answers with its own text, so a text widget directly inside one is passed over;
        // otherwise the same words would come twice.
        if (const auto *t = qobject_cast<const TextLabelWidget *>(w))
            out << t->plainText();
        else if (const auto *l = qobject_cast<const LabelStatusWidget *>(w))
            out << l->text().trimmed();
        else if (const auto *x = qobject_cast<const TextWidget *>(w);
                 x && !qobject_cast<const LabelStatusWidget *>(x->parentWidget()))
            out << x->text();
    }
    return out;
}
