#pragma once

// The voucher pages of the lost-answer test: a top-up and a refund.

#include "core/writes/post_match.h"
#include "lost_answer_page.h"
#include "other_station.h"

namespace lost_answer_pages {

inline const QString kVoucher = QStringLiteral("c7000009-0000-4000-8000-000000000009");

// A saved voucher with top-ups of 10 and 10 gets a new one of 50.
class TopUpPage : public Page
{
public:
    using Page::Page;
    QString savePath() const override { return QStringLiteral("CouponVoucher/save"); }
    QString checkPath() const override { return QStringLiteral("CouponVoucher"); }
    QStringList entities() const override
    {
        return { QStringLiteral("CouponVoucher"), QStringLiteral("CouponVoucherTransaction") };
    }
    bool prepare() override
    {
        using namespace coupon_voucher_fixture;
        bo().collection(QStringLiteral("CouponVoucher")).push_back(voucherRow(kVoucher, QStringLiteral("LA1"), 20));
        Json &rows = bo().collection(QStringLiteral("CouponVoucherTransaction"));
        rows.push_back(transactionRow(1, QStringLiteral("LA1"), kVoucher, 10, 10));
        rows.push_back(transactionRow(2, QStringLiteral("LA1"), kVoucher, 10, 10));
        return true;
    }
    bool open() override
    {
        if (!coupon_voucher_fixture::startStation(station) || !coupon_voucher_fixture::startController(station))
            return false;
        return openPage(QStringLiteral("50"));
    }
    void press() override
    {
        if (page)
            page->onSavePressed();
    }
    // The voucher's top-ups of 50 (it had two of 10).
    int records() const override { return topUpsOf(m_amount); }
    int made() const override { return topUpsOf(std::nullopt); }
    // The save went through and the page holds no change of a saved top-up: each is on the server as it shows.
    bool endedAsSaved() const override
    {
        if (!page || !page->isChanged() || page->isPosting())
            return false;
        for (CouponVoucherTransactionModel *t : page->couponVoucherTransactions()) {
            if (uuid::isEmpty(t->id.value_or(uuid::kEmpty)))
                continue;
            const Json *held = rowOf(t->id.value_or(QString()));
            if (!held || !has(*held, "top_up_amount", t->top_up_amount.value_or(0.0))
                || !has(*held, "payment_type_id", t->payment_type_id.value_or(0))
                || held->value("unlimited", false) != t->unlimited.value_or(false))
                return false;
        }
        return true;
    }
    bool keyedPerForm() const override { return true; }
    QString keptKind() const override { return QStringLiteral("coupon_voucher"); }
    // A top-up of 60 on the voucher's page opened afresh.
    void openAnotherAfresh() override
    {
        Registry::instance().remove<CouponVoucherAddEditTransactionController>();
        openPage(QStringLiteral("60"));
    }
    void pressOther() override { press(); }
    int otherRecords() const override { return topUpsOf(60.0); }
    bool endedAsSavedOther() const override { return endedAsSaved(); }
    // Another station corrects the new top-up's amount on its own voucher page.
    bool changeElsewhere(const QString &what) override
    {
        if (what != u"amount"
            || !editTopUpElsewhere(
                QStringLiteral("LA1"), kVoucher,
                [](const CouponVoucherTransactionModel &t) {
                    return !uuid::isEmpty(t.id.value_or(uuid::kEmpty))
                        && post_match::sameAmount(t.top_up_amount.value_or(0.0), 50.0);
                },
                QStringLiteral("45")))
            return false;
        m_amount = 45.0;
        return true;
    }
    // What the voucher's top-ups together gave back, and what the voucher says was refunded.
    double refundedFromTopUps() const
    {
        double refunded = 0;
        for (const Json &t : bo().collection(QStringLiteral("CouponVoucherTransaction"))) {
            if (has(t, "coupon_voucher_id", kVoucher.toStdString()))
                refunded += t.value("refund_amount", 0.0);
        }
        return refunded;
    }
    double refundedFromVoucher() const
    {
        for (const Json &v : bo().collection(QStringLiteral("CouponVoucher"))) {
            if (has(v, "id", kVoucher.toStdString()))
                return v.value("total_refund_amount", 0.0);
        }
        return 0;
    }
    bool correct() override
    {
        m_amount = 60.0;
        type(QStringLiteral("60"));
        return true;
    }
    // One field of the top-up typed here, corrected on its row.
    bool correctField(const QString &field) override
    {
        m_corrected = { field, Json() };
        if (field == u"top_up_amount")
            return correct();
        if (field == u"payment_type_id") {
            // Another payment type than the row's first.
            const std::vector<PaymentTypeModel> types = CouponVoucherAddEditTransactionController::getPaymentTypes();
            if (types.size() < 2)
                return false;
            onTypedRow([&types](CouponVoucherTransactionItemState &row) { row.onPaymentTypeSelectChanged(types[1]); });
            m_corrected.second = *types[1].id;
        } else if (field == u"unlimited") {
            onTypedRow([](CouponVoucherTransactionItemState &row) { row.onUnlimitePressed(true); });
            m_corrected.second = true;
        } else {
            return false;
        }
        return true;
    }
    bool holdsCorrection() const override
    {
        if (m_corrected.first.isEmpty() || m_corrected.first == u"top_up_amount")
            return true;
        const Json *row = newestRow(QStringLiteral("CouponVoucherTransaction"), [](const Json &t) {
            return has(t, "coupon_voucher_id", kVoucher.toStdString()) && has(t, "top_up_amount", 50.0);
        });
        return row && has(*row, m_corrected.first.toStdString().c_str(), m_corrected.second);
    }

private:
    // The voucher's page with a new top-up of `amount` typed.
    bool openPage(const QString &amount)
    {
        page = Registry::instance().put<CouponVoucherAddEditTransactionController>(QStringLiteral("LA1"), kVoucher);
        if (!waitUntil([this] { return !page->isLoading(); }, 8000) || !station.settle())
            return false;
        page->onAddNewTransactionPressed();
        type(amount);
        // 70 as the page opens first; more once the first 50 went through.
        return page->couponVoucher().total_balance >= 70.0;
    }

    const Json *rowOf(const QString &id) const
    {
        for (const Json &t : bo().collection(QStringLiteral("CouponVoucherTransaction"))) {
            if (QString::fromStdString(t.value("id", std::string())).compare(id, Qt::CaseInsensitive) == 0)
                return &t;
        }
        return nullptr;
    }

    int topUpsOf(std::optional<double> amount) const
    {
        return countRows(bo(), QStringLiteral("CouponVoucherTransaction"), [amount](const Json &t) {
            return has(t, "coupon_voucher_id", kVoucher.toStdString()) && !has(t, "is_deleted", true)
                && (!amount || has(t, "top_up_amount", *amount));
        });
    }

    // The amount of the top-up typed on this page (not saved, or saved by this page's kept post), typed into its row.
    void type(const QString &amount)
    {
        onTypedRow([&amount](CouponVoucherTransactionItemState &row) { row._onAmountValueChanged(amount); });
    }
    // `act` on the row of the top-up typed on this page.
    void onTypedRow(const std::function<void(CouponVoucherTransactionItemState &)> &act)
    {
        for (CouponVoucherTransactionModel *t : page->couponVoucherTransactions()) {
            const bool typedHere
                = uuid::isEmpty(t->id.value_or(uuid::kEmpty)) || (m_typedAt && t->created_date == m_typedAt);
            if (!typedHere)
                continue;
            m_typedAt = t->created_date;
            CouponVoucherTransactionItemState row(t, page->activeTransactionCount(),
                CouponVoucherAddEditTransactionController::getPaymentTypes(), {},
                [this](CouponVoucherTransactionModel &tr) { page->onValueTransactionChanged(tr); });
            row.initState();
            act(row);
        }
        QTest::qWait(0);
    }

    double m_amount = 50.0;
    std::pair<QString, Json> m_corrected;
    std::optional<DateTime> m_typedAt;
    QPointer<CouponVoucherAddEditTransactionController> page;
};

// The fixture voucher "CPV0001" holds 50: all of it refunded, or `amount` of it.
class RefundPage : public Page
{
public:
    explicit RefundPage(Station &s, QString amount = QStringLiteral("50")) : Page(s), m_amount(std::move(amount)) { }
    QString savePath() const override { return QStringLiteral("CouponVoucher/Refund"); }
    QString checkPath() const override { return QStringLiteral("CouponVoucher"); }
    QStringList entities() const override
    {
        return { QStringLiteral("CouponVoucherRefund"), QStringLiteral("CouponVoucher"),
            QStringLiteral("CouponVoucherTransaction") };
    }
    bool open() override
    {
        if (!coupon_voucher_fixture::startStation(station))
            return false;
        CouponVoucherController *list = coupon_voucher_fixture::startController(station);
        if (!list)
            return false;
        QCoro::waitFor(list->onCurrentIndexSelected(1));
        page = Registry::instance().find<CouponVoucherRefundController>();
        if (!page)
            return false;
        // After a refund that went through, the scan finds no credit and opens no dialog.
        return scan() || refunds() > 0;
    }
    void press() override
    {
        if (page && ui().isDialogOpen())
            page->onAcceptPressed();
    }
    void retry() override
    {
        if (scan())
            press();
    }
    // The refunds of the amount this page refunds.
    int records() const override
    {
        const double amount = m_amount.toDouble();
        return countRows(
            bo(), QStringLiteral("CouponVoucherRefund"), [amount](const Json &r) { return has(r, "amount", amount); });
    }
    // The dialog is gone, and a scan now finds no credit left.
    bool endedAsSaved() const override
    {
        if (!page || ui().isDialogOpen() || !saidSaved(ui(), "success"))
            return false;
        const int dialogs = ui().opened.size();
        QCoro::waitFor(page->onScannerRead(QStringLiteral("CPV0001")));
        return ui().opened.size() == dialogs
            && ui().lastSnackbar().message == translate(QStringLiteral("coupon_not_enough_credit_balance"));
    }
    bool keyedPerForm() const override { return true; }
    QString keptKind() const override { return QStringLiteral("coupon_voucher_refund"); }
    // A refund of 15 in a dialog opened afresh by the next scan.
    void openAnotherAfresh() override
    {
        if (ui().isDialogOpen())
            App::onCloseDialog();
        m_other = scan(QStringLiteral("15"));
    }
    void pressOther() override
    {
        if (m_other)
            press();
    }
    int otherRecords() const override
    {
        return countRows(
            bo(), QStringLiteral("CouponVoucherRefund"), [](const Json &r) { return has(r, "amount", 15.0); });
    }
    bool endedAsSavedOther() const override { return page && !ui().isDialogOpen() && saidSinceKeying("success"); }

private:
    int refunds() const
    {
        return countRows(bo(), QStringLiteral("CouponVoucherRefund"), [](const Json &) { return true; });
    }
    bool scan(const QString &amount = QString()) const
    {
        ui().finishSnackbars();
        QCoro::waitFor(page->onScannerRead(QStringLiteral("CPV0001")));
        page->onValueChanged(amount.isEmpty() ? m_amount : amount);
        return ui().isDialogOpen();
    }

    QString m_amount;
    bool m_other = false;
    QPointer<CouponVoucherRefundController> page;
};

} // namespace lost_answer_pages
