/*
 * Draws one bill as a tappable card, in two layers. The outer card paints the white box, the
 * status-coloured rules and handles the tap; the inner widget lays out the bill's texts and badges
 * and paints the red strip. Both get everything from the bill passed to their constructors, so a
 * changed bill needs a new card. Absent optional fields fall back to empty text or to no badge.
 * The status colour comes from one lookup, used by the card's rules and by the printed and held
 * badges alike.
 */
#include "ui/screens/table_plan_screens/sale_delievery_item_card_widget.h"

#include "core/app/app.h"
#include "core/constants/app_colors.h"
#include "core/extensions/hex_color.h"
#include "core/languages/language.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// A small italic badge with a face and a frame.
class CardBadge : public QWidget
{
public:
    // The widget's own paint event draws face and frame behind the child text, and the layout
    // margins keep the text clear of the rounded frame.
    CardBadge(const QString &text, const QColor &textColour, const QColor &fill, const QColor &frame, QWidget *parent)
        : QWidget(parent), m_fill(fill), m_frame(frame)
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(6, 1, 6, 1);
        TextWidget::Style st;
        st.size = 10;
        st.italic = true;
        st.color = textColour;
        row->addWidget(new TextWidget(text, st, this));
        // With the Maximum policy the badge is not stretched beyond its text, so spare room in the
        // row goes to the stretch after the badges.
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(m_frame, 1));
        p.setBrush(m_fill);
        // A pen one unit wide is centred on its path, so the rectangle is drawn in by half a unit
        // on each side. A 40 by 16 badge gets a path from 0.5 to 39.5 across and 0.5 to 15.5 down,
        // which keeps the whole frame inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }

private:
    QColor m_fill;
    QColor m_frame;
};

QColor statusBackground(const SaleModel &sale)
{
    // A bill without a status is looked up as status 0, and a status without a background passes
    // an empty string to the conversion.
    return HexColor::fromHex(App::getSaleStatus(sale.status_id.value_or(0)).background.value_or(QString()));
}

} // namespace

ItemCardContentSmallWidget::ItemCardContentSmallWidget(const SaleModel &sale, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("itemCardContentSmall"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(15, 8, 12, 8); // the strip is painted in the left margin
    row->setSpacing(10);

    auto *col = new QVBoxLayout;
    col->setSpacing(3);
    auto *first = new QHBoxLayout;
    first->setSpacing(5);
    TextWidget::Style numberStyle;
    numberStyle.size = 16;
    numberStyle.color = textColor();
    m_number = new TextWidget(QStringLiteral("#") + sale.sale_number.value_or(QString()), numberStyle, this);
    m_number->setObjectName(QStringLiteral("cardNumber"));
    first->addWidget(m_number);
    const QColor red = dangerColor();
    const QColor status = statusBackground(sale);
    // An absent cover and a cover of 0 both give no badge. The dereference below is valid because
    // a value above 0 can only come from a filled optional. A cover of 4 shows the translated word
    // followed by " #4".
    if (sale.guest_cover.value_or(0) > 0) {
        first->addWidget(new CardBadge(
            translate(QStringLiteral("guest")) + QStringLiteral(" #") + QString::number(*sale.guest_cover), red,
            palette::withOpacity(palette::red100(), 0.5), red, this));
        m_badges << QStringLiteral("guest");
    }
    if (sale.is_print_invoice.value_or(false)) {
        first->addWidget(new CardBadge(
            translate(QStringLiteral("printed_invoice")), red, palette::withOpacity(status, 0.1), status, this));
        m_badges << QStringLiteral("printed_invoice");
    }
    // Comparing the optional directly with 2 is false when it is empty, so a bill without a status
    // gets no held badge.
    if (sale.status_id == 2) {
        first->addWidget(new CardBadge(
            translate(QStringLiteral("hold_bill")), red, palette::withOpacity(status, 0.1), status, this));
        m_badges << QStringLiteral("hold_bill");
    }
    first->addStretch(1);
    col->addLayout(first);

    const QString seat = sale.sale_seat.value_or(QString());
    if (!seat.isEmpty()) {
        TextWidget::Style st;
        st.size = 12;
        st.color = textColor();
        // The line is rich text, so the translated label and the seat are escaped: a seat named
        // "A<1" becomes "A&lt;1" and shows as typed. The arg call binds to the span literal alone,
        // so a percent sign in the translation is left as it is. Colour and seat are filled in by
        // one call, so a "%1" inside the seat is not replaced either.
        auto *seatLine = new TextWidget(translate(QStringLiteral("seat_number")).toHtmlEscaped()
                + QStringLiteral(": <span style=\"color:%1; font-weight:700; font-style:italic\">%2</span>")
                      .arg(red.name(), seat.toHtmlEscaped()),
            st, this);
        seatLine->setTextFormat(Qt::RichText);
        seatLine->setObjectName(QStringLiteral("cardSeat"));
        col->addWidget(seatLine);
    }
    TextWidget::Style byStyle;
    byStyle.size = 10;
    byStyle.color = textColor();
    // The line with the creator and date may wrap, so a long name makes the card taller instead of
    // pushing the totals column aside.
    byStyle.wrap = true;
    col->addWidget(new TextWidget(translate(QStringLiteral("by")) + QStringLiteral(" :")
            + sale.created_by.value_or(QString()) + QLatin1Char(' ') + translate(QStringLiteral("on"))
            + QLatin1Char(' ') + App::dateTimeFormat(sale.created_date),
        byStyle, this));
    // The left column takes the spare width, while the totals column keeps the width its texts ask
    // for.
    row->addLayout(col, 1);

    auto *right = new QVBoxLayout;
    right->setSpacing(3);
    TextWidget::Style totalStyle;
    totalStyle.size = 16;
    totalStyle.weight = 700;
    totalStyle.color = textColor();
    totalStyle.alignment = Qt::AlignRight | Qt::AlignVCenter;
    m_total = new TextWidget(App::mainCurrencyFormat(sale.total_amount).trimmed(), totalStyle, this);
    m_total->setObjectName(QStringLiteral("cardTotal"));
    right->addWidget(m_total);
    // Starts as a copy of the total's style, so the quantity shares its colour and right alignment
    // and differs in size and weight.
    TextWidget::Style qtyStyle = totalStyle;
    qtyStyle.size = 12;
    qtyStyle.weight = 400;
    right->addWidget(new TextWidget(
        translate(QStringLiteral("quantity")) + QStringLiteral(" :") + App::numberFormat(sale.total_quantity), qtyStyle,
        this));
    right->addStretch(1);
    row->addLayout(right);
}

QString ItemCardContentSmallWidget::numberText() const
{
    return m_number->text();
}

QString ItemCardContentSmallWidget::totalText() const
{
    return m_total->text();
}

void ItemCardContentSmallWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The strip is 5 wide and the layout's left margin is 15, so 10 remain between strip and text.
    // It follows the widget's current height.
    p.fillRect(QRect(0, 0, 5, height()), dangerColor());
}

SaleDelieveryItemCardWidget::SaleDelieveryItemCardWidget(
    const SaleModel &sale, std::function<void()> onTap, bool isMarked, QWidget *parent)
    : TapSurface(parent), m_statusColor(statusBackground(sale)), m_marked(isMarked)
{
    setObjectName(QStringLiteral("saleDelieveryItemCard"));
    setMinimumHeight(90);
    auto *row = new QHBoxLayout(this);
    // The left margin of 5 leaves room for the rule of a marked card, and the bottom margin of 1
    // for the status line. Without them the content would sit over what paintBox draws there. The
    // red strip of the content therefore starts just to the right of the marked rule.
    row->setContentsMargins(5, 0, 0, 1);
    m_content = new ItemCardContentSmallWidget(sale, this);
    // The content covers nearly the whole card; letting mouse events pass through it means that a
    // press on a text or badge reaches the card's own tap handling.
    m_content->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_content);
    Look look;
    look.fill = Qt::white;
    setLook(look);
    setOnTap(std::move(onTap));
}

void SaleDelieveryItemCardWidget::paintBox(QPainter &p, const QRectF &box)
{
    p.fillRect(box, Qt::white);
    p.setPen(QPen(m_statusColor, 0.5));
    // The pen is 0.5 wide, so its centre is raised by 0.25 to keep the line inside the box: with a
    // bottom at 90 it covers 89.5 to 90.
    p.drawLine(QPointF(box.left(), box.bottom() - 0.25), QPointF(box.right(), box.bottom() - 0.25));
    if (m_marked)
        p.fillRect(QRectF(box.left(), box.top(), 5, box.height()), m_statusColor);
}
