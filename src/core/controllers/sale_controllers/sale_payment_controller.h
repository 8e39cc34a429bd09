#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"
#include "core/app/payment_basis.h"
#include "core/models/sale_models/sale_payment_model.h"
#include "core/models/setting_models/currency_model.h"
#include "core/models/setting_models/payment_type_model.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class SaleController;

// Taking payment for the open bill: the payment types offered, the amount being keyed, and the payments
// entered so far with their fees and change. Amounts are held in the main currency; a payment keeps its
// amount, fee and change in its own currency. The payments and the remaining amount live in the sale
// controller (payments, paymentBalance), whose settle saves them; this controller never talks to the server.
// What the page shows of them comes from one basis, the amount due as shown, and the payments as they are
// (payment_basis.h), so that its figures add up: a total of 3.155 shows as 3.16, 2 paid leaves 1.16, and 3.15 paid
// leaves a cent to pay.
//
// It lives as long as the payment dialog or the phone payment page that registered it: every opening starts
// again from the bill's balance with no payments, and what it entered ends with it (saved or left). Another bill put
// on screen while it is open starts it again from that bill.
//
// Split by concern: sale_payment_controller.cpp (start, keypad, totals, removal, amounts per currency) and
// sale_payment_controller_add.cpp (adding a payment: the checks, the room, the fee and the payment itself).
class SalePaymentController : public Controller
{
    Q_OBJECT
public:
    SalePaymentController();

    QPointer<SaleController> saleController;
    Observable<QString> inputAmount;
    Observable<double> dueAmount { 0.0 };
    Observable<double> paidAmount { 0.0 };
    // The change the page tells and the payments record: the shown figures' difference (see shownChangeAmount).
    Observable<double> changeAmount { 0.0 };
    // What the bill held beyond its total when the entry started (a bill lowered below what was paid on it), less what
    // lowers its house-account charges: change to give back, counted in changeAmount, or to refund the way it was paid
    // where the main cash type gives no change (sale_surplus); 0 when there is none.
    Observable<double> surplusAmount { 0.0 };
    Observable<QString> roomSearch;
    Observable<std::vector<PaymentTypeModel>> paymentTypes;
    // The next keypad key replaces inputAmount instead of appending to it.
    bool isFirstInput = true;

    // --- start, keypad, totals (sale_payment_controller.cpp)
    void onInit() override;
    void onClose() override;
    void onInitState();
    void onKeypadPressed(const QString &key);
    void onKeypadClearPressed();
    // Removes the entered payment at this place of SaleController.payments.
    void onRemovePayment(int index);
    // The fees of every entered payment, in the main currency.
    double totalPaymentFeeAmount() const;
    // The entered payments that give change, in entry order.
    std::vector<SalePaymentModel> getSalePaymentChange() const;
    // The change expressed in this currency, formatted for it.
    QString getSecondCurrencyChange(const CurrencyModel &currency) const;
    // The remaining amount expressed in this currency, formatted for it.
    QString getRemainingInCurrency(const CurrencyModel &currency) const;
    // The sheets of the phone page: the change and the remaining amount in every currency.
    void onViewChangeAllCurrenciesPressed();
    void onViewRemainingAllCurrenciesPressed();
    // The phone page's close: after the snackbar, the page goes, and its payments with it.
    QCoro::Task<void> onSmallScreenClose();
    // The room chooser's keyboard icon.
    void onKeyboardIconPressed(const QString &text);

    // --- adding a payment (sale_payment_controller_add.cpp)
    QCoro::Task<void> onPaymentTypePressed(PaymentTypeModel type);
    QCoro::Task<void> onPaymentPredefinedAmountPressed(int paymentTypeId, QString amountText);
    QCoro::Task<void> _onAddPayment(PaymentTypeModel type, QString amountText);
    QCoro::Task<void> _paymentFeeManaulEntry(PaymentTypeModel type, QString amountText);
    // Builds the payment and adds it. isPercent and feeValue come only from the manual fee entry.
    void _paymentProcess(const PaymentTypeModel &type, QString amountText, std::optional<bool> isPercent = std::nullopt,
        std::optional<double> feeValue = std::nullopt);
    // The method's room numbers that the search lets through, lowest sort order first.
    QStringList visibleRooms(const QStringList &rooms) const;

    // --- the figures the page shows, in the main currency
    // The amount due: the bill's total, or its balance due (the shown total less what it already holds as shown).
    double shownDueAmount() const;
    // What the page's header calls the amount due: the total, or the balance due once the bill holds a payment.
    QString dueTitle() const;
    // The paid amount: the entered payments' sum as shown, their fees as shown on top.
    double shownPaidAmount() const;
    // The amount due less the entered payments' sum as shown (SaleController.paymentBalance); the settle refuses while
    // it shows (3.15 paid of 3.155 leaves 0.01).
    double shownRemainingAmount() const;
    // The entered payments' sum as shown less the amount due, with what the bill held beyond its total as told when it
    // is given back (changeAmount): the change recorded on the payments.
    double shownChangeAmount() const;
    // What the bill held beyond its total as told: its shown payments less its shown total (surplusAmount as shown).
    double shownSurplusAmount() const;
    // The remaining in a currency of this rate and pattern: the amount due less the payments as they are, in whole
    // units of it; paying it leaves nothing to pay.
    double remainingIn(double rate, const std::optional<QString> &currencyFormat) const;
    // The amount due in this currency, as the headers tell it: what is left before any payment is entered.
    double dueIn(const CurrencyModel &currency) const;
    // The change told in this currency: changeAmount in the main one; in another, the payments as they are less the
    // amount due, converted at the rate of the currency of the payment that gives it, in whole units of this currency,
    // as a payment in it records it.
    double changeIn(const CurrencyModel &currency) const;

    // --- shared helpers
    // The remaining amount as the amount field shows it: "#,###,##0.####".
    QString formattedRemaining() const;
    // An amount text read as a number: every "," dropped; text that is not a number reads 0.
    static double readAmount(const QString &text);

private:
    // The bill the entry started on (SaleController::billPostKey).
    QString m_billKey;
    void onSaleChanged();
    // What the bill held beyond its total as told.
    double m_shownSurplus = 0.0;
    // Every figure the page shows, from the amount due as shown and the entered payments as they are.
    payment_basis::Figures m_figures;
    // m_figures, paidAmount, changeAmount, the remaining amount and inputAmount from the entered payments, then the
    // change recorded on them.
    void recomputeTotals();
    // The change_amount of every entered payment, so that they add up to changeAmount.
    void recordChange();
    QCoro::Task<void> onRoomPicked(PaymentTypeModel type, QString amountText, QString room);
    QCoro::Task<void> onFeeAccepted(PaymentTypeModel type, QString amountText, bool isPercent, double value);
};
