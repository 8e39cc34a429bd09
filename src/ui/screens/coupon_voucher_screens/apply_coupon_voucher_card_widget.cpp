/*
 * Draws the coupon card and wires its controls to the coupon controller. The constructor reads the
 * scan mode, the voucher and canAccept() once and creates only the widgets that fit them, so a
 * change in any of these takes a new card. Only the code field stays live: it and the controller's
 * codeTextController copy each other's text. Taps and the Return key are passed on to the
 * controller, and paintEvent() paints the teal background beneath the child widgets.
 */
#include "ui/screens/coupon_voucher_screens/apply_coupon_voucher_card_widget.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/constants/app_colors.h"
#include "core/controllers/widget_controllers/text_editing_controller.h"
#include "core/languages/language.h"
#include "core/models/uuid.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

const QColor kTeal(0x00, 0x80, 0x80);
const QColor kRed(0xF4, 0x43, 0x36);
const QString kCodeFamily = QStringLiteral("Roboto");

TextWidget *cardText(const QString &value, double size, int weight, QWidget *parent,
    const std::optional<QString> &family = std::nullopt, const QColor &color = Qt::white)
{
    TextWidget::Style st;
    st.size = size;
    st.weight = weight;
    st.color = color;
    st.fontFamily = family;
    st.alignment = Qt::AlignCenter;
    return new TextWidget(value, st, parent);
}

TapSurface *stripIcon(
    const QString &glyph, const QString &tooltip, const QString &name, std::function<void()> onTap, QWidget *parent)
{
    auto *b = new TapSurface(parent);
    b->setObjectName(name);
    // Half of the 30 pixel side is the radius of 15 set below, which makes the tap area a circle.
    b->setFixedSize(30, 30);
    TapSurface::Look look;
    look.radius = 15;
    b->setLook(look);
    auto *l = new QHBoxLayout(b);
    l->setContentsMargins(0, 0, 0, 0);
    auto *icon = new IconLabel(glyph, 20, kRed, b);
    // The icon lets mouse events through, so a press on the glyph reaches the TapSurface beneath
    // it.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->addWidget(icon, 0, Qt::AlignCenter);
    b->setToolTip(tooltip);
    b->setOnTap(std::move(onTap));
    return b;
}

bool hasCode(const CouponVoucherModel &v)
{
    // A missing number and an empty one both count as no code.
    return v.coupon_number && !v.coupon_number->isEmpty();
}

} // namespace

SaleCouponVoucherCardWidget::SaleCouponVoucherCardWidget(const CouponVoucherModel &couponVoucher, QWidget *parent)
    : QWidget(parent), m_couponVoucher(couponVoucher),
      m_controller(Registry::instance().put<SaleApplyCouponVoucherController>())
{
    setObjectName(QStringLiteral("saleCouponVoucherCard"));
    setFixedSize(330, 200);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(10, 10, 10, 10);
    col->setSpacing(4);
    // The callbacks below hold this guarded pointer and do nothing once the controller is gone.
    QPointer<SaleApplyCouponVoucherController> c = m_controller;
    const bool scan = m_controller->isScanMode();

    m_title = cardText(translate(QStringLiteral("coupon")).toUpper(), 16, 700, this);
    m_title->setObjectName(QStringLiteral("couponTitle"));
    col->addWidget(m_title);
    auto *divider = new QFrame(this);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: white; border: none;"));
    col->addWidget(divider);

    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("couponStrip"));
    strip->setFixedHeight(30);
    strip->setAttribute(Qt::WA_StyledBackground);
    strip->setStyleSheet(QStringLiteral("#couponStrip { background: white; }"));
    auto *sl = new QHBoxLayout(strip);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->setSpacing(0);
    // The button shows the mode a tap leads to, not the current one: in scan mode it carries the
    // input icon and the matching tooltip.
    m_toggle = stripIcon(
        scan ? QStringLiteral("input") : QStringLiteral("document_scanner"),
        translate(scan ? QStringLiteral("switch_to_input") : QStringLiteral("switch_to_scan")),
        QStringLiteral("modeToggle"),
        [c] {
            if (c)
                c->onScanModeToggled();
        },
        strip);
    sl->addWidget(m_toggle);
    if (scan) {
        m_code = cardText(m_couponVoucher.coupon_number.value_or(QString()), 14, 700, strip, kCodeFamily, textColor());
        m_code->setObjectName(QStringLiteral("couponCode"));
        sl->addWidget(m_code, 1);
        // Keeps the code centred on the strip.
        sl->addSpacing(30);
    } else {
        m_field = new QLineEdit(strip);
        m_field->setObjectName(QStringLiteral("codeField"));
        m_field->setAlignment(Qt::AlignCenter);
        m_field->setFrame(false);
        QFont font = appFont(14, 700);
        // The app font's family comes second, as the fallback for characters the first family
        // lacks.
        font.setFamilies({ kCodeFamily, font.family() });
        m_field->setFont(font);
        m_field->setStyleSheet(
            QStringLiteral("QLineEdit { border: none; background: transparent; color: %1; }").arg(textColor().name()));
        // The typed text lives in the controller's holder, so a card built anew starts with what
        // was entered in the previous one.
        TextEditingController *holder = m_controller->codeTextController;
        m_field->setText(holder->text());
        // textEdited is emitted for the user's edits only, not for setText(), so text coming from
        // the holder is not sent back to it.
        connect(m_field, &QLineEdit::textEdited, holder, &TextEditingController::setText);
        // With the field as context the connection ends when the field is destroyed, while the
        // holder may live on. The comparison skips the echo of the user's own typing, since
        // setText() would move the cursor to the end.
        connect(holder, &TextEditingController::textChanged, m_field, [this](const QString &t) {
            if (m_field->text() != t)
                m_field->setText(t);
        });
        connect(m_field, &QLineEdit::returnPressed, this, [this, c] {
            if (c)
                c->onApplyCouponVoucherSubmited(m_field->text());
        });
        sl->addWidget(m_field, 1);
        m_keyboard = stripIcon(
            QStringLiteral("keyboard"), translate(QStringLiteral("search")), QStringLiteral("keyboardButton"),
            [c] {
                if (c)
                    c->onTextInput();
            },
            strip);
        sl->addWidget(m_keyboard);
    }
    col->addWidget(strip);
    col->addStretch(1);

    const bool code = hasCode(m_couponVoucher);
    // The label is created even without a code and then hidden, so displayCodeText() can read it
    // in either case and gives an empty string.
    m_displayCode = cardText(
        code ? App::getValueCouponCodeFormat(m_couponVoucher.coupon_number) : QString(), 24, 700, this, kCodeFamily);
    m_displayCode->setObjectName(QStringLiteral("couponDisplayCode"));
    m_displayCode->setVisible(code);
    col->addWidget(m_displayCode);
    QString detail;
    if (!code) {
        detail = translate(QStringLiteral("input_code_or_scan_code_card"));
    } else {
        // A code the server has not (or not yet) matched to a voucher has no expiry to name.
        const bool isVoucher = !uuid::isEmpty(m_couponVoucher.id.value_or(QString()));
        QString expiry;
        if (isVoucher && m_couponVoucher.unlimited == true)
            expiry = translate(QStringLiteral("never_expires"));
        else if (isVoucher)
            expiry = App::dateFormat(m_couponVoucher.expiry_date);
        // For a code without a matched voucher the expiry is still empty here, so the line ends
        // after the colon.
        detail = translate(QStringLiteral("expiry_on_date")) + QStringLiteral(": ") + expiry;
    }
    m_detail = cardText(detail, code ? 12 : 15, 400, this);
    m_detail->setObjectName(QStringLiteral("couponDetail"));
    m_detail->setWordWrap(true);
    col->addWidget(m_detail);
    col->addStretch(1);

    // The balance and accept belong to the server's voucher only, never to the placeholder of a lookup.
    if (m_controller->canAccept()) {
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        m_balance = cardText(translate(QStringLiteral("balance")) + QStringLiteral(": ") + c->couponCreditBalance(), 16,
            400, this, kCodeFamily);
        m_balance->setObjectName(QStringLiteral("couponBalance"));
        // cardText() centres its text; the balance is moved to the left because it shares the row
        // with the accept button.
        m_balance->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        row->addWidget(m_balance, 1);
        m_accept = new TapSurface(this);
        m_accept->setObjectName(QStringLiteral("acceptButton"));
        m_accept->setMinimumWidth(70);
        m_accept->setFixedHeight(34);
        TapSurface::Look look;
        look.radius = 20;
        look.borderColor = Qt::white;
        look.borderWidth = 1;
        look.ripple = QColor(255, 255, 255, 60);
        m_accept->setLook(look);
        auto *al = new QHBoxLayout(m_accept);
        al->setContentsMargins(12, 0, 12, 0);
        auto *check = new IconLabel(QStringLiteral("check"), 22, Qt::white, m_accept);
        check->setAttribute(Qt::WA_TransparentForMouseEvents);
        al->addWidget(check, 0, Qt::AlignCenter);
        m_accept->setToolTip(translate(QStringLiteral("accept")));
        m_accept->setOnTap([c] {
            if (c)
                c->onAcceptPressed();
        });
        row->addWidget(m_accept, 0, Qt::AlignRight | Qt::AlignVCenter);
        col->addLayout(row);
    }
}

QString SaleCouponVoucherCardWidget::titleText() const
{
    return m_title->text();
}

QString SaleCouponVoucherCardWidget::codeText() const
{
    // The label exists in scan mode only; in input mode the text is in codeField() and this
    // returns an empty string.
    return m_code ? m_code->text() : QString();
}

QString SaleCouponVoucherCardWidget::displayCodeText() const
{
    return m_displayCode->text();
}

QString SaleCouponVoucherCardWidget::detailText() const
{
    return m_detail->text();
}

QString SaleCouponVoucherCardWidget::balanceText() const
{
    // The balance label is created only when canAccept() held during construction.
    return m_balance ? m_balance->text() : QString();
}

void SaleCouponVoucherCardWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 10, 10);
    // The clip has to be set before anything is painted, as it cuts both the fill and the dots to
    // the rounded corners.
    p.setClipPath(clip);
    const QRectF box(rect());
    // At 330 by 200 the radius is 0.9 * 330 / 2 = 148.5. Both stops have the same colour, so the
    // fill is even.
    QRadialGradient g(box.center(), 0.9 * std::max(box.width(), box.height()) / 2);
    g.setColorAt(0, kTeal);
    g.setColorAt(1, kTeal);
    p.fillRect(box, g);
    // The dotted texture over the teal, at a fifth of full strength.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 51));
    for (double y = 5; y < box.height(); y += 10) {
        // Every second row is moved by half the 10 pixel spacing. At y = 5, int(0.5) is 0 and the
        // dots start at x = 5; at y = 15, int(1.5) is 1 and they start at x = 10. A card 200 high
        // gets 20 rows, the last at y = 195.
        const double shift = int(y / 10) % 2 ? 5 : 0;
        for (double x = 5 + shift; x < box.width(); x += 10)
            p.drawEllipse(QPointF(x, y), 1.2, 1.2);
    }
}
