// The closed receipts' panel rules, tabs, window menu and the opening of one receipt.

#include "core/app/app.h"
#include "core/app/ui_port.h"
#include "core/controllers/receipt_controllers/close_sale_controller.h"
#include "core/controllers/receipt_controllers/receipt_routes.h"
#include "core/controllers/receipt_controllers/sale_receipt_detail_controller.h"
#include "core/controllers/widget_controllers/window_menu.h"
#include "core/languages/language.h"

#include <QPointer>

// Counts back from the working day in local time and returns midnight of that day: with 7 picker
// days, 5 March 2024 gives 27 February.
DateTime CloseSaleController::getMinDate() const
{
    const QDate day = workingDate().toLocal().date().addDays(-pickerDays());
    return DateTime::local(day.year(), day.month(), day.day());
}

void CloseSaleController::onFilterClick()
{
    applyPanel();
    // The panel's choices are applied at once, but the reload waits for the next turn of the event
    // loop. The cast holds because later() hands back this same object.
    later([](ReceiptListController *c) { static_cast<CloseSaleController *>(c)->closeSaleOnRefresh(); });
}

void CloseSaleController::reloadAfterRemoval()
{
    closeSaleOnRefresh();
}

// The first entry is "All", which adds no clause. The table and its list are cleared too, since
// they depended on the removed group.
void CloseSaleController::onDeleteTableGroupFilter()
{
    selectedTableGroup = tableGroupList().empty() ? std::optional<TableGroupModel>() : tableGroupList().front();
    filterTableGroup = std::nullopt;
    selectedTable = std::nullopt;
    tableList = std::vector<TableModel> {};
    filterTable = std::nullopt;
    reloadAfterRemoval();
}

// Falls back to the first sale type, "all", whose empty id keeps it out of the filter.
void CloseSaleController::onDeleteSaleTypeFilter()
{
    selectedSaleType = saleTypeList().empty() ? std::optional<SaleTypeModel>() : saleTypeList().front();
    filterSaleType = std::nullopt;
    reloadAfterRemoval();
}

// loadSetDefaultValue covers the group, sale type, shift and table; the customer, keyword and
// dates are reset here. All of it must precede the refresh, which builds its query from these
// values.
void CloseSaleController::onClearAllFilter()
{
    isLoading = true;
    loadSetDefaultValue();
    selectedCustomer = emptyCustomer();
    filterCustomer = std::nullopt;
    keyword = QString();
    const DateTime date = workingDate();
    fromDate = date;
    toDate = date;
    dateRanges = std::vector<DateTime> { date, date };
    // The refresh reloads the list and the figures once and clears the busy flag.
    closeSaleOnRefresh();
}

void CloseSaleController::onOpenShowSearchClick()
{
    // The void tab's search has its own toggle.
    if (currentIndex() != 0)
        return;
    ReceiptListController::onOpenShowSearchClick();
}

QString CloseSaleController::bottomSheetRoute() const
{
    return receipt_routes::closeSaleBottomSheet;
}

// Any index other than 0 counts as the void tab. The title is set first, so whoever reacts to the
// index already finds the matching title.
void CloseSaleController::onCurrentIndexSelected(int index)
{
    title = index != 0 ? QStringLiteral("void_receipt") : QStringLiteral("receipt");
    currentIndex = index;
}

QCoro::Task<void> CloseSaleController::onPopupSelected(PopupMenuItemModel item)
{
    QPointer<CloseSaleController> self(this);
    // Entries other than "synchronize", including one without a key, belong to the general window
    // menu.
    if (item.key.value_or(QString()) != QStringLiteral("synchronize")) {
        window_menu::onPopupSelected(item);
        co_return;
    }
    isLoading = true;
    auto posting = API::POST(App::localApi, QStringLiteral("SendSyncRequest"));
    const POSTResponse r = co_await posting;
    if (!self)
        co_return;
    if (r.isSuccess)
        App::alert(translate(QStringLiteral("sync_data")), translate(QStringLiteral("sync_request_success")));
    else
        App::error(translate(QStringLiteral("sync_data")), translate(QStringLiteral("sync_data_error")));
    // The closed list is reloaded whichever tab shows.
    auto refresh = closeSaleOnRefresh();
    // Waiting here keeps the page busy until the list has been reloaded, whether or not the
    // request succeeded.
    co_await refresh;
    if (self)
        isLoading = false;
}

void CloseSaleController::onSalePressed(const SaleModel &sale)
{
    // Without an installed user interface there is nowhere to navigate, so the press does nothing.
    if (!ui_port::isInstalled())
        return;
    QVariantMap args;
    // The sale travels as JSON text, so the detail screen gets its content and not a reference to
    // this list's record.
    args.insert(sale_receipt_detail_routes::argSale, json::dump(sale.toJson()));
    ui_port::get().navigate(sale_receipt_detail_routes::screen, args);
}

QString CloseSaleController::saletWidget(const MyResponsiveScreen &screen)
{
    currentScreen() = screen;
    return currentIndex() != 0 ? receipt_routes::voidSaleView : receipt_routes::closeSaleView;
}
