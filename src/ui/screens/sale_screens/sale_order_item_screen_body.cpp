// The body of the phone's bill page, drawn again from the controller whenever the bill, its selected line,
// its table or its check-in time changes.

#include "ui/screens/sale_screens/sale_order_item_screen.h"

#include "core/app/app.h"
#include "core/constants/app_colors.h"
#include "core/languages/language.h"
#include "ui/screens/sale_screens/sale_controller_call.h"
#include "ui/screens/sale_screens/sale_information_widgets.h"
#include "ui/screens/sale_screens/sale_order_item_widgets.h"
#include "ui/screens/sale_screens/sale_screen_parts.h"
#include "ui/widgets/clear_layout.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The label lets mouse events through, so a tap on the words reaches the TapSurface below it. It
// is made without a parent and gets one when it is added to a surface's layout.
TextWidget *orderItemText(const QString &text, double size, const QColor &color, int weight = 400, bool italic = false,
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    TextWidget::Style st;
    st.size = size;
    st.color = color;
    st.weight = weight;
    st.italic = italic;
    st.alignment = align;
    auto *t = new TextWidget(text, st);
    t->setAttribute(Qt::WA_TransparentForMouseEvents);
    return t;
}

// Every coloured button of this page starts here, with its own fill and the same faint white
// ripple. It has no parent yet; the row it is added to gives it one.
TapSurface *filledSurface(const QColor &fill)
{
    auto *s = new TapSurface;
    TapSurface::Look look;
    look.fill = fill;
    look.ripple = QColor(255, 255, 255, 60);
    s->setLook(look);
    return s;
}

} // namespace

QString SaleOrderItemScreen::orderNewItemText() const
{
    return m_orderNewItemText ? m_orderNewItemText->text() : QString();
}

// Empty when the last rebuild drew no check-in row, because rebuildBody() resets the pointer and
// only addCheckInRow() sets it again.
QString SaleOrderItemScreen::checkOutText() const
{
    return m_checkOutText ? m_checkOutText->text() : QString();
}

// The total comes first and the payment label second, in the order addPayBar() appends them. The
// list is empty when no pay bar is drawn.
QStringList SaleOrderItemScreen::paymentTexts() const
{
    QStringList out;
    for (TextWidget *t : m_paymentTexts)
        out.append(t->text());
    return out;
}

// Throws away the whole column and builds it again from the controller's present state. The calls
// below run in the order the parts stand on the page, from top to bottom. Without a controller the
// old body is left as it is.
void SaleOrderItemScreen::rebuildBody()
{
    SaleController *c = m_controller;
    if (!c)
        return;
    // The scroll position has to be read while the old list still stands, before clearLayout()
    // takes it away. It is handed to the new list further down, so a redraw does not throw the
    // reader back to the top.
    const int scrolled = saleOrderItemScroll(m_lines);
    auto *col = static_cast<QVBoxLayout *>(m_body->layout());
    clearLayout(col);
    // These parts are built only under a condition, so their pointers are reset first. Otherwise a
    // bill without a check-in row or pay bar would keep pointers to widgets of the old body.
    m_duration = nullptr;
    m_checkOut = nullptr;
    m_checkOutText = nullptr;
    m_payBar = nullptr;
    m_payment = nullptr;
    m_submit = nullptr;
    // addPayBar() appends to this list and then lays out all it holds, so labels of the old bar
    // must not remain in it.
    m_paymentTexts.clear();

    addOrderNewItemRow(col);
    if (c->getIsCheckInTable())
        addCheckInRow(col);
    m_information = new SaleInformationWidged(saleInformationParams(c));
    col->addWidget(m_information);
    m_lines = saleOrderItemLines(c, col, scrolled, m_lastSelected, true);
    m_summary = new SaleSummaryDataWidget(saleSummaryParams(c, false));
    col->addWidget(m_summary);
    if (c->isVisibledSubmitSmallScreen())
        addPayBar(col);
}

void SaleOrderItemScreen::addOrderNewItemRow(QVBoxLayout *col)
{
    SaleController *c = m_controller;
    const SaleModel &sale = c->sale();
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_orderNewItem = filledSurface(palette::withOpacity(infoColor(), 0.3));
    m_orderNewItem->setObjectName(QStringLiteral("orderNewItem"));
    m_orderNewItem->setFixedHeight(40);
    auto *strip = new QHBoxLayout(m_orderNewItem);
    strip->setContentsMargins(8, 0, 8, 0);
    strip->setSpacing(4);
    auto *add = new IconLabel(QStringLiteral("add"), 18, dangerColor());
    add->setAttribute(Qt::WA_TransparentForMouseEvents);
    strip->addWidget(add);
    QString text = translate(QStringLiteral("order_new_item")) + QStringLiteral(" ");
    // Table 5 named A1 gives the order_new_item words followed by "(table #A1)", with "table"
    // translated. A missing table id counts as 0 and leaves the brackets out; a missing name
    // leaves nothing after the "#".
    if (sale.table_id.value_or(0) > 0) {
        text += QStringLiteral("(") + translate(QStringLiteral("table")) + QStringLiteral(" #")
            + sale.table_name.value_or(QString()) + QStringLiteral(")");
    }
    text += QStringLiteral(" ");
    // Seat 3 adds " | ", the seat_number words and ": 3". The value is read directly only because
    // the test has shown that it is there and not empty.
    if (!sale.sale_seat.value_or(QString()).isEmpty())
        text += QStringLiteral(" | ") + translate(QStringLiteral("seat_number")) + QStringLiteral(": ")
            + *sale.sale_seat;
    m_orderNewItemText = orderItemText(text, 13, dangerColor(), 700, true);
    strip->addWidget(m_orderNewItemText, 1);
    m_orderNewItem->setOnTap(saleCall(c, [](SaleController &s) { s.onOrderNewItemPressed(); }));
    row->addWidget(m_orderNewItem, 1);

    m_discount = filledSurface(palette::red100());
    m_discount->setObjectName(QStringLiteral("billDiscount"));
    m_discount->setFixedSize(60, 40);
    m_discount->setToolTip(translate(QStringLiteral("discount_on_bill")));
    auto *offer = new QHBoxLayout(m_discount);
    offer->setContentsMargins(0, 0, 0, 0);
    auto *icon = new IconLabel(QStringLiteral("local_offer"), 22, dangerColor());
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    offer->addWidget(icon, 0, Qt::AlignCenter);
    // When the bill discount is disabled the button keeps its place and colour but gets no tap
    // handler.
    if (!c->isDiscountBillDisabled())
        m_discount->setOnTap(saleCall(c, [](SaleController &s) { s.onSmallScreenBillDiscountPressed(); }));
    row->addWidget(m_discount);
    col->addLayout(row);
}

// Puts the duration, which takes the spare width, beside one button that either checks the table
// out or cancels the check-out.
void SaleOrderItemScreen::addCheckInRow(QVBoxLayout *col)
{
    SaleController *c = m_controller;
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 8, 0);
    row->setSpacing(4);
    m_duration = new SaleDurationWidget(saleDurationParams(c));
    row->addWidget(m_duration, 1);

    // On a check-in table "not checked out" is false until the bill is checked out.
    const bool cancelForm = c->isNotCheckedOut();
    // One flag, read once, picks the colour here and the label and handler below, so the three
    // must change together.
    m_checkOut = filledSurface(cancelForm ? QColor(0xCF, 0x75, 0x84) : QColor(0x01, 0x96, 0x8a));
    m_checkOut->setObjectName(QStringLiteral("checkOut"));
    m_checkOut->setMinimumSize(100, 45);
    auto *inner = new QHBoxLayout(m_checkOut);
    inner->setContentsMargins(10, 0, 10, 0);
    const QString label = cancelForm
        ? translate(QStringLiteral("cancel")) + QStringLiteral(" ") + translate(QStringLiteral("check_out"))
        : translate(QStringLiteral("check_out"));
    m_checkOutText = orderItemText(label, 14, Qt::white, 400, false, Qt::AlignCenter);
    inner->addWidget(m_checkOutText);
    // Once the invoice is printed the button stays visible but does nothing, in either form. A
    // missing print flag counts as not printed.
    if (!c->sale().is_print_invoice.value_or(false)) {
        m_checkOut->setOnTap(cancelForm ? saleCall(c, [](SaleController &s) { s.onCancelCheckOutPressed(); })
                                        : saleCall(c, [](SaleController &s) { s.onCheckOutPressed(); }));
    }
    row->addWidget(m_checkOut, 0, Qt::AlignVCenter);
    col->addLayout(row);
}

// Builds the payment surface and, in table mode, the submit button beside it. Both follow the same
// reading of the save check, so they are blocked or open together.
void SaleOrderItemScreen::addPayBar(QVBoxLayout *col)
{
    SaleController *c = m_controller;
    m_payBar = new QWidget;
    m_payBar->setObjectName(QStringLiteral("payBar"));
    m_payBar->setFixedHeight(70);
    auto *row = new QHBoxLayout(m_payBar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_payment = filledSurface(successColor());
    m_payment->setObjectName(QStringLiteral("payment"));
    auto *pay = new QVBoxLayout(m_payment);
    pay->setContentsMargins(8, 4, 8, 4);
    pay->setSpacing(0);
    m_paymentTexts.append(orderItemText(
        App::mainCurrencyFormat(c->sale().get_total_amount()), 24, lightColor(), 700, false, Qt::AlignCenter));
    m_paymentTexts.append(orderItemText(
        QStringLiteral(" ") + translate(QStringLiteral("payment")), 14, lightColor(), 400, false, Qt::AlignCenter));
    // Equal stretches above and below keep the two labels in the middle of the 70 pixel bar.
    pay->addStretch(1);
    for (TextWidget *t : m_paymentTexts)
        pay->addWidget(t);
    pay->addStretch(1);
    // A station that may take payment here opens the payment page; otherwise the total in every currency.
    // Neither while the server is asked whether the bill's last post went through.
    const bool checking = c->isCheckingSaveOutcome();
    if (!checking) {
        m_payment->setOnTap(saleCall(c, [](SaleController &s) {
            // The station's right to take payment is read at the tap, not when the bar is drawn,
            // so a change counts without a rebuild.
            if (App::orderStationAllowPayment())
                s.onSmallScreenPaymentPressed();
            else
                s.onPaymentModalPressed();
        }));
    }
    row->addWidget(m_payment, 7);

    if (SaleController::isTableMode()) {
        // An empty function stands in for the handler during the save check, so the button keeps
        // its place in the bar.
        m_submit
            = saleSubmitButton(checking ? std::function<void()> {}
                                        : saleCall(c, [](SaleController &s) { s.onSmallScreenSubmitOrderPressed(); }));
        // With this width fixed, the payment surface takes the rest of the row, or all of it
        // outside table mode.
        m_submit->setFixedWidth(120);
        // A double tap is one gesture that submits nothing.
        m_submit->setDoubleTapSwallowed(true);
        row->addWidget(m_submit);
    }
    col->addWidget(m_payBar);
}
