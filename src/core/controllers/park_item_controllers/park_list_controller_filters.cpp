// The filters of the parked-items and redeem lists: the date range, the customer, clear all, the search
// toggle and keyword, the bottom sheet and the way to a row's sale.

#include "core/app/app.h"
#include "core/app/ui_port.h"
#include "core/controllers/customer_controller/customer_picker.h"
#include "core/controllers/list_controllers/search_keyboard.h"
#include "core/controllers/park_item_controllers/park_item_routes.h"
#include "core/controllers/park_item_controllers/park_list_controller.h"
#include "core/controllers/widget_controllers/date_range_picker.h"
#include "core/languages/language.h"
#include "core/models/uuid.h"

#include <QDate>
#include <QPointer>
#include <QVariantList>

namespace {
// Local time in both directions: showDatePicker() gives the dialog local dates, so a picked day
// comes back as the same calendar day.
DateTime day(const QDate &d)
{
    return DateTime::local(d.year(), d.month(), d.day());
}
} // namespace

void ParkListController::scheduleRefresh()
{
    // A later turn of the event loop: the caller's own redraw goes first.
    QMetaObject::invokeMethod(
        this, [this] { onRefresh(); }, Qt::QueuedConnection);
}

void ParkListController::onOpenBottomSheetClick()
{
    if (ui_port::isInstalled())
        ui_port::get().showBottomSheet(bottomSheet(), {});
}

void ParkListController::onOpenShowSearchClick()
{
    // Toggling the field drops a keyword in force and reads the list again, so that a hidden field
    // does not go on filtering. With no keyword nothing is read.
    if (!keyword().isEmpty()) {
        keyword = QString();
        onRefresh();
    }
    isShowSearch = !isShowSearch();
}

void ParkListController::onFilterClick()
{
    // Cleared first, so that a panel with no customer, or with one whose id is uuid::kEmpty, ends
    // with no customer in force.
    customerFilter = std::nullopt;
    const std::vector<DateTime> range = dateRanges();
    // An empty range keeps the dates in force. A single date d, as onInit() leaves it, reads from
    // d to d.
    if (!range.empty()) {
        fromDate = range.front();
        toDate = range.size() > 1 ? range.at(1) : range.front();
    }
    // A customer removed in the panel has the id "": it passes here and adds no condition to the filter.
    if (selectedCustomer() && selectedCustomer()->id.value_or(QString()) != uuid::kEmpty)
        customerFilter = selectedCustomer();
    scheduleRefresh();
}

QCoro::Task<void> ParkListController::showDatePicker()
{
    if (!ui_port::isInstalled())
        co_return;
    QPointer<ParkListController> self(this);
    QVariantMap args;
    args.insert(date_range_picker::argHelpText, translate(QStringLiteral("select_date")));
    args.insert(date_range_picker::argCancelText, translate(QStringLiteral("cancel")));
    args.insert(date_range_picker::argConfirmText, translate(QStringLiteral("accept")));
    args.insert(date_range_picker::argFirstDate, QDate(2000, 1, 1));
    args.insert(date_range_picker::argLastDate, QDate(2100, 1, 1));
    // The picker opens on the dates in force, not on a choice still waiting in dateRanges.
    args.insert(date_range_picker::argInitialStart, fromDate().toLocal().date());
    args.insert(date_range_picker::argInitialEnd, toDate().toLocal().date());
    auto dialog = ui_port::get().showDialog(date_range_picker::name, args);
    const QVariant result = co_await dialog;
    if (!self)
        co_return;
    // Anything but two valid dates, such as an empty result, puts the panel back to the working
    // date instead of keeping its earlier choice. The reads are unaffected until onFilterClick()
    // copies dateRanges into fromDate and toDate.
    const QVariantList range = result.toList();
    if (range.size() == 2 && range.at(0).toDate().isValid() && range.at(1).toDate().isValid())
        dateRanges = std::vector<DateTime> { day(range.at(0).toDate()), day(range.at(1).toDate()) };
    else
        dateRanges = std::vector<DateTime> { workingDate(), workingDate() };
    pickedDateRanges = dateRanges();
}

QCoro::Task<void> ParkListController::onChangeCustomerPressed()
{
    if (!ui_port::isInstalled())
        co_return;
    QPointer<ParkListController> self(this);
    QVariantMap args;
    // The callback holds a QPointer because the controller can go while the picker is open; the
    // picker page is popped even then. A pick without a customer keeps the earlier selection.
    args.insert(customer_picker::argOnCustomerPressed,
        customer_picker::callback([self](const std::optional<CustomerModel> &customer) {
            if (self && customer)
                self->selectedCustomer = *customer;
            if (ui_port::isInstalled())
                ui_port::get().back();
        }));
    auto picker = ui_port::get().navigate(customer_picker::route, args);
    // No member is touched after this wait, so `self` needs no check here.
    co_await picker;
}

QCoro::Task<void> ParkListController::onCustomerFilterPressed()
{
    // With no customer to show, the press opens the picker; with one, it opens that customer's
    // detail page.
    if (!hasId(selectedCustomer())) {
        auto change = onChangeCustomerPressed();
        co_await change;
        co_return;
    }
    if (!ui_port::isInstalled())
        co_return;
    QVariantMap args;
    // hasId() has just shown that the customer and its id both hold a value, and nothing is
    // awaited in between.
    args.insert(customer_routes::argCustomerId, *selectedCustomer()->id);
    auto detail = ui_port::get().navigate(customer_routes::customerDetail, args);
    co_await detail;
}

// Takes effect at once, without onFilterClick(). The selection becomes a customer with the id ""
// rather than nothing; hasId() is false for both, so the next press on the customer filter opens
// the picker.
QCoro::Task<void> ParkListController::onDeleteCustomerFilter()
{
    CustomerModel removed;
    removed.id = QString();
    selectedCustomer = removed;
    customerFilter = std::nullopt;
    auto refresh = onRefresh();
    co_await refresh;
}

// Unlike onDeleteCustomerFilter(), this empties the selection altogether and queues the reload
// instead of awaiting it.
void ParkListController::onDeleteUserFilter()
{
    selectedCustomer = std::nullopt;
    customerFilter = std::nullopt;
    scheduleRefresh();
}

void ParkListController::onClearAllFilter()
{
    selectedCustomer = std::nullopt;
    customerFilter = std::nullopt;
    const DateTime date = workingDate();
    fromDate = date;
    toDate = date;
    // The panel's range is reset along with the dates in force; otherwise the next onFilterClick()
    // would bring the old range back. The keyword is not cleared and still applies to the reload.
    dateRanges = std::vector<DateTime> { date, date };
    scheduleRefresh();
}

void ParkListController::onSearchChanged(const QString &text)
{
    // Set before the refresh, because readQuery() and summaryParameter() take the keyword from
    // here.
    keyword = text;
    onRefresh();
}

void ParkListController::onSearchKeyboardShow()
{
    search_keyboard::show(this, keyword(), [this](const QString &text) { onSearchChanged(text); });
}

void ParkListController::onDetailPressed(const QString &saleId)
{
    if (!ui_port::isInstalled())
        return;
    QVariantMap args;
    args.insert(park_item_routes::argSaleId, saleId);
    // Not awaited: coming back from the detail page does not reload the rows from here.
    ui_port::get().navigate(detailRoute(), args);
}
