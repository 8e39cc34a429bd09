/*
 * Draws one editable top-up row and keeps it in step with its state object. Input from the amount
 * field, the payment dropdown, the checkbox and the delete button goes to the state, whose redraw
 * signal leads back to redraw(). That method rebuilds the row's contents around the lasting amount
 * field and uses m_redrawing to keep its own writes to that field from counting as input.
 * Separately, the row turns from side by side to stacked when its window gets narrow.
 */
#include "ui/screens/coupon_voucher_screens/widgets/coupon_voucher_transaction_item_widget.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/constants/app_colors.h"
#include "core/languages/language.h"
#include "core/services/app_service/i_app_service.h"
#include "ui/screens/coupon_voucher_screens/widgets/coupon_voucher_card_widget.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/text_input/dropdown_button_widget.h"
#include "ui/widgets/text_input/text_field_widget.h"
#include "ui/widgets/text_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QColor kRowTint(0xff, 0xf1, 0xf1);
// Window width in pixels below which the row stacks: 699 stacks, 700 stays side by side.
constexpr int kNarrowWindow = 700;

// Text wraps by default; the expiry date turns this off for itself.
TextWidget *line(const QString &value, QWidget *parent, const QColor &color = textColor(), int weight = 400)
{
    TextWidget::Style st;
    st.color = color;
    st.size = 13;
    st.weight = weight;
    st.wrap = true;
    return new TextWidget(value, st, parent);
}

} // namespace

// The state is created in the initializer list as a child of this widget, because the constructor
// body and the handlers set up there read from it.
CouponVoucherTransactionItemWidget::CouponVoucherTransactionItemWidget(CouponVoucherTransactionModel *transaction,
    int transactionCount, std::vector<PaymentTypeModel> paymentTypes,
    CouponVoucherTransactionItemState::Callback onDelete, CouponVoucherTransactionItemState::Callback onValueChanged,
    QWidget *parent)
    : QWidget(parent), m_state(new CouponVoucherTransactionItemState(transaction, transactionCount,
                           std::move(paymentTypes), std::move(onDelete), std::move(onValueChanged), this))
{
    setObjectName(QStringLiteral("couponVoucherTransactionItem"));
    auto *row = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_row = row;
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    m_left = new QWidget(this);
    m_leftColumn = new QVBoxLayout(m_left);
    m_leftColumn->setContentsMargins(0, 0, 0, 0);
    m_leftColumn->setSpacing(4);
    row->addWidget(m_left, 1);
    auto *rule = new QFrame(this);
    m_rule = rule;
    rule->setFrameShape(QFrame::VLine);
    rule->setFixedWidth(1);
    rule->setStyleSheet(QStringLiteral("background: #e0b4b4; border: none;"));
    row->addWidget(rule);
    auto *right = new QWidget(this);
    m_rightColumn = new QVBoxLayout(right);
    m_rightColumn->setContentsMargins(0, 0, 0, 0);
    m_rightColumn->setSpacing(6);
    row->addWidget(right, 1);

    QPointer<CouponVoucherTransactionItemWidget> self(this);
    TextFieldWidget::Options o;
    o.isAllowOnlyNumeric = true;
    o.textInputType = TextInputType::Number;
    o.hintText = translate(QStringLiteral("price"));
    o.label = translate(QStringLiteral("price")) + QStringLiteral(":");
    o.isUseLabelText = true;
    o.icon = IconGlyph { QStringLiteral("dialpad") };
    // Redraws write to this field too. Without the m_redrawing test such a write could come back
    // as user input and start another state change and redraw.
    o.onValueChanged = [self](const QString &text) {
        if (self && !self->m_redrawing)
            self->m_state->_onAmountValueChanged(text);
    };
    // The read-only test is repeated here although redraw() also disables the button, so a
    // read-only top-up does not open the keyboard either way.
    o.onIconPressed = [self](const QString &) {
        if (!self || self->m_state->isToUpReadOnly() || !locator().isRegistered<IAppService>())
            return;
        locator().get<IAppService>().onKeyboardShow(
            translate(QStringLiteral("price")),
            [self](const QString &text) {
                if (!self)
                    return;
                // An emptied keyboard entry counts as "0", unlike typed text, which is passed on
                // as it is.
                const QString value = text.isEmpty() ? QStringLiteral("0") : text;
                // Keyboard text has not passed through the field, so it is stored in the
                // transaction, where the next redraw finds it. If the field shows 10 and the
                // keyboard returns 25, "25" is stored and redraw() then replaces the "10".
                self->m_state->transaction().tempTopUpAmount = value;
                self->m_state->_onAmountValueChanged(value);
            },
            QString(), true);
    };
    // initState() comes before the amount is read for the field and before the redraw signal is
    // connected, so a signal sent from it cannot reach redraw() while m_amount is still null.
    m_state->initState();
    m_amount = new TextFieldWidget(m_state->transaction().tempTopUpAmount.value_or(QString()), o, right);
    m_amount->setObjectName(QStringLiteral("amountField"));
    // Index 0 is the amount's fixed place; redraw() relies on it when it inserts the dropdown at 1
    // and the balance at 2.
    m_rightColumn->insertWidget(0, m_amount);
    connect(m_state, &CouponVoucherTransactionItemState::redraw, this, [this] { redraw(); });
    redraw();
}

// Hands the state a fresh pointer and count, then redraws directly without waiting for the state's
// signal.
void CouponVoucherTransactionItemWidget::setTransaction(
    CouponVoucherTransactionModel *transaction, int transactionCount)
{
    m_state->setTransaction(transaction, transactionCount);
    redraw();
}

// Searches the left side at any depth, so the label and the date inside the nested expiry row come
// out as two entries.
QStringList CouponVoucherTransactionItemWidget::leftTexts() const
{
    QStringList out;
    for (const TextWidget *t : m_left->findChildren<TextWidget *>())
        out << t->text();
    return out;
}

// Needs the amount field to exist, since it is updated in place. m_redrawing stays true until the
// last line and there is no early return; one added later would leave the flag set and typed
// amounts ignored from then on.
void CouponVoucherTransactionItemWidget::redraw()
{
    m_redrawing = true;
    const CouponVoucherTransactionModel &t = m_state->transaction();
    // Left column: rebuilt whole.
    while (QLayoutItem *item = m_leftColumn->takeAt(0)) {
        // The checkbox or the delete button may be the sender of the signal that led here, so the
        // widgets are not destroyed on the spot.
        if (item->widget())
            item->widget()->deleteLater();
        if (item->layout())
            delete item->layout();
        delete item;
    }
    // The old controls are on their way out, so the accessors must give null unless this pass
    // creates new ones.
    m_never = nullptr;
    m_delete = nullptr;
    m_leftColumn->addWidget(
        line(translate(QStringLiteral("document_number")) + QStringLiteral(": ") + numberOrNew(t.document_number), m_left,
            textColor(), 600));
    m_leftColumn->addWidget(line(translate(QStringLiteral("working_day")) + QStringLiteral(": ")
            + App::dateFormat(t.working_date) + QStringLiteral("(") + numberOrNew(t.working_day_number) + QStringLiteral(")"),
        m_left));
    m_leftColumn->addWidget(
        line(translate(QStringLiteral("shift")) + QStringLiteral(": ") + t.shift_name.value_or(QStringLiteral("NONE"))
                + QStringLiteral("(") + numberOrNew(t.cashier_shift_number) + QStringLiteral(")"),
            m_left));
    if (t.unlimited == true) {
        m_leftColumn->addWidget(line(translate(QStringLiteral("never_expires")), m_left));
    } else {
        auto *expiry = new QWidget(m_left);
        auto *er = new QHBoxLayout(expiry);
        er->setContentsMargins(0, 0, 0, 0);
        er->setSpacing(0);
        er->addWidget(line(translate(QStringLiteral("expiry_on")) + QStringLiteral(": "), expiry));
        auto *date = line(App::dateTimeFormat(t.transaction_expiry_date), expiry, dangerColor());
        date->setObjectName(QStringLiteral("expiryText"));
        // The date is kept on one line; the stretch after it takes up the spare width.
        date->setWordWrap(false);
        er->addWidget(date);
        er->addStretch(1);
        m_leftColumn->addWidget(expiry);
    }
    // An unset refund counts as 0, so the divider and the refund line appear only for an amount
    // above zero.
    if (t.refund_amount.value_or(0.0) > 0) {
        auto *div = new QFrame(m_left);
        div->setFrameShape(QFrame::HLine);
        div->setFixedHeight(1);
        div->setStyleSheet(QStringLiteral("background: #e0b4b4; border: none;"));
        m_leftColumn->addWidget(div);
        auto *refund = line(translate(QStringLiteral("refund_amount")) + QStringLiteral(":  - ")
                + App::mainCurrencyFormat(t.refund_amount),
            m_left, dangerColor(), 600);
        refund->setObjectName(QStringLiteral("refundText"));
        m_leftColumn->addWidget(refund);
    }
    auto *actions = new QWidget(m_left);
    auto *ar = new QHBoxLayout(actions);
    ar->setContentsMargins(0, 0, 0, 0);
    QPointer<CouponVoucherTransactionItemState> state = m_state;
    if (!m_state->isToUpReadOnly()) {
        m_never = new QCheckBox(translate(QStringLiteral("never_expires")), actions);
        m_never->setObjectName(QStringLiteral("neverExpires"));
        // Set before toggled is connected, so showing a stored tick does not report a change to
        // the state.
        m_never->setChecked(t.unlimited == true);
        connect(m_never, &QCheckBox::toggled, this, [state](bool on) {
            if (state)
                state->onUnlimitePressed(on);
        });
        ar->addWidget(m_never);
    }
    ar->addStretch(1);
    // Deletion is asked of the state apart from the read-only test, so the button does not depend
    // on the checkbox being shown.
    if (m_state->_canDelete()) {
        auto *del = new QToolButton(actions);
        del->setObjectName(QStringLiteral("deleteButton"));
        del->setToolTip(translate(QStringLiteral("delete")));
        del->setIcon(materialIcon(QStringLiteral("delete"), dangerColor(), 22));
        del->setAutoRaise(true);
        connect(del, &QToolButton::clicked, this, [state] {
            if (state)
                state->_onDeletePressed();
        });
        m_delete = del;
        ar->addWidget(del);
    }
    m_leftColumn->addWidget(actions);

    // Right column: the amount field stays (it keeps focus while typed in); the rest is rebuilt.
    const bool readOnly = m_state->isToUpReadOnly();
    if (m_amount->lineEdit()) {
        m_amount->lineEdit()->setReadOnly(readOnly);
        // Written only when the text differs: putting the same text back could move the cursor
        // while the user types.
        if (m_amount->lineEdit()->text() != t.tempTopUpAmount.value_or(QString()))
            m_amount->setControllerInput(t.tempTopUpAmount.value_or(QString()));
    }
    if (m_amount->iconButton())
        m_amount->iconButton()->setEnabled(!readOnly);
    // Removed later: a redraw may run inside a signal of the very control it replaces.
    for (QWidget *old : { static_cast<QWidget *>(m_paymentType), static_cast<QWidget *>(m_balance) }) {
        if (!old)
            continue;
        // Taking the old widget out of the layout and hiding it at once frees its index and keeps
        // it from showing beside its replacement until it is deleted. On the first pass both
        // pointers are null and are skipped.
        m_rightColumn->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    m_paymentType = nullptr;
    m_balance = nullptr;
    DropdownButtonWidget<int>::Options po;
    po.title = translate(QStringLiteral("payment_type"));
    // A payment type without an id is listed under 0. The selected value and the lookup in
    // onChanged use the same fallback, so the three match.
    for (const PaymentTypeModel &p : m_state->paymentTypes())
        po.items.append({ p.id.value_or(0), App::textTranslate(p.payment_type_name_en, p.payment_type_name_kh) });
    if (const auto shown = m_state->shownPaymentType())
        po.value = shown->id.value_or(0);
    // When the type may not be changed, onChanged stays unset: the dropdown still gets the current
    // type, but a choice has nowhere to go.
    if (m_state->canChangePaymentType()) {
        po.onChanged = [state](const int &id) {
            if (!state)
                return;
            // The dropdown reports only an id while the state takes a whole payment type, so it is
            // looked up in the state's current list. The first match wins, and an id that is not
            // in the list is ignored.
            for (const PaymentTypeModel &p : state->paymentTypes()) {
                if (p.id.value_or(0) == id) {
                    state->onPaymentTypeSelectChanged(p);
                    return;
                }
            }
        };
    }
    auto *dropdown = new DropdownButtonWidget<int>(po, m_amount->parentWidget());
    dropdown->setObjectName(QStringLiteral("paymentType"));
    m_paymentType = dropdown;
    m_rightColumn->insertWidget(1, dropdown);
    if (m_state->showBalance()) {
        TextFieldWidget::Options bo;
        bo.readyOnly = true;
        bo.label = translate(QStringLiteral("balance")) + QStringLiteral(":");
        bo.isUseLabelText = true;
        // An unset currency counts as 0, and the field then stays empty instead of showing a
        // balance in no known currency.
        const int currency = t.currency_id.value_or(0);
        m_balance = new TextFieldWidget(
            currency == 0 ? QString() : App::currencyFormat(currency, t.current_balance), bo, m_amount->parentWidget());
        m_balance->setObjectName(QStringLiteral("balanceField"));
        m_rightColumn->insertWidget(2, m_balance);
    }
    m_redrawing = false;
}

void CouponVoucherTransactionItemWidget::resizeEvent(QResizeEvent *event)
{
    // In a narrow window the amount, payment type and balance go under the document lines. The window
    // decides: the row itself is never narrower than its side-by-side form.
    const QWidget *win = window();
    const bool narrow = (win ? win->width() : event->size().width()) < kNarrowWindow;
    // The layout's own direction is the memory of the current mode, so the switch happens only
    // when the width crosses the limit. Shrinking from 720 to 690 turns the row once; going on to
    // 650 changes nothing.
    if (narrow != (m_row->direction() == QBoxLayout::TopToBottom)) {
        m_row->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        m_rule->setFrameShape(narrow ? QFrame::HLine : QFrame::VLine);
        // The constructor fixed the rule's width at 1 pixel. Stacked, it must be 1 pixel high and
        // free to grow sideways, so both limits are reset on each switch; a leftover maximum width
        // would shrink the line to a dot.
        if (narrow) {
            m_rule->setMinimumSize(0, 1);
            m_rule->setMaximumSize(QWIDGETSIZE_MAX, 1);
        } else {
            m_rule->setMinimumSize(1, 0);
            m_rule->setMaximumSize(1, QWIDGETSIZE_MAX);
        }
    }
    QWidget::resizeEvent(event);
}

void CouponVoucherTransactionItemWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xf0, 0xc8, 0xc8), 1));
    p.setBrush(kRowTint);
    // The rectangle is pulled in by half the pen width so the outline stays inside the widget: at
    // a width of 200 its sides run at 0.5 and 199.5, covering the first and the last pixel column.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}
