/*
 * Builds the queries of the coupon and deleted tabs, and runs them through m_list for the rows and
 * m_summary for the totals. A keyword replaces the date range in both, so a search is not limited
 * to the chosen days. The picker only writes `dateRanges`; onFilterClick() copies it to `fromDate`
 * and `toDate`, which the queries read, and then refreshes. Virtual methods tell which tab is
 * asking and supply its keyword and busy flag.
 */
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_list_controller.h"

#include "core/app/app.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_dates.h"
#include "core/controllers/widget_controllers/date_range_picker.h"
#include "core/controllers/widget_controllers/refresh_controller.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "core/services/api_service/api.h"

#include <QDate>
#include <QPointer>
#include <QVariantList>

namespace {
// A text inside the procedure's single quotes: each quote doubled.
QString quotedInner(QString text)
{
    // O'Brien becomes O''Brien; with a single quote the text would end after the O.
    return text.replace(u'\'', QStringLiteral("''"));
}
} // namespace

// The callbacks put off listQuery() and busy() until the loader needs them. Both depend on virtual
// methods that only the derived class implements, so they cannot be called while this constructor
// runs.
CouponVoucherListController::CouponVoucherListController()
    : fromDate(clock_source::now()), toDate(clock_source::now()), refreshController(new RefreshController(this)),
      m_list(
          this, transactions, "CouponVoucherTransaction", page, refreshController,
          [this] {
              // Empty when the drawer id cannot go into the filter: such a read is refused.
              const QString query = listQuery();
              return query.isEmpty() ? std::nullopt : std::optional<QString>(query);
          },
          [this]() -> Observable<bool> & { return busy(); })
{
}

CouponVoucherListController::~CouponVoucherListController() = default;

void CouponVoucherListController::startRange()
{
    const DateTime day = coupon_voucher_dates::workingDate();
    // The deleted tab's constructor has already put in one working date, so there this second one
    // completes the pair of start and end.
    dateRanges.update([&](std::vector<DateTime> &range) { range.push_back(day); });
    fromDate = day;
    toDate = day;
}

QString CouponVoucherListController::getFilter() const
{
    // The id is inserted as it is; listQuery() checks it before it calls this method.
    QString filter = QStringLiteral("&$filter=cash_drawer_id eq ")
        + App::currentStation.cash_drawer_id.value_or(QString()) + QStringLiteral(" ");
    // Both bounds are inclusive, so a range with the same start and end still covers that day.
    // With a keyword the dates are left out.
    if (keywordText().isEmpty()) {
        filter += QStringLiteral(" and (working_date ge ") + App::systemDateFormat(fromDate()) + QStringLiteral(" ")
            + QStringLiteral(" and working_date le ") + App::systemDateFormat(toDate())
            + (isDeletedList() ? QStringLiteral(") ") : QStringLiteral(")"));
    }
    filter += isDeletedList() ? QStringLiteral("  and is_deleted eq  true ")
                              : QStringLiteral("   and is_deleted eq false ");
    return filter;
}

QString CouponVoucherListController::listQuery() const
{
    // The drawer id goes into the filter unquoted, so it must be an id.
    if (!API::isSafeId(App::currentStation.cash_drawer_id.value_or(QString())))
        return {};
    // Page 1 skips 0 rows and page 3 skips 40. The $top=20 in both queries must stay equal to
    // kPageSize, or pages would overlap or leave rows out.
    const QString skip = QString::number((page() - 1) * kPageSize);
    const QString keyword = keywordText();
    if (isDeletedList()) {
        return QStringLiteral("CouponVoucherTransaction?$expand=coupon_voucher($select=expiry_date,registered_date,"
                              "total_balance)&$orderby=created_date desc &$top=20&$skip=")
            + skip + QStringLiteral("&keyword=") + API::encodeQueryValue(keyword) + getFilter();
    }
    // The coupon tab also asks for `unlimited` and sends only_code, which is true as long as there
    // is no keyword.
    return QStringLiteral("CouponVoucherTransaction?$expand=coupon_voucher($select=expiry_date,registered_date,"
                          "total_balance,unlimited)&$orderby=created_date desc &$top=20&$skip=")
        + skip + QStringLiteral("&only_code=") + (keyword.isEmpty() ? QStringLiteral("true") : QStringLiteral("false"))
        + QStringLiteral("&keyword=") + API::encodeQueryValue(keyword) + getFilter();
}

QString CouponVoucherListController::summaryParameter() const
{
    const QString keyword = keywordText();
    // With a keyword the procedure still needs two dates, so a span from 2000 to 2200 stands for
    // no limit.
    const bool byRange = keyword.isEmpty();
    const QString start = byRange ? App::systemDateFormat(fromDate()) : QStringLiteral("2000-01-01");
    const QString end = byRange ? App::systemDateFormat(toDate()) : QStringLiteral("2200-12-31");
    // The drawer comes from the cashier shift here, while the list filter takes it from the
    // station. It goes between quotes, so its own quotes are doubled.
    const QString drawer = quotedInner(App::currentCashierShift.cash_drawer_id.value_or(QString()));
    // The text stops inside the drawer's quotes; each return below closes them and adds what its
    // procedure takes.
    QString p = QStringLiteral("N'") + quotedInner(keyword) + QStringLiteral("','") + start + QStringLiteral("','")
        + end + QStringLiteral("','") + drawer;
    if (isDeletedList())
        return p + QStringLiteral("','json'");
    // Without a keyword, for day D, drawer d and shift s, this gives
    // N'','D','D','d','s',0,1,'json'. With a keyword the 1 becomes 0.
    return p + QStringLiteral("','") + quotedInner(App::currentCashierShift.id.value_or(QString()))
        + QStringLiteral("',0,") + (byRange ? QStringLiteral("1") : QStringLiteral("0")) + QStringLiteral(",'json'");
}

QCoro::Task<bool> CouponVoucherListController::loadCouponVoucher(bool isReplace)
{
    return m_list.read(isReplace);
}

QCoro::Task<void> CouponVoucherListController::couponVoucherOnRefresh()
{
    // The totals follow every refresh, also one a later read has overtaken.
    return m_list.refresh([this] { loadCouponSummaryKPI(); }, PagedListLoader::When::AnyReply);
}

QCoro::Task<void> CouponVoucherListController::couponVoucherOnLoadMore()
{
    return m_list.loadMore();
}

QCoro::Task<void> CouponVoucherListController::loadCouponSummaryKPI()
{
    const QString name = isDeletedList() ? QStringLiteral("sp_get_coupon_voucher_deleted_summary")
                                         : QStringLiteral("sp_get_coupon_voucher_summary");
    return m_summary.load(name, summaryParameter(), [this](const Json &summary) { takeSummary(summary); });
}

void CouponVoucherListController::takeSummary(const Json &summary)
{
    // A total missing from the reply keeps its previous value and is not set to zero.
    if (const auto n = json::optInt(summary, "total_coupon"))
        totalCoupon = *n;
    if (const auto v = json::optDouble(summary, "total_revenue"))
        totalRevenue = *v;
}

QCoro::Task<void> CouponVoucherListController::showDatePicker(bool apply)
{
    // Without an installed port there is no dialog, and both the picked and the applied range stay
    // as they are.
    if (!ui_port::isInstalled())
        co_return;
    QPointer<CouponVoucherListController> self(this);
    QVariantMap args;
    args.insert(date_range_picker::argHelpText, translate(QStringLiteral("select_date")));
    args.insert(date_range_picker::argCancelText, translate(QStringLiteral("cancel")));
    args.insert(date_range_picker::argConfirmText, translate(QStringLiteral("accept")));
    args.insert(date_range_picker::argFirstDate, coupon_voucher_dates::getMinDate().date());
    args.insert(date_range_picker::argLastDate, toDate().toLocal().date());
    args.insert(date_range_picker::argInitialStart, fromDate().toLocal().date());
    args.insert(date_range_picker::argInitialEnd, toDate().toLocal().date());
    auto dialog = ui_port::get().showDialog(date_range_picker::name, args);
    const QVariant result = co_await dialog;
    if (!self)
        co_return;
    const QVariantList range = result.toList();
    // Only a list of exactly two valid dates counts as a pick; any other result is handled like a
    // cancel.
    if (range.size() == 2 && range.at(0).toDate().isValid() && range.at(1).toDate().isValid()) {
        const QDate first = range.at(0).toDate();
        const QDate last = range.at(1).toDate();
        dateRanges = std::vector<DateTime> { DateTime::local(first.year(), first.month(), first.day()),
            DateTime::local(last.year(), last.month(), last.day()) };
    } else {
        const DateTime day = coupon_voucher_dates::workingDate();
        dateRanges = std::vector<DateTime> { day, day };
    }
    // This runs after a cancel too, so with `apply` a cancelled picker puts the list back on the
    // working date.
    if (apply)
        onFilterClick();
}

void CouponVoucherListController::onFilterClick()
{
    const std::vector<DateTime> range = dateRanges();
    // A single date serves as both start and end. An empty range leaves the applied one unchanged.
    if (!range.empty()) {
        fromDate = range.front();
        toDate = range.size() > 1 ? range.at(1) : range.front();
    }
    QPointer<CouponVoucherListController> self(this);
    // The pointer is a parameter and not a capture: a coroutine keeps its parameters in its own
    // frame, while captures belong to the lambda object, which is gone once this method returns.
    auto run = [](QPointer<CouponVoucherListController> self) -> QCoro::Task<void> {
        auto refresh = self->couponVoucherOnRefresh();
        co_await refresh;
        if (self)
            self->loadCouponSummaryKPI();
    };
    run(self);
}

QCoro::Task<void> CouponVoucherListController::onDeleteDateFilter()
{
    QPointer<CouponVoucherListController> self(this);
    const DateTime day = coupon_voucher_dates::workingDate();
    // The applied and the picked range are reset together so they agree, and before the refresh,
    // because its query reads them.
    fromDate = day;
    toDate = day;
    dateRanges = std::vector<DateTime> { day, day };
    auto refresh = couponVoucherOnRefresh();
    co_await refresh;
    if (self)
        loadCouponSummaryKPI();
}

QString CouponVoucherListController::dateChipText() const
{
    const QString from = App::dateFormat(fromDate());
    const QString to = App::dateFormat(toDate());
    // The formatted texts are compared, so two times that show as the same date give one date and
    // not a range.
    if (from == to)
        return from;
    return from + QStringLiteral(" ") + translate(QStringLiteral("to")) + QStringLiteral(" ") + to;
}

bool CouponVoucherListController::canDeleteDateFilter() const
{
    // The working date is compared as formatted text because it can carry a time of day, while a
    // picked date is local midnight. A single picked day equal to the working date therefore shows
    // no delete mark.
    return !(
        fromDate() == toDate() && App::dateFormat(fromDate()) == App::dateFormat(coupon_voucher_dates::workingDate()));
}
