/*
 * Builds the refund side of the voucher screens: a tab that waits for a scanned code and a dialog
 * that takes the refund amount. The tab hands non-empty scans to the refund controller. The dialog
 * is assembled from a map of route arguments, and its modal reports new amounts through the
 * caller's callback. Typing and the on-screen keyboard are two ways into the same state: both
 * store the text in m_value first, tell the callback, then redraw the balance from it.
 */
#include "ui/screens/coupon_voucher_screens/widgets/coupon_voucher_refund_widgets.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/app/registry.h"
#include "core/constants/app_colors.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_refund_controller.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_routes.h"
#include "core/languages/language.h"
#include "core/services/app_service/i_app_service.h"
#include "ui/widgets/barcode_listener.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/label_status_widget.h"
#include "ui/widgets/text_input/text_field_widget.h"
#include "ui/widgets/text_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

CouponVoucherRefundScreenWidget::CouponVoucherRefundScreenWidget(QWidget *parent)
    : QWidget(parent), m_controller(Registry::instance().find<CouponVoucherRefundController>())
{
    setObjectName(QStringLiteral("couponVoucherRefundScreenWidget"));
    setFocusPolicy(Qt::StrongFocus);
    auto *col = new QVBoxLayout(this);
    col->addStretch(1);
    auto *icon = new QLabel(this);
    icon->setPixmap(materialIcon(QStringLiteral("qr_code_scanner"), dangerColor(), 96).pixmap(96, 96));
    col->addWidget(icon, 0, Qt::AlignHCenter);
    TextWidget::Style st;
    st.color = dangerColor();
    st.size = 18;
    st.weight = 600;
    st.alignment = Qt::AlignCenter;
    auto *prompt = new TextWidget(translate(QStringLiteral("please_scan_code_for_refund")), st, this);
    prompt->setObjectName(QStringLiteral("refundPrompt"));
    col->addWidget(prompt, 0, Qt::AlignHCenter);
    col->addStretch(1);
    // The handler keeps a guarded pointer, so a scan that arrives after the controller is
    // destroyed does nothing.
    QPointer<CouponVoucherRefundController> c = m_controller;
    m_listener = new BarcodeListener(
        [c](const QString &code) {
            if (c && !code.isEmpty())
                c->onScannerRead(code);
        },
        this);
}

// Focus is taken on show rather than once in the constructor, so coming back from another tab
// claims it again.
void CouponVoucherRefundScreenWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}

CouponVoucherRefundModal::CouponVoucherRefundModal(const CouponVoucherTransactionModel &transaction,
    const QString &value, std::function<void(const QString &)> onValueChanged, QWidget *parent)
    : QWidget(parent), m_transaction(transaction), m_value(value), m_onValueChanged(std::move(onValueChanged))
{
    setObjectName(QStringLiteral("couponVoucherRefundModal"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    LabelStatusWidget::Params sp;
    sp.text = QStringLiteral("# ") + App::getValueCouponCodeFormat(transaction.coupon_number);
    sp.fill = dangerColor();
    sp.size = 16;
    sp.weight = 700;
    sp.radius = 6;
    sp.padding = QMargins(12, 4, 12, 4);
    auto *pill = new LabelStatusWidget(sp, this);
    pill->setObjectName(QStringLiteral("refundCode"));
    col->addWidget(pill, 0, Qt::AlignLeft);
    TextWidget::Style st;
    st.color = textColor();
    st.size = 16;
    st.weight = 600;
    // The label starts empty because its text depends on the amount; the redraw() at the end of
    // the constructor fills it.
    m_balance = new TextWidget(QString(), st, this);
    m_balance->setObjectName(QStringLiteral("refundBalance"));
    col->addWidget(m_balance);
    TextFieldWidget::Options o;
    o.isAllowOnlyNumeric = true;
    o.textInputType = TextInputType::Number;
    o.label = translate(QStringLiteral("refund_amount")) + QStringLiteral(":");
    o.hintText = translate(QStringLiteral("refund_amount"));
    o.isUseLabelText = true;
    o.autofocus = true;
    o.icon = IconGlyph { QStringLiteral("dialpad") };
    // m_value has to change before redraw(), which reads it and not the field.
    o.onValueChanged = [this](const QString &text) {
        m_value = text;
        if (m_onValueChanged)
            m_onValueChanged(text);
        redraw();
    };
    // The keyboard may answer after the dialog has closed, so its callbacks hold a guarded pointer
    // and drop the text once the modal is gone.
    QPointer<CouponVoucherRefundModal> self(this);
    o.onIconPressed = [self](const QString &current) {
        if (!self || !locator().isRegistered<IAppService>())
            return;
        // Reached only with an app service registered; without one the icon does nothing and the
        // amount can still be typed.
        locator().get<IAppService>().onKeyboardShow(
            translate(QStringLiteral("price")),
            [self](const QString &text) {
                if (self)
                    self->setValue(text);
            },
            current, true);
    };
    m_field = new TextFieldWidget(m_value, o, this);
    m_field->setObjectName(QStringLiteral("refundAmount"));
    col->addWidget(m_field);
    redraw();
}

// Entry point for text that was not typed into the field, such as the keyboard's answer. It
// updates the stored value, the field and the caller in turn, so the three agree before the
// balance is redrawn.
void CouponVoucherRefundModal::setValue(const QString &text)
{
    m_value = text;
    m_field->setControllerInput(text);
    if (m_onValueChanged)
        m_onValueChanged(text);
    redraw();
}

QString CouponVoucherRefundModal::balanceText() const
{
    return m_balance->text();
}

// The figure comes from the controller's static helper, which gets the transaction and the raw
// text, so how an empty or odd amount is read is decided there and not here.
void CouponVoucherRefundModal::redraw()
{
    m_balance->setText(translate(QStringLiteral("total_balance")) + QStringLiteral(": ")
        + CouponVoucherRefundController::balanceText(m_transaction, m_value));
}

// Returns a card with no parent, so the caller must take ownership of it. Keys absent from the map
// yield default values, such as an empty amount or a default transaction.
QWidget *buildCouponVoucherRefundDialog(const QVariantMap &args)
{
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("couponVoucherRefundDialog"));
    // The selector is tied to the object name set above, which keeps the white background and
    // rounded corners off the child widgets. Change both together.
    card->setStyleSheet(QStringLiteral("#couponVoucherRefundDialog { background: white; border-radius: 8px; }"));
    card->setMinimumWidth(360);
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(24, 20, 24, 16);
    col->setSpacing(16);
    TextWidget::Style title;
    title.size = 18;
    title.weight = 700;
    title.color = textColor();
    col->addWidget(new TextWidget(translate(QStringLiteral("refund_amount")), title, card));
    // The callback may be empty, so the wrapper below tests it before calling.
    const UiValueCallback onChanged = args.value(coupon_voucher_routes::argOnValueChanged).value<UiValueCallback>();
    col->addWidget(new CouponVoucherRefundModal(
        args.value(coupon_voucher_routes::argTransaction).value<CouponVoucherTransactionModel>(),
        args.value(coupon_voucher_routes::argValue).toString(),
        [onChanged](const QString &text) {
            if (onChanged)
                onChanged(text);
        },
        card));
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    // One key drives both caption and object name: "accept" gives the translated word and the name
    // refund_accept. The buttons get the card as parent explicitly, because the row joins the
    // card's layout only afterwards.
    auto button = [card, row](const QString &key, const QColor &color, const UiCallback &onTap) {
        ButtonWidget::Options o;
        o.text = translate(key);
        o.fontSize = 14;
        o.background = color;
        o.radius = 5;
        o.height = 40;
        o.width = 100;
        o.onTap = onTap;
        auto *b = new ButtonWidget(o, card);
        b->setObjectName(QStringLiteral("refund_") + key);
        row->addWidget(b);
    };
    // Neither button closes the card itself: a tap just gets the callback from the arguments, so
    // closing the dialog is up to the caller.
    button(QStringLiteral("cancel"), dangerColor(), args.value(coupon_voucher_routes::argOnCancel).value<UiCallback>());
    button(
        QStringLiteral("accept"), successColor(), args.value(coupon_voucher_routes::argOnAccept).value<UiCallback>());
    col->addLayout(row);
    return card;
}
