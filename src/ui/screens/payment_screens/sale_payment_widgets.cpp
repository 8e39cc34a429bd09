/*
 * Builds the pieces of the sale payment views: a card for an entered payment, a footer with cancel
 * and two pay buttons, and a block of paid, remaining and change rows. These widgets read their
 * data once, in the constructor, and have no update path, so a changed payment shows only after
 * the widget is built again. The summary takes its figures from the payment controller and the
 * sale and passes each one to addRow, which lays it out and records it in m_rows. Pay and delete
 * presses go to callbacks given by the owner, while cancel closes the dialog from here.
 */
#include "ui/screens/payment_screens/sale_payment_widgets.h"

#include "core/app/app.h"
#include "core/app/money_precision.h"
#include "core/app/ui_port.h"
#include "core/constants/app_colors.h"
#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/controllers/sale_controllers/sale_payment_controller.h"
#include "core/languages/language.h"
#include "core/services/sale_service/sale_surplus.h"
#include "ui/widgets/icon_button_theme_widget.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The label is created without a parent. It gets one when the layout it is added to belongs to a
// widget, so a label that is never added to a layout must be deleted by the caller.
TextWidget *text(const QString &s, double size, int weight, const QColor &color, bool italic = false,
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    TextWidget::Style st;
    st.size = size;
    st.weight = weight;
    st.color = color;
    st.italic = italic;
    st.alignment = align;
    return new TextWidget(s, st);
}

// Being a coroutine, it can hand control back to the event loop at the await, so the interface
// keeps running while the snackbar is still up. The dialog is closed only once the wait is over.
QCoro::Task<void> closeAfterSnackbar()
{
    co_await App::onCloseSnackBar();
    App::onCloseDialog();
}

} // namespace

void closeDialogAfterSnackbar()
{
    // The returned task is dropped on purpose: the coroutine runs on to its end without it. The
    // caller may therefore get control back before the dialog has closed and must not count on it
    // being gone.
    closeAfterSnackbar();
}

SalePaymentCardWidget::SalePaymentCardWidget(
    const SalePaymentModel &payment, std::function<void()> onRemovePressed, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("salePaymentCard"));
    // A QWidget subclass does not paint a style sheet background without this attribute. The sheet
    // selects by object name, so the border does not spread to the labels inside the card.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#salePaymentCard { background: white; border-bottom: 1px solid #e0e0e0; }"));
    setMinimumHeight(45);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 4, 4, 4);
    row->setSpacing(6);
    auto *left = new QVBoxLayout;
    left->setSpacing(0);
    // A payment without a type falls back to an empty model, so the card is still built: its name
    // comes from unset fields and its amount is formatted with currency id 0.
    const PaymentTypeModel type = payment.payment_type.value_or(PaymentTypeModel {});
    const QString name = App::textTranslate(type.payment_type_name_en, type.payment_type_name_kh);
    left->addWidget(text(name, 14, 700, palette::black87()));
    m_texts.append(name);
    // The note and the fee are optional lines. Each is added to m_texts together with its label,
    // so a payment with a fee but no note gives name, fee, amount, with no gap for the missing
    // note.
    const QString note = payment.payment_note.value_or(QString());
    if (!note.isEmpty()) {
        left->addWidget(text(note, 11, 400, palette::black54(), true));
        m_texts.append(note);
    }
    const double fee = payment.payment_fee_amount.value_or(0.0);
    if (fee > 0) {
        const QString feeText = translate(QStringLiteral("payment_fee")) + QStringLiteral(": ")
            + App::currencyFormat(payment.currency_id.value_or(0), fee);
        left->addWidget(text(feeText, 11, 400, palette::black54(), true));
        m_texts.append(feeText);
    }
    // Adding the column here also gives its labels their parent, as the column stood alone until
    // now. The stretch of 1 takes the spare width and keeps the amount and the delete icon at the
    // right edge.
    row->addLayout(left, 1);
    // The amount is formatted in the currency of the payment type, while the fee above uses the
    // currency id of the payment itself.
    const QString amount = App::currencyFormat(type.currency_id.value_or(0), payment.payment_amount.value_or(0.0));
    row->addWidget(text(amount, 14, 700, palette::black87(), false, Qt::AlignRight | Qt::AlignVCenter));
    m_texts.append(amount);
    m_remove = new TapSurface(this);
    m_remove->setObjectName(QStringLiteral("salePaymentRemove"));
    m_remove->setFixedSize(30, 30);
    auto *glyphRow = new QHBoxLayout(m_remove);
    glyphRow->setContentsMargins(0, 0, 0, 0);
    auto *glyph = new IconLabel(QStringLiteral("delete"), 18, dangerColor(), m_remove);
    // Without this the icon would receive the press itself, since it lies on top of the tap
    // surface.
    glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
    glyphRow->addWidget(glyph, 0, Qt::AlignCenter);
    m_remove->setOnTap(std::move(onRemovePressed));
    row->addWidget(m_remove);
}

SalePaymentModalActionWidget::SalePaymentModalActionWidget(
    std::function<void()> onPaymentWithPrint, std::function<void()> onPaymentWithoutPrint, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("salePaymentActions"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 8);
    row->setSpacing(6);
    row->addStretch(1);
    IconButtonThemeWidget::Params cancel;
    cancel.icon = QStringLiteral("reply");
    cancel.label = translate(QStringLiteral("cancel"));
    cancel.onTap = [] { closeDialogAfterSnackbar(); };
    cancel.background = palette::withOpacity(dangerColor(), 0.75);
    cancel.color = Qt::white;
    cancel.height = 57;
    m_cancel = new IconButtonThemeWidget(cancel, this);
    m_cancel->setObjectName(QStringLiteral("salePaymentCancel"));
    m_cancel->setMinimumWidth(70);
    row->addWidget(m_cancel);
    // Both pay buttons share this look and differ in key, icon and handler. The key is the
    // translation key and also the object name, so changing it changes how the button is found by
    // name.
    const auto pay = [&](const QString &key, const QString &icon, std::function<void()> onTap) {
        IconButtonThemeWidget::Params p;
        p.icon = icon;
        p.label = translate(key);
        p.onTap = std::move(onTap);
        p.background = palette::red100();
        p.border = ButtonWidget::Border { dangerColor(), 1 };
        p.color = dangerColor();
        p.height = 57;
        auto *b = new IconButtonThemeWidget(p, this);
        b->setObjectName(key);
        b->setMinimumWidth(185);
        b->setDoubleTapSwallowed(false);
        row->addWidget(b);
        return b;
    };
    m_withPrint = pay(QStringLiteral("payment_with_print"), QStringLiteral("print"), std::move(onPaymentWithPrint));
    m_withoutPrint = pay(
        QStringLiteral("payment_without_print"), QStringLiteral("print_disabled"), std::move(onPaymentWithoutPrint));
}

SalePaymentSummaryWidget::SalePaymentSummaryWidget(
    SalePaymentController *payment, SaleController *sale, Options options, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("salePaymentSummary"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(10, 4, 10, 4);
    col->setSpacing(2);
    // A bill that already holds payments (taken elsewhere, or before a receipt was opened for editing) shows what they
    // paid before a payment, and what it holds beyond its total as the change to give back, or to refund.
    const double held = sale ? sale->sale().heldPaymentsAmount() : 0.0;
    // With no sale the held amount is 0.0, so the null tests below decide that case.
    const bool holdsPayments = money_precision::isPositiveInMain(held);
    // The null tests come first because payments() is called on the sale. On this path the widget
    // stays hidden, rows() is empty and both remainingRow() and changeRow() are null.
    if (!payment || !sale || (sale->payments().empty() && !holdsPayments)) {
        hide();
        return;
    }
    // The row handlers can outlive the controller, so they hold this guarded pointer and a tap
    // does nothing once the controller is gone.
    const QPointer<SalePaymentController> guard(payment);
    if (holdsPayments)
        addRow(col, translate(QStringLiteral("already_paid")), App::mainCurrencyFormat(held), palette::black87(), 700);
    // A surplus gets a row here only when it is not given back in cash.
    if (payment->shownSurplusAmount() > 0 && !sale_surplus::givenBackInCash())
        addRow(col, translate(QStringLiteral("refund_amount")), App::mainCurrencyFormat(payment->shownSurplusAmount()),
            dangerColor(), 700);
    const double fees = payment->totalPaymentFeeAmount();
    if (fees > 0)
        addRow(
            col, translate(QStringLiteral("total_payment_fee")), App::mainCurrencyFormat(fees), palette::blue(), 400);
    // A bill with held payments but none entered now shows the already paid row without this one.
    if (!sale->payments().empty())
        addRow(col, translate(QStringLiteral("paid")), App::mainCurrencyFormat(payment->shownPaidAmount()),
            palette::black87(), 700);
    // The figures as shown: the remaining is the shown total less the shown paid, as the settle counts it.
    const double remaining = payment->shownRemainingAmount();
    // The phone gets one tappable row. Elsewhere the main amount is followed by a line and a row
    // for each other currency: with three currencies, one of them main, that makes three rows.
    if (remaining > 0) {
        if (options.phone)
            addLine(col);
        addRow(col, translate(QStringLiteral("remaining_amount")), App::mainCurrencyFormat(remaining), dangerColor(),
            400, options.phone ? &m_remainingRow : nullptr, [guard] {
                if (guard)
                    guard->onViewRemainingAllCurrenciesPressed();
            });
        if (!options.phone) {
            addLine(col);
            for (const CurrencyModel &c : App::currencyList) {
                if (c.is_main == true)
                    continue;
                addRow(col,
                    translate(QStringLiteral("remaining_amount")) + QStringLiteral(" (")
                        + App::textTranslate(c.currency_name_en, c.currency_name_kh) + QStringLiteral(")"),
                    payment->getRemainingInCurrency(c), dangerColor(), 400);
            }
        }
    }
    const double change = payment->shownChangeAmount();
    // The change is tested apart from the remaining and follows the same split, but the label key
    // differs: change_amount on the phone, changed_amount elsewhere.
    if (change > 0) {
        if (options.phone) {
            addLine(col);
            addRow(col, translate(QStringLiteral("change_amount")), App::mainCurrencyFormat(change).trimmed(),
                palette::black87(), 400, &m_changeRow, [guard] {
                    if (guard)
                        guard->onViewChangeAllCurrenciesPressed();
                });
        } else {
            addRow(col, translate(QStringLiteral("changed_amount")), App::mainCurrencyFormat(change),
                palette::black87(), 400);
            addLine(col);
            for (const CurrencyModel &c : App::currencyList) {
                if (c.is_main == true)
                    continue;
                addRow(col,
                    translate(QStringLiteral("changed_amount")) + QStringLiteral(" (")
                        + App::textTranslate(c.currency_name_en, c.currency_name_kh) + QStringLiteral(")"),
                    payment->getSecondCurrencyChange(c), palette::black87(), 400);
            }
        }
    }
    if (options.phone)
        addLine(col);
}

// A non-null tappable turns the row into a TapSurface and receives its pointer. With null the row
// is a plain widget and onTap is dropped, which is why the remaining row can pass its handler in
// both layouts.
void SalePaymentSummaryWidget::addRow(QVBoxLayout *col, const QString &label, const QString &value, const QColor &color,
    int weight, TapSurface **tappable, std::function<void()> onTap)
{
    QWidget *holder = nullptr;
    if (tappable) {
        auto *surface = new TapSurface(this);
        surface->setOnTap(std::move(onTap));
        *tappable = surface;
        holder = surface;
    } else {
        holder = new QWidget(this);
    }
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 1, 0, 1);
    auto *l = text(label, 14, weight, color);
    auto *v = text(value.trimmed(), 14, weight, color, false, Qt::AlignRight | Qt::AlignVCenter);
    // The labels let mouse events through, so a press anywhere on the row reaches the holder.
    for (QWidget *w : { static_cast<QWidget *>(l), static_cast<QWidget *>(v) })
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(l, 1);
    row->addWidget(v);
    col->addWidget(holder);
    // The value is trimmed here as in the label, so "Paid" with " 5.00 " is recorded as
    // "Paid|5.00".
    m_rows.append(label + QLatin1Char('|') + value.trimmed());
}

// Lines are not recorded in m_rows, so rows() lists label and value pairs only.
void SalePaymentSummaryWidget::addLine(QVBoxLayout *col)
{
    auto *line = new QFrame(this);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #e0e0e0;"));
    col->addWidget(line);
}

// Works like the file's own text() helper, but takes the alignment before the italic flag, so
// calls to the two cannot be swapped without reordering the arguments.
TextWidget *paymentLabel(
    const QString &s, double size, int weight, const QColor &color, Qt::Alignment align, bool italic)
{
    TextWidget::Style st;
    st.size = size;
    st.weight = weight;
    st.color = color;
    st.alignment = align;
    st.italic = italic;
    return new TextWidget(s, st);
}
