#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"
#include "core/models/coupon_voucher_models/coupon_voucher_model.h"
#include "core/models/setting_models/payment_type_model.h"
#include "core/writes/record_write.h"

#include <QCoroTask>
#include <QString>
#include <vector>

// A voucher's add and edit page: a new voucher with its first top-up, or a saved voucher whose top-ups of
// the open shift may be changed, removed or added to. The voucher is always written whole.
class CouponVoucherAddEditTransactionController : public Controller
{
    Q_OBJECT
public:
    CouponVoucherAddEditTransactionController(const QString &couponNumber = {}, const QString &couponVoucherId = {});
    ~CouponVoucherAddEditTransactionController() override;

    Observable<bool> isLoading { false };
    Observable<QString> title { QStringLiteral("new_coupon") };
    Observable<CouponVoucherModel> couponVoucher;
    Observable<QString> couponVoucherId;
    Observable<QString> couponNumber;
    Observable<bool> isChanged { false };
    QString initialCouponNumber;

    void onInit() override;
    void onClose() override;
    QCoro::Task<void> onInitState();

    void _createNewTransaction(bool isNew = false);
    double _getTotalBalance() const;
    // The active transactions, newest first, as they sit in the voucher (rows edit them in place).
    std::vector<CouponVoucherTransactionModel *> couponVoucherTransactions();
    int activeTransactionCount() const;
    static std::vector<PaymentTypeModel> getPaymentTypes();
    bool showBalance() const;
    bool canAddNewTransaction() const;
    bool couponNumberReadOnly() const;
    bool canDeleteCoupon() const;
    // False after a saved voucher could not be read: nothing may be added or saved over it.
    bool canSave() const { return !m_loadFailed; }

    void onCouponNumberChanged(const QString &text);
    void onCouponNumberKeyboardPressed();
    void onAddNewTransactionPressed();
    void onValueTransactionChanged(CouponVoucherTransactionModel &transaction);
    void onDeleteTransactionPressed(CouponVoucherTransactionModel &transaction);

    // --- save and delete (coupon_voucher_add_edit_transaction_save.cpp)
    QCoro::Task<void> onSavePressed();
    QCoro::Task<void> onDeleteCouponPressed();
    QCoro::Task<void> _deleteCoupon();
    bool isPosting() const { return m_posting; }

private:
    // The list page beneath, read again when this page changed a voucher.
    static void refreshVoucherList();
    QString saveTitle() const;
    void afterSaved();
    // A save of this page that went through: afterSaved, or, when the write carried what was typed on the page since
    // it was posted, the page takes the voucher found with that on it, unsaved, for the next press to post over it.
    void savedOrCarried(const writes::Outcome<CouponVoucherModel> &written);
    // Reads a saved voucher again before its balances are written back; when it changed since the page read it, the
    // page reads it again (keeping the top-ups typed and not saved) and says so: the post is refused.
    QCoro::Task<SaleFreshness> readUnchanged();
    // The voucher as it is posted now, with the ids of its saved top-ups, kept under this page's key.
    record_write::Write<CouponVoucherModel> saveWrite();
    bool isSavedVoucher() const;
    bool hasUsedOrExpired() const;
    void scheduleRedraw();
    void keepOtherTransactions(
        const std::vector<CouponVoucherTransactionModel> &all, const std::vector<CouponVoucherTransactionModel> &shown);
    // The top-ups on the page and the voucher's other top-ups together.
    std::vector<const CouponVoucherTransactionModel *> everyTransaction() const;

    // The voucher's saved top-ups outside the list's dates: not shown or posted, but part of its balance.
    std::vector<CouponVoucherTransactionModel> m_otherTransactions;
    // Every saved top-up as the page read it, to tell whether one changed before the save.
    std::vector<CouponVoucherTransactionModel> m_loadedTransactions;
    bool m_loadFailed = false;
    bool m_posting = false;
    // The key of this page's save, given when it opened: a save kept under it is this page's.
    QString m_formKey = record_write::formKey();
    bool m_redrawScheduled = false;
};
