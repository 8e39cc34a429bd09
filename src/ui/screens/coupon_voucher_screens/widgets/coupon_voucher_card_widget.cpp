/*
 * Draws one voucher transaction as a card, and the plain framed box used for cards with other
 * content. The card copies the transaction and builds its child widgets once in the constructor,
 * in three columns: QR code, details with labels, and amounts. It has no way to update them, so
 * changed data needs a new card. Clicks on the card or its print button hand the stored copy to
 * the caller's handlers.
 */
#include "ui/screens/coupon_voucher_screens/widgets/coupon_voucher_card_widget.h"

#include "core/app/app.h"
#include "core/constants/app_colors.h"
#include "core/languages/language.h"
#include "ui/screens/coupon_voucher_screens/widgets/qr_code_widget.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/label_status_widget.h"
#include "ui/widgets/text_widget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QColor kDeletedTint(0xff, 0xeb, 0xee);

// Makes a text that wraps by default; callers that need a single line, such as the expiry date and
// the amount, turn wrapping off afterwards.
TextWidget *text(
    const QString &value, double size, QWidget *parent, int weight = 400, const QColor &color = textColor())
{
    TextWidget::Style st;
    st.color = color;
    st.size = size;
    st.weight = weight;
    st.wrap = true;
    return new TextWidget(value, st, parent);
}

} // namespace

// Content goes into column(); the margins keep it clear of the border drawn in paintEvent().
CardContentWidget::CardContentWidget(const QColor &background, QWidget *parent)
    : QWidget(parent), m_background(background)
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(12, 10, 12, 10);
    m_column->setSpacing(6);
}

void CardContentWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xe0, 0xe0, 0xe0), 1));
    p.setBrush(m_background);
    // The one-pixel pen is centred on the outline, so the outline moves in by half a pixel. For a
    // box 100 wide it runs from 0.5 to 99.5, and the border fills the first and last pixel columns
    // exactly instead of being cut off or blurred.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

CouponVoucherCardWidget::CouponVoucherCardWidget(
    const CouponVoucherTransactionModel &transaction, Handler onTap, Handler onPrint, bool isDeleted, QWidget *parent)
    : QWidget(parent), m_transaction(transaction), m_onTap(std::move(onTap)), m_onPrint(std::move(onPrint)),
      m_deleted(isDeleted)
{
    setObjectName(QStringLiteral("couponVoucherCard"));
    // The hand cursor appears only when a tap would do something.
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
    const CouponVoucherTransactionModel &t = m_transaction;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(8);

    // The symbol and the text below it use the same formatted code, so what is scanned matches
    // what is read.
    const QString code = App::getValueCouponCodeFormat(t.coupon_number);
    auto *qrColumn = new QVBoxLayout;
    qrColumn->setSpacing(2);
    m_qr = new QrCodeWidget(code, 64, this);
    qrColumn->addWidget(m_qr, 0, Qt::AlignHCenter);
    auto *codeText = text(code, 11, this, 600);
    codeText->setObjectName(QStringLiteral("codeText"));
    qrColumn->addWidget(codeText, 0, Qt::AlignHCenter);
    row->addLayout(qrColumn);
    auto *rule = new QFrame(this);
    rule->setFrameShape(QFrame::VLine);
    rule->setFixedWidth(1);
    rule->setStyleSheet(QStringLiteral("background: #e0e0e0; border: none;"));
    row->addWidget(rule);

    auto *middle = new QVBoxLayout;
    middle->setSpacing(3);
    middle->addWidget(text(
        translate(QStringLiteral("document_number")) + QStringLiteral(": ") + numberOrNew(t.document_number), 14, this, 600));
    // The shift part falls back piece by piece: a missing name gives the fixed word NONE and a
    // missing or empty number gives the translated "new", so a shift with neither ends in
    // "NONE(new)".
    middle->addWidget(text(QStringLiteral("- ") + translate(QStringLiteral("working_day")) + QStringLiteral(": ")
            + App::dateFormat(t.working_date) + QStringLiteral("(") + numberOrNew(t.working_day_number) + QStringLiteral(")")
            + QStringLiteral(" | ") + translate(QStringLiteral("shift")) + QStringLiteral(": ")
            + t.shift_name.value_or(QStringLiteral("NONE")) + QStringLiteral("(") + numberOrNew(t.cashier_shift_number)
            + QStringLiteral(")"),
        12, this, 400, textSecondColor()));
    auto *expiryRow = new QHBoxLayout;
    expiryRow->setSpacing(0);
    // The flag is optional, and only an explicit true counts as unlimited. A transaction without
    // the flag shows the expiry date.
    if (t.unlimited == true) {
        expiryRow->addWidget(
            text(QStringLiteral("- ") + translate(QStringLiteral("never_expires")), 12, this, 400, textSecondColor()));
    } else {
        expiryRow->addWidget(text(QStringLiteral("- ") + translate(QStringLiteral("expiry_on")) + QStringLiteral(": "),
            12, this, 400, textSecondColor()));
        auto *date = text(App::dateTimeFormat(t.transaction_expiry_date), 12, this, 400, dangerColor());
        date->setWordWrap(false);
        date->setObjectName(QStringLiteral("expiryText"));
        expiryRow->addWidget(date);
    }
    expiryRow->addStretch(1);
    middle->addLayout(expiryRow);

    // The labels wrap on narrow windows, so the amount keeps its room.
    auto *labelBox = new QWidget(this);
    auto *labels = new FlowLayout(labelBox, 6, 4);
    labels->setContentsMargins(0, 0, 0, 0);
    // Without a print handler, or on a deleted card, no button is made and printButton() stays
    // null, so callers must test it.
    if (m_onPrint && !m_deleted) {
        auto *print = new QToolButton(labelBox);
        print->setObjectName(QStringLiteral("printButton"));
        print->setToolTip(translate(QStringLiteral("print")));
        print->setIcon(materialIcon(QStringLiteral("print"), infoColor(), 22));
        print->setAutoRaise(true);
        print->setCursor(Qt::PointingHandCursor);
        connect(print, &QToolButton::clicked, this, [this] {
            if (m_onPrint)
                m_onPrint(m_transaction);
        });
        m_print = print;
        labels->addWidget(print);
    }
    // Adds one coloured label to the flow. Labels appear in the order of the calls, after the
    // print button if there is one, and the object name lets other code find them.
    auto label = [&](const QString &value, const QColor &fill, const QString &name) {
        LabelStatusWidget::Params sp;
        sp.text = value;
        sp.fill = fill;
        sp.size = 11;
        auto *l = new LabelStatusWidget(sp, labelBox);
        l->setObjectName(name);
        labels->addWidget(l);
    };
    // A missing sync flag is treated as not synced.
    const bool synced = t.is_synced == true;
    label(translate(synced ? QStringLiteral("synced") : QStringLiteral("not_synced")),
        synced ? successColor() : dangerColor(), QStringLiteral("syncMark"));
    label(
        App::textTranslate(t.payment_type_name_en, t.payment_type_name_kh), infoColor(), QStringLiteral("paymentType"));
    if (m_deleted)
        label(translate(QStringLiteral("deleted")), dangerColor(), QStringLiteral("deletedMark"));
    middle->addWidget(labelBox);
    // The middle column takes the spare width, which leaves the QR code and the amounts at their
    // natural size.
    row->addLayout(middle, 1);

    auto *right = new QVBoxLayout;
    right->setSpacing(2);
    // The top-up is formatted in the transaction's own currency, with id 0 when none is set, while
    // the refund below uses the main currency.
    auto *amount = text(App::currencyFormat(t.currency_id.value_or(0), t.top_up_amount), 20, this, 700, successColor());
    amount->setObjectName(QStringLiteral("amountText"));
    amount->setWordWrap(false);
    amount->setToolTip(translate(QStringLiteral("top_up_amount")));
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    right->addWidget(amount, 0, Qt::AlignRight);
    // The refund line needs an amount above zero: a missing value counts as 0.0 and shows nothing,
    // and 5 shows the formatted amount after a minus sign. Deleted cards leave it out.
    if (!m_deleted && t.refund_amount.value_or(0.0) > 0) {
        auto *refund = text(translate(QStringLiteral("refund_amount")) + QStringLiteral(":  - ")
                + App::mainCurrencyFormat(t.refund_amount),
            12, this, 600, dangerColor());
        refund->setObjectName(QStringLiteral("refundText"));
        refund->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        right->addWidget(refund, 0, Qt::AlignRight);
    }
    right->addStretch(1);
    row->addLayout(right);
}

// Searches the whole child tree, so texts inside nested widgets count too, provided a TextWidget
// shows them.
QStringList CouponVoucherCardWidget::texts() const
{
    QStringList out;
    for (const TextWidget *t : findChildren<TextWidget *>())
        out << t->text();
    return out;
}

// The same path as a mouse click, open to callers that have no mouse event. Without a handler it
// does nothing.
void CouponVoucherCardWidget::tap()
{
    if (m_onTap)
        m_onTap(m_transaction);
}

void CouponVoucherCardWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the widget that was pressed, even when the pointer has left it. The
    // bounds test therefore lets a user cancel a tap by dragging off the card.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        tap();
    QWidget::mouseReleaseEvent(event);
}

void CouponVoucherCardWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xe0, 0xe0, 0xe0), 1));
    p.setBrush(m_deleted ? kDeletedTint : QColor(Qt::white));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

// A missing value and an empty string are treated alike, as both mean no number has been given. A
// value such as "0" is not empty and is shown as it is.
QString numberOrNew(const std::optional<QString> &value)
{
    return value && !value->isEmpty() ? *value : translate(QStringLiteral("new"));
}
