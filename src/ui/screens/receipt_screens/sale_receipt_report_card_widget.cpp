#include "ui/screens/receipt_screens/sale_receipt_report_card_widget.h"

#include "core/app/app.h"
#include "core/constants/app_colors.h"
#include "core/extensions/hex_color.h"
#include "core/extensions/responsive_screen.h"
#include "core/languages/language.h"
#include "ui/widgets/label_status_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QString numberOf(const SaleModel &sale)
{
    if (sale.is_closed.value_or(false))
        return QStringLiteral("# ") + sale.document_number.value_or(QString()) + QStringLiteral(" (")
            + sale.sale_number.value_or(QString()) + QLatin1Char(')');
    return QStringLiteral("# ") + sale.sale_number.value_or(QString());
}

LabelStatusWidget *statusPill(const SaleModel &sale, QWidget *parent)
{
    const SaleStatusModel status = App::getSaleStatus(sale.status_id.value_or(0));
    LabelStatusWidget::Params p;
    p.text = status.status_name.value_or(QString());
    p.size = 11;
    p.fill = HexColor::fromHex(status.background.value_or(QStringLiteral("#4e90fe")));
    p.color = HexColor::fromHex(status.foreground.value_or(QStringLiteral("#FFFFFF")));
    return new LabelStatusWidget(p, parent);
}

TextWidget *line(const QString &text, double size, QWidget *parent, int weight = 400)
{
    TextWidget::Style st;
    st.size = size;
    st.color = textColor();
    st.weight = weight;
    st.wrap = true;
    return new TextWidget(text, st, parent);
}

QString byLine(const SaleModel &sale, const QString &separator)
{
    const bool closed = sale.is_closed.value_or(false);
    return translate(QStringLiteral("by")) + separator + (closed ? sale.closed_by : sale.created_by).value_or(QString())
        + QLatin1Char(' ') + translate(QStringLiteral("on")) + QLatin1Char(' ')
        + App::dateTimeFormat(closed ? sale.closed_date : sale.created_date);
}

} // namespace

SaleReceiptReportCardWidget::SaleReceiptReportCardWidget(
    const SaleModel &sale, std::function<void()> onTap, QWidget *parent)
    : TapSurface(parent), m_number(numberOf(sale))
{
    setObjectName(QStringLiteral("saleReceiptReportCard"));
    const auto &screen = currentScreen();
    m_wide = !screen || screen->width >= MyResponsiveScreen::desktopMinWidth;
    Look look;
    look.fill = Qt::white;
    if (m_wide) {
        look.borderColor = palette::grey300();
        look.borderWidth = 1;
        look.radius = 4;
        look.margin = QMargins(8, 4, 8, 4);
    }
    setLook(look);
    if (m_wide)
        buildWide(sale);
    else
        buildCompact(sale);
    for (QWidget *w : findChildren<QWidget *>())
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    setOnTap(std::move(onTap));
}

void SaleReceiptReportCardWidget::buildWide(const SaleModel &sale)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(20, 12, 20, 12);
    auto *left = new QVBoxLayout;
    left->setSpacing(3);

    auto *head = new QHBoxLayout;
    head->setSpacing(6);
    head->addWidget(line(m_number, 16, this, 700));
    head->addWidget(statusPill(sale, this));
    head->addWidget(new LabelSaleTypeWidget(translate(sale.sale_type.value_or(QString())), this));
    head->addStretch(1);
    left->addLayout(head);

    if (!sale.coupon_number.value_or(QString()).isEmpty()) {
        LabelStatusWidget::Params p;
        p.text = translate(QStringLiteral("coupon")) + QStringLiteral(": #")
            + App::getValueCouponCodeFormat(sale.coupon_number);
        p.size = 11;
        p.fill = infoColor();
        auto *coupon = new LabelStatusWidget(p, this);
        left->addWidget(coupon, 0, Qt::AlignLeft);
    }
    QString place;
    if (sale.table_name)
        place = translate(QStringLiteral("table")) + QStringLiteral(": ") + *sale.table_name;
    if (!sale.sale_seat.value_or(QString()).isEmpty())
        place += QStringLiteral("  | ") + translate(QStringLiteral("seat_number")) + QStringLiteral(": ")
            + *sale.sale_seat;
    if (sale.guest_cover.value_or(0) > 0)
        place += (sale.table_name ? QStringLiteral(", ") : QString()) + translate(QStringLiteral("guest_cover"))
            + QStringLiteral(" #") + QString::number(*sale.guest_cover);
    if (!place.isEmpty())
        left->addWidget(line(place, 13, this));
    if (!sale.customer_name.value_or(QString()).isEmpty()) {
        const QString name = sale.customer ? sale.customer->getCustomerName() : QString();
        left->addWidget(line(translate(QStringLiteral("customer")) + QStringLiteral(":  ") + name, 13, this));
    }
    left->addWidget(line(byLine(sale, QStringLiteral(":  ")), 12, this));
    const bool synced = sale.is_synced.value_or(false);
    auto *sync = line(translate(synced ? QStringLiteral("synced") : QStringLiteral("not_synced")), 12, this);
    sync->setColor(synced ? successColor() : dangerColor());
    left->addWidget(sync);
    row->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    auto *total = line(App::mainCurrencyFormat(sale.temp_total_amount()), 20, this, 700);
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total->setObjectName(QStringLiteral("receiptTotal"));
    right->addWidget(total);
    auto *qty = line(translate(QStringLiteral("total_quantity")) + QStringLiteral(": <b>")
            + App::numberFormat(sale.total_quantity) + QStringLiteral("</b>"),
        12, this);
    qty->setTextFormat(Qt::RichText);
    qty->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    right->addWidget(qty);
    right->addStretch(1);
    row->addLayout(right);
}

void SaleReceiptReportCardWidget::buildCompact(const SaleModel &sale)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    auto *left = new QVBoxLayout;
    left->setSpacing(2);
    auto *head = new QHBoxLayout;
    head->setSpacing(6);
    head->addWidget(line(m_number, 14, this, 700));
    head->addWidget(statusPill(sale, this));
    head->addWidget(new LabelSaleTypeWidget(sale.sale_type.value_or(QString()), this));
    head->addStretch(1);
    left->addLayout(head);
    left->addWidget(line(translate(QStringLiteral("opened")) + QStringLiteral(" : ")
            + sale.created_by.value_or(QString()) + QLatin1Char(' ') + translate(QStringLiteral("on"))
            + QLatin1Char(' ') + App::dateTimeFormat(sale.created_date),
        11, this));
    if (sale.is_closed.value_or(false)) {
        left->addWidget(line(translate(QStringLiteral("closed")) + QStringLiteral(" : ")
                + sale.closed_by.value_or(QString()) + QLatin1Char(' ') + translate(QStringLiteral("on"))
                + QLatin1Char(' ') + App::dateTimeFormat(sale.closed_date),
            11, this));
    }
    row->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    right->setSpacing(2);
    const bool synced = sale.is_synced.value_or(false);
    LabelStatusWidget::Params p;
    p.text = translate(synced ? QStringLiteral("synced") : QStringLiteral("not_synced"));
    p.size = 10;
    p.fill = synced ? successColor() : dangerColor();
    right->addWidget(new LabelStatusWidget(p, this), 0, Qt::AlignRight);
    auto *total = line(App::mainCurrencyFormat(sale.total_amount), 14, this, 700);
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total->setObjectName(QStringLiteral("receiptTotal"));
    right->addWidget(total);
    auto *qty = line(
        translate(QStringLiteral("total_quantity")) + QStringLiteral(" : ") + App::numberFormat(sale.total_quantity),
        11, this);
    qty->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    right->addWidget(qty);
    row->addLayout(right);
}

void SaleReceiptReportCardWidget::paintBox(QPainter &p, const QRectF &box)
{
    TapSurface::paintBox(p, box);
    if (!m_wide) {
        p.setPen(QPen(palette::grey300(), 1));
        p.drawLine(QPointF(box.left(), box.bottom() - 0.5), QPointF(box.right(), box.bottom() - 0.5));
    }
}
