/*
 * Reads one sale from the local API and derives from it the status and customer labels, the window
 * menu and, on demand, the history entries. onInitState runs the chain in order, sale first,
 * because the labels and the menu are worked out from whatever sale is held by then. A failed read
 * leaves the held data in place. The print and edit rules combine the sale's flags with the
 * selected tab and with the shift and working day kept in App.
 */
#include "core/controllers/receipt_controllers/sale_receipt_detail_controller.h"

#include "core/app/app.h"
#include "core/constants/app_colors.h"
#include "core/constants/icon_codes.h"
#include "core/controllers/report_controllers/report_detail_opening.h"
#include "core/languages/language.h"
#include "core/models/optional_values.h"
#include "core/models/uuid.h"
#include "core/services/api_service/api.h"

#include <QPointer>

namespace {

using optional_values::isTrue;

// An open cashier shift has an id that is not the all-zero one.
bool isCashierShiftOpen()
{
    return !uuid::isEmpty(App::currentCashierShift.id.value_or(QString()));
}

} // namespace

const QColor &SaleReceiptDetailController::voidColor()
{
    static const QColor c(QStringLiteral("#ea506f"));
    return c;
}

QCoro::Task<void> SaleReceiptDetailController::onInitState(SaleModel given)
{
    // The controller can be destroyed while a read is suspended, so members are touched after an
    // await only once this pointer is checked.
    QPointer<SaleReceiptDetailController> self(this);
    isLoading = true;
    sale = given;
    auto load = getSaleDataLoad(given.id);
    co_await load;
    if (!self)
        co_return;
    auto labels = reloadCustomer();
    co_await labels;
    if (!self)
        co_return;
    auto currency = showCurrencyLoad();
    co_await currency;
    if (!self)
        co_return;
    onPopupListLoad();
    isLoading = false;
}

QCoro::Task<void> SaleReceiptDetailController::getSaleDataLoad(std::optional<QString> id)
{
    QPointer<SaleReceiptDetailController> self(this);
    // The id goes into the path unquoted: anything but a UUID is not read.
    if (id && uuid::isUuid(*id)) {
        auto read = API::GET(App::localApi,
            QStringLiteral("sale(") + *id
                + QStringLiteral(")?$expand=customer,sale_products($expand=sale_product_modifiers,sale_order)"));
        const GETResponse r = co_await read;
        if (!self)
            co_return;
        if (r.isSuccess) {
            try {
                const Json body = json::parse(r.content);
                if (body.is_object())
                    sale = SaleModel::fromJson(body);
            } catch (const JsonError &) {
                // An unreadable body counts as a failed read: the sale held stays.
            }
        }
    }
    const SaleModel &s = sale();
    // Worked out from the sale now held, so it is also set after a failed or skipped read.
    isOpen = !isTrue(s.is_closed) && !isTrue(s.is_deleted);
    isLoading = false;
}

QCoro::Task<void> SaleReceiptDetailController::reloadCustomer()
{
    const SaleModel &s = sale();
    const bool active = !s.customer || s.customer->status.value_or(true);
    customerStatusText = translate(active ? QStringLiteral("active") : QStringLiteral("inactive"));
    customerStatusColor = active ? successColor() : dangerColor();

    // The order decides: a deleted sale that was also paid shows "void".
    if (isTrue(s.is_deleted)) {
        saleStatusText = translate(QStringLiteral("void"));
        saleStatusColor = voidColor();
    } else if (isTrue(s.is_paid)) {
        saleStatusText = translate(QStringLiteral("paid"));
        saleStatusColor = successColor();
    } else if (s.is_paid.has_value() && s.get_total_amount() > 0 && s.get_paid_amount() == 0) {
        // Needs is_paid present but false, a total above 0 and nothing paid: total 20 with 5 paid
        // goes on to the next test.
        saleStatusText = translate(QStringLiteral("unpaid"));
        saleStatusColor = warningColor();
    } else if (s.is_partially_paid) {
        saleStatusText = translate(QStringLiteral("partially_paid"));
        saleStatusColor = infoColor();
    }
    co_return;
}

QCoro::Task<void> SaleReceiptDetailController::showCurrencyLoad()
{
    isLoading = true;
    currencies = App::currencyList;
    isLoading = false;
    co_return;
}

void SaleReceiptDetailController::onPopupListLoad()
{
    const SaleModel &s = sale();
    const bool deleted = isTrue(s.is_deleted);
    std::vector<PopupMenuItemModel> items;
    auto add = [&items](int iconCode, bool visible, const QString &key) {
        PopupMenuItemModel item;
        item.iconCode = iconCode;
        item.isVisable = visible;
        item.key = key;
        items.push_back(item);
    };
    // Matching shift ids decide whether edit is listed at all; isAllowEdit only sets whether it is
    // enabled.
    if (!deleted && App::currentCashierShift.id == s.closed_cashier_shift_id)
        add(icon_code::edit, isAllowEdit(), QStringLiteral("edit"));
    add(icon_code::print, isAllowPrint(), QStringLiteral("print"));
    if (!deleted)
        add(icon_code::people, true, QStringLiteral("guest_cover"));
    for (const PopupMenuItemModel &item : App::windowTaskBar())
        items.push_back(item);
    popupMenuItems = std::move(items);
}

bool SaleReceiptDetailController::isAllowPrint() const
{
    // onPopupListLoad copies this answer into the entry, so the entry reflects the tab and sale of
    // that moment.
    return isTrue(sale().is_closed) && currentIndex() == 0;
}

bool SaleReceiptDetailController::isAllowEdit() const
{
    if (currentIndex() != 0)
        return false;
    const SaleModel &s = sale();
    if (isTrue(s.is_deleted) || !isCashierShiftOpen())
        return false;
    // A sale still open needs only an open shift; a closed one must also belong to the current
    // working day.
    if (!isTrue(s.is_closed))
        return true;
    return App::currentWorkingDay.id.value_or(uuid::kEmpty) == s.working_day_id;
}

void SaleReceiptDetailController::_onViewReport(const std::optional<QString> &number,
    const std::optional<QString> &workingDayId, const std::optional<QString> &cashierShiftId)
{
    // The working day goes first here and the number second; all three share one type, so a swap
    // would still compile.
    report_detail::open(workingDayId, number, cashierShiftId);
}

void SaleReceiptDetailController::onViewCashierShiftReport(const std::optional<QString> &number,
    const std::optional<QString> &workingDayId, const std::optional<QString> &cashierShiftId)
{
    _onViewReport(number, workingDayId, cashierShiftId);
}

QCoro::Task<void> SaleReceiptDetailController::onCurrentIndexSelected(int index)
{
    currentIndex = index;
    if (index != 1)
        co_return;
    auto load = loadSaleDetailHistory(sale());
    co_await load;
}

QCoro::Task<void> SaleReceiptDetailController::loadSaleDetailHistory(SaleModel of)
{
    QPointer<SaleReceiptDetailController> self(this);
    const QString id = of.id.value_or(QString());
    // The id goes into the filter unquoted: anything but a UUID is not read.
    if (!uuid::isUuid(id))
        co_return;
    // Numbers each read so that only the newest reply counts: if reads 4 and 5 overlap, reply 4
    // finds the counter at 5 and is dropped. It is raised after the id check, so a rejected id
    // does not cancel a read under way.
    const quint64 seq = ++m_historySeq;
    isLoading = true;
    auto read = API::ODATA_GET(App::localApi, QStringLiteral("History?$filter=sale_id eq ") + id);
    const ODATAGETResponse r = co_await read;
    if (!self || seq != m_historySeq)
        co_return;
    if (r.isSuccess && r.value) {
        try {
            // The list is built in full before it is assigned, so a throw leaves historyList
            // untouched.
            historyList = json::toList<HistoryModel>(*r.value, "value");
        } catch (const JsonError &) {
            // An unreadable list counts as a failed read: the entries shown stay.
        }
    }
    // A superseded read returns earlier, so the flag stays on until the newest one ends.
    isLoading = false;
}
