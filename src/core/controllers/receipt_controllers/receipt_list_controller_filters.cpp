// The receipt lists' panel choices, date range, customer, chips, keyword and filter sheet.

#include "core/app/app.h"
#include "core/app/ui_port.h"
#include "core/controllers/customer_controller/customer_picker.h"
#include "core/controllers/customer_controller/customer_routes.h"
#include "core/controllers/list_controllers/search_keyboard.h"
#include "core/controllers/receipt_controllers/receipt_list_controller.h"
#include "core/controllers/receipt_controllers/receipt_routes.h"
#include "core/controllers/widget_controllers/date_range_picker.h"
#include "core/languages/language.h"
#include "core/models/clock.h"

#include <QDate>
#include <QPointer>
#include <QVariantList>

// Records the choice only; the filter in force and the list stay as they are until applyPanel
// copies the selection over.
void ReceiptListController::onSelectSaleTpe(const SaleTypeModel &saleType)
{
    selectedSaleType = saleType;
}

void ReceiptListController::onSelectTable(const TableModel &table)
{
    selectedTable = table;
}

void ReceiptListController::onSelectShift(const ShiftModel &shift)
{
    selectedShift = shift;
}

void ReceiptListController::onSelectSortOrder(const SortOrderModel &sortOrder)
{
    selectedSortOrder = sortOrder;
}

// A table chosen earlier belongs to the former group, so it is dropped before the new table list
// is built. A group with id 0 or no id leaves both the list and the choice empty. A group holding
// tables 11 and 12 gives "all", 11, 12 with "all" selected; a group that App::tableGroupList does
// not hold gives "all" alone.
void ReceiptListController::onSelectTableGroup(const TableGroupModel &group)
{
    selectedTableGroup = group;
    selectedTable = std::nullopt;
    if (group.id.value_or(0) == 0) {
        tableList = std::vector<TableModel> {};
        return;
    }
    TableModel all;
    all.id = 0;
    all.table_name = QStringLiteral("all");
    all.discount_type = QStringLiteral("Percent");
    std::vector<TableModel> tables { all };
    for (const TableGroupModel &g : App::tableGroupList) {
        if (g.id == group.id) {
            tables.insert(tables.end(), g.tables.begin(), g.tables.end());
            break;
        }
    }
    tableList = tables;
    selectedTable = all;
}

// Writes only dateRanges, the pending range. fromDate and toDate, which the list and the date chip
// use, change later in applyPanel.
QCoro::Task<void> ReceiptListController::showDatePicker()
{
    if (!ui_port::isInstalled())
        co_return;
    // The controller can be destroyed while the dialog is open, so the pointer is tested after the
    // await, before a member is touched.
    QPointer<ReceiptListController> self(this);
    QVariantMap args;
    args.insert(date_range_picker::argHelpText, translate(QStringLiteral("select_date")));
    args.insert(date_range_picker::argCancelText, translate(QStringLiteral("cancel")));
    args.insert(date_range_picker::argConfirmText, translate(QStringLiteral("accept")));
    args.insert(date_range_picker::argFirstDate, getMinDate().toLocal().date());
    args.insert(date_range_picker::argLastDate, toDate().toLocal().date());
    args.insert(date_range_picker::argInitialStart, fromDate().toLocal().date());
    args.insert(date_range_picker::argInitialEnd, toDate().toLocal().date());
    auto dialog = ui_port::get().showDialog(date_range_picker::name, args);
    const QVariant result = co_await dialog;
    if (!self)
        co_return;
    const QVariantList range = result.toList();
    // Only a list of exactly two valid dates counts as a pick. Any other result, such as an empty
    // one, takes the else branch, which sets the pending range to the working date twice instead
    // of keeping the previous pick.
    if (range.size() == 2 && range.at(0).toDate().isValid() && range.at(1).toDate().isValid()) {
        const QDate first = range.at(0).toDate();
        const QDate last = range.at(1).toDate();
        dateRanges = std::vector<DateTime> { DateTime::local(first.year(), first.month(), first.day()),
            DateTime::local(last.year(), last.month(), last.day()) };
    } else {
        dateRanges = std::vector<DateTime> { workingDate(), workingDate() };
    }
}

// Moves the panel's choices into the filters in force without reloading; the caller has to start
// the read afterwards. An empty dateRanges keeps the current range, and a single date serves as
// both ends.
void ReceiptListController::applyPanel()
{
    const std::vector<DateTime> range = dateRanges();
    if (!range.empty()) {
        fromDate = range.front();
        toDate = range.size() > 1 ? range.at(1) : range.front();
    }
    // Unlike the four filters below, a customer filter is not cleared when the panel has no
    // customer chosen; onDeleteCustomerFilter clears it.
    if (hasId(selectedCustomer()))
        filterCustomer = selectedCustomer();
    filterSaleType = hasId(selectedSaleType()) ? selectedSaleType() : std::nullopt;
    filterTable = hasId(selectedTable()) ? selectedTable() : std::nullopt;
    filterTableGroup = hasId(selectedTableGroup()) ? selectedTableGroup() : std::nullopt;
    filterShift = hasId(selectedShift()) ? selectedShift() : std::nullopt;
}

void ReceiptListController::onDeleteDateFilter()
{
    fromDate = workingDate();
    toDate = workingDate();
    // The pending range is reset too, otherwise the next applyPanel would bring the removed range
    // back.
    dateRanges = std::vector<DateTime> { fromDate(), toDate() };
    reloadAfterRemoval();
}

void ReceiptListController::onDeleteTableFilter()
{
    // Both the panel's choice and the filter go, since applyPanel would restore the filter from a
    // choice left behind. Both must be cleared before the reload starts.
    selectedTable = std::nullopt;
    filterTable = std::nullopt;
    reloadAfterRemoval();
}

void ReceiptListController::onDeleteShiftFilter()
{
    // The panel falls back to the first entry of shiftList, or to no choice when that list is
    // empty, while the filter itself is removed.
    selectedShift = shiftList().empty() ? std::optional<ShiftModel>() : shiftList().front();
    filterShift = std::nullopt;
    reloadAfterRemoval();
}

void ReceiptListController::onDeleteCustomerFilter()
{
    selectedCustomer = emptyCustomer();
    filterCustomer = std::nullopt;
    reloadAfterRemoval();
}

void ReceiptListController::onCustomerFilterPressed()
{
    if (!hasId(selectedCustomer())) {
        onChangeCustomerPressed();
        return;
    }
    if (!ui_port::isInstalled())
        return;
    QVariantMap args;
    // The id can be dereferenced here because the hasId test above has already sent a selection
    // without one to the picker.
    args.insert(customer_routes::argCustomerId, *selectedCustomer()->id);
    ui_port::get().navigate(customer_routes::customerDetail, args);
}

// The picker's answer changes only selectedCustomer, so the list is not filtered by it before
// applyPanel runs.
void ReceiptListController::onChangeCustomerPressed()
{
    if (!ui_port::isInstalled())
        return;
    QPointer<ReceiptListController> self(this);
    QVariantMap args;
    args.insert(customer_picker::argOnCustomerPressed,
        customer_picker::callback([self](const std::optional<CustomerModel> &customer) {
            // The picker may answer after the controller is gone, or without a customer; the
            // selection then stays untouched, but the picker page is still popped.
            if (self && customer)
                self->selectedCustomer = *customer;
            if (ui_port::isInstalled())
                ui_port::get().back();
        }));
    ui_port::get().navigate(customer_picker::route, args);
}

void ReceiptListController::onOpenShowSearchClick()
{
    isShowSearch = !isShowSearch();
    // Toggling in either direction drops a keyword and reloads. With no keyword the rows would not
    // change, so nothing is read.
    if (!keyword().isEmpty()) {
        keyword = QString();
        onRefresh();
    }
}

void ReceiptListController::onOpenBottomSheetClick()
{
    if (ui_port::isInstalled())
        ui_port::get().showBottomSheet(bottomSheetRoute(), {});
}

void ReceiptListController::onSearchChanged(const QString &text)
{
    // The keyword is stored before the refresh starts, so that the read is made with the new text.
    keyword = text;
    onRefresh();
}

void ReceiptListController::onSearchKeyboardShow()
{
    search_keyboard::show(this, keyword(), [this](const QString &text) { onSearchChanged(text); });
}

// The date range is not counted, so a list narrowed by dates alone gives false.
bool ReceiptListController::hasAppliedFilter() const
{
    return filterSaleType() || filterCustomer() || filterTableGroup() || filterTable() || filterShift();
}

std::vector<ReceiptFilterChip> ReceiptListController::filterChips()
{
    QPointer<ReceiptListController> self(this);
    // Chips may outlive the controller, so each action tests the pointer first. The call goes
    // through a member pointer and stays virtual: the pure virtual removals for table group and
    // sale type reach the derived class's version.
    auto action = [self](void (ReceiptListController::*remove)()) {
        return std::function<void()>([self, remove] {
            if (self)
                (self.data()->*remove)();
        });
    };
    std::vector<ReceiptFilterChip> chips;
    const QString from = App::dateFormat(fromDate());
    const QString to = App::dateFormat(toDate());
    ReceiptFilterChip date { QStringLiteral("dateChip"), translate(QStringLiteral("date")),
        from == to ? from : QString(from + u' ' + translate(QStringLiteral("to")) + u' ' + to), {} };
    // The list's starting day (one moment on the baseline date) has nothing to remove.
    const bool startingDay = fromDate() == toDate() && from == App::dateFormat(dateChipBaseline());
    if (!startingDay)
        date.onDelete = action(&ReceiptListController::onDeleteDateFilter);
    // The date chip is added unconditionally, so the result has at least one entry.
    chips.push_back(date);
    const bool kh = App::currentLanguage == QStringLiteral("kh");
    // A filter without an id gets no chip. The name follows the current language with no fallback
    // to the other one: a missing name shows as an empty value.
    if (const auto &g = filterTableGroup(); g && g->id) {
        chips.push_back({ QStringLiteral("tableGroupChip"), translate(QStringLiteral("table_group")),
            (kh ? g->table_group_name_kh : g->table_group_name_en).value_or(QString()),
            action(&ReceiptListController::onDeleteTableGroupFilter) });
    }
    if (const auto &t = filterTable(); t && t->id) {
        chips.push_back({ QStringLiteral("tableChip"), translate(QStringLiteral("table")),
            t->table_name.value_or(QString()), action(&ReceiptListController::onDeleteTableFilter) });
    }
    if (const auto &s = filterSaleType(); s && s->id) {
        const QString name = s->sale_type_name.value_or(QString());
        chips.push_back({ QStringLiteral("saleTypeChip"), translate(QStringLiteral("sale_type")),
            translatesSaleTypeChip() ? translate(name) : name,
            action(&ReceiptListController::onDeleteSaleTypeFilter) });
    }
    if (const auto &c = filterCustomer(); c && c->id) {
        chips.push_back({ QStringLiteral("customerChip"), translate(QStringLiteral("customer")),
            (kh ? c->customer_name_kh : c->customer_name_en).value_or(QString()),
            action(&ReceiptListController::onDeleteCustomerFilter) });
    }
    if (const auto &s = filterShift(); s && s->id) {
        chips.push_back({ QStringLiteral("shiftChip"), translate(QStringLiteral("shift")),
            s->shift_name.value_or(QString()), action(&ReceiptListController::onDeleteShiftFilter) });
    }
    return chips;
}
