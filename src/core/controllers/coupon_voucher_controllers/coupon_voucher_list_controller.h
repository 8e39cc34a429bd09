#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"
#include "core/controllers/list_controllers/list_summary_loader.h"
#include "core/controllers/list_controllers/paged_list_loader.h"
#include "core/models/coupon_voucher_models/coupon_voucher_model.h"
#include "core/models/date_time.h"

#include <QCoroTask>
#include <QString>
#include <vector>

class RefreshController;

// What the coupon tab and the deleted tab share: a page of 20 voucher transactions of this station's
// drawer, read by working-date range or by keyword, the totals of a summary procedure, and the date
// filter with its picked and applied range. The tabs differ in the query text, the procedure and whose
// busy flag and keyword they use.
class CouponVoucherListController : public Controller
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 20;

    CouponVoucherListController();
    ~CouponVoucherListController() override;

    // The applied working-date range.
    Observable<DateTime> fromDate;
    Observable<DateTime> toDate;
    // The next page to read, counted from 1.
    Observable<int> page { 1 };
    RefreshController *refreshController = nullptr;
    Observable<std::vector<CouponVoucherTransactionModel>> transactions;
    // The range picked and not yet applied: one or two dates.
    Observable<std::vector<DateTime>> dateRanges;
    Observable<double> totalRevenue { 0.0 };
    Observable<int> totalCoupon { 0 };

    // Reads the page that `page` names. False when the read failed, was refused or a later read took
    // its place.
    QCoro::Task<bool> loadCouponVoucher(bool isReplace = true);
    QString getFilter() const;
    // The query of the page that `page` names; empty when the station's drawer id cannot go into a filter.
    QString listQuery() const;
    QString summaryParameter() const;
    QCoro::Task<void> couponVoucherOnRefresh();
    QCoro::Task<void> couponVoucherOnLoadMore();
    QCoro::Task<void> loadCouponSummaryKPI();

    // The picker opens on the applied range; a pick becomes `dateRanges`, a cancel the working date. With
    // `apply` the range is then applied.
    QCoro::Task<void> showDatePicker(bool apply = false);
    void onFilterClick();
    QCoro::Task<void> onDeleteDateFilter();
    // The date chip's text and whether it shows a delete mark.
    QString dateChipText() const;
    bool canDeleteDateFilter() const;

protected:
    virtual Observable<bool> &busy() = 0;
    virtual QString keywordText() const = 0;
    virtual bool isDeletedList() const = 0;
    virtual void takeSummary(const Json &summary);
    // Adds the working date to `dateRanges` and applies it.
    void startRange();

    PagedListLoader m_list;

private:
    ListSummaryLoader m_summary { this };
};
