#include "ui/screens/receipt_screens/sale_receipt_report_card_widget.h"

#include "core/app/app.h"
#include "core/constants/app_colors.h"
#include "core/extensions/hex_color.h"
#include "core/languages/language.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/label_status_widget.h"
#include "ui/widgets/text_widget.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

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

QColor colourOr(const std::optional<QString> &hex, const QString &fallback)
{
    return HexColor::fromHex(hex && !hex->isEmpty() ? *hex : fallback);
}

} // namespace

QString SaleReceiptReportCardWidget::numberText(const SaleModel &sale)
{
    if (sale.is_closed == true) {
        return QStringLiteral("# ") + sale.document_number.value_or(QString()) + QStringLiteral(" (")
            + sale.sale_number.value_or(QString()) + QLatin1Char(')');
    }
    return QStringLiteral("# ") + sale.sale_number.value_or(QString());
}

SaleReceiptReportCardWidget::SaleReceiptReportCardWidget(
    const SaleModel &sale, std::function<void()> onTap, QWidget *parent)
    : TapSurface(parent), m_sale(sale)
{
    setObjectName(QStringLiteral("saleReceiptReportCard"));
    Look look;
    look.fill = Qt::white;
    look.borderColor = QColor(QStringLiteral("#dee2e6"));
    look.borderWidth = 1;
    look.radius = 5;
    look.margin = QMargins(0, 4, 0, 4);
    setLook(look);
    setOnTap(std::move(onTap));
    setCursor(Qt::PointingHandCursor);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    auto *left = new QVBoxLayout;
    left->setSpacing(5);

    // The numbers with the status and sale-type pills beside them.
    auto *head = new QWidget(this);
    auto *flow = new FlowLayout(head, 8, 4);
    auto *number = new TextWidget(numberText(sale), lineStyle(15, 700), head);
    number->setObjectName(QStringLiteral("saleNumber"));
    number->setWordWrap(false);
    flow->addWidget(number);
    const SaleStatusModel status = App::getSaleStatus(sale.status_id.value_or(0));
    LabelStatusWidget::Params statusPill;
    statusPill.text = status.status_name.value_or(QString());
    statusPill.fill = colourOr(status.background, QStringLiteral("#4e90fe"));
    statusPill.color = colourOr(status.foreground, QStringLiteral("#FFFFFF"));
    statusPill.visible = status.status_name.has_value();
    auto *statusLabel = new LabelStatusWidget(statusPill, head);
    statusLabel->setObjectName(QStringLiteral("saleStatus"));
    flow->addWidget(statusLabel);
    LabelStatusWidget::Params typePill;
    typePill.text = translate(sale.sale_type.value_or(QString()));
    typePill.fill = LabelSaleTypeWidget::saleTypeColor(sale.sale_type.value_or(QString()));
    typePill.visible = sale.sale_type.has_value();
    auto *typeLabel = new LabelStatusWidget(typePill, head);
    typeLabel->setObjectName(QStringLiteral("saleType"));
    flow->addWidget(typeLabel);
    left->addWidget(head);

    const QString coupon = sale.coupon_number.value_or(QString());
    if (!coupon.isEmpty()) {
        LabelStatusWidget::Params p;
        p.text = translate(QStringLiteral("coupon")) + QStringLiteral(": #") + App::getValueCouponCodeFormat(coupon);
        p.fill = infoColor();
        auto *pill = new LabelStatusWidget(p, this);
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
    if (sale.guest_cover.value_or(0) > 0) {
        if (sale.table_name)
            place += QStringLiteral(", ");
        place += translate(QStringLiteral("guest_cover")) + QStringLiteral(" #") + QString::number(*sale.guest_cover);
    }
    if (!place.isEmpty()) {
        auto *w = new TextWidget(place, lineStyle(), this);
        w->setObjectName(QStringLiteral("salePlace"));
        left->addWidget(w);
    }

    const QString customer = sale.customer ? sale.customer->getCustomerName() : QString();
    if (!customer.isEmpty()) {
        auto *w = new TextWidget(
            translate(QStringLiteral("customer")) + QStringLiteral(":  ") + customer, lineStyle(), this);
        w->setObjectName(QStringLiteral("saleCustomer"));
        left->addWidget(w);
    }

    const bool closed = sale.is_closed == true;
    const QString by = closed ? sale.closed_by.value_or(QString()) : sale.created_by.value_or(QString());
    const std::optional<DateTime> on = closed ? sale.closed_date : sale.created_date;
    auto *byOn = new TextWidget(translate(QStringLiteral("by")) + QStringLiteral(":  ") + by + QLatin1Char(' ')
            + translate(QStringLiteral("on")) + QLatin1Char(' ') + App::dateTimeFormat(on),
        lineStyle(), this);
    byOn->setObjectName(QStringLiteral("saleByOn"));
    left->addWidget(byOn);

    const bool synced = sale.is_synced == true;
    TextWidget::Style syncStyle = lineStyle(12, 700);
    syncStyle.color = synced ? successColor() : dangerColor();
    auto *sync
        = new TextWidget(translate(synced ? QStringLiteral("synced") : QStringLiteral("not_synced")), syncStyle, this);
    sync->setObjectName(QStringLiteral("saleSynced"));
    left->addWidget(sync);
    row->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    right->setSpacing(4);
    auto *total
        = new TextWidget(App::mainCurrencyFormat(sale.temp_total_amount()), lineStyle(20, 700, Qt::AlignRight), this);
    total->setObjectName(QStringLiteral("saleTotal"));
    total->setWordWrap(false);
    right->addWidget(total);
    TextLabelWidget::Style qs;
    qs.size = 13;
    qs.labelColor = textColor();
    qs.valueColor = textColor();
    qs.valueWeight = 700;
    auto *quantity = new TextLabelWidget(translate(QStringLiteral("total_quantity")) + QStringLiteral(":"),
        App::numberFormat(sale.get_total_quantity()), qs, this);
    quantity->setObjectName(QStringLiteral("saleQuantity"));
    quantity->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    right->addWidget(quantity);
    right->addStretch(1);
    row->addLayout(right);
}

QStringList SaleReceiptReportCardWidget::texts() const
{
    QStringList out;
    for (const QWidget *w : findChildren<QWidget *>()) {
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
