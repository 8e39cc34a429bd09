#include "ui/screens/coupon_voucher_screens/apply_coupon_voucher_widget.h"

#include "core/app/app.h"
#include "ui/widgets/barcode_listener.h"
#include "ui/widgets/dismiss_gestures.h"

#include <QLineEdit>
#include <QVBoxLayout>

ApplyCouponVoucherWidget::ApplyCouponVoucherWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("applyCouponVoucherWidget"));
    // The dialog: no title, round corners, closed by a tap beside it or Escape.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#applyCouponVoucherWidget { background: white; border-radius: 10px; }"));
    new TapOutsideCloses(this);
    setFocusPolicy(Qt::StrongFocus);
    auto *col = new QVBoxLayout(this);
    // Narrow enough for a phone's 400 wide window around the 330 wide card.
    col->setContentsMargins(14, 14, 14, 14);
    m_listener = new BarcodeListener([this](const QString &code) { onBarcodeScanned(code); }, this);
    SaleApplyCouponVoucherController *c = m_controller.get();
    connect(&c->couponVoucher, &ObservableBase::changed, this, [this] { m_rebuildCall.request(); });
    connect(&c->isScanMode, &ObservableBase::changed, this, [this] { m_rebuildCall.request(); });
    rebuild();
}

void ApplyCouponVoucherWidget::onBarcodeScanned(const QString &code)
{
    // Typing in the code field stays the field's; only a scanner's burst arrives here.
    if (SaleApplyCouponVoucherController *c = m_controller.get())
        c->onBarcodeScanned(code);
}

void ApplyCouponVoucherWidget::rebuild()
{
    SaleApplyCouponVoucherController *c = m_controller.get();
    if (!c)
        return;
    delete m_card.data();
    m_card = new SaleCouponVoucherCardWidget(c->couponVoucher().value_or(CouponVoucherModel {}), this);
    layout()->addWidget(m_card);
    focusCodeField();
}

void ApplyCouponVoucherWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Built before the dialog put it on screen: the field takes the focus once it shows.
    focusCodeField();
}

void ApplyCouponVoucherWidget::focusCodeField()
{
    if (!isVisible())
        return;
    if (m_card && m_card->codeField())
        m_card->codeField()->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

