#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"
#include "core/controllers/list_controllers/paged_list_loader.h"
#include "core/models/customer_models/customer_model.h"
#include "core/models/date_time.h"
#include "core/models/sale_models/sale_model.h"
#include "core/models/sale_models/sale_type_model.h"
#include "core/models/setting_models/sort_order_model.h"
#include "core/models/table_models/table_group_model.h"
#include "core/models/table_models/table_model.h"
#include "core/models/working_period_models/shift_model.h"
#include "core/services/api_service/api.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class RefreshController;

// One filter chip of a receipt list: its object name, translated label and value, and its delete
// action (none for the date of the list's starting day).
struct ReceiptFilterChip
{
    QString name;
    QString label;
    QString value;
    std::function<void()> onDelete;
};

// What the closed and void receipt lists share: pages of 20 sales of this station's cash drawer, the
// panel's choices apart from the filters in force, the date range, the customer, the keyword and the
// chips. CloseSaleController and VoidSaleController state where they differ.
class ReceiptListController : public Controller
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 20;

    ReceiptListController();
    ~ReceiptListController() override;

    Observable<bool> isLoading { false };
    Observable<bool> isShowSearch { false };
    Observable<QString> keyword;
    // The next page that "load more" reads, counted from 1.
    Observable<int> page { 1 };
    Observable<DateTime> fromDate;
    Observable<DateTime> toDate;
    Observable<std::optional<SaleTypeModel>> selectedSaleType;
    Observable<std::optional<CustomerModel>> selectedCustomer;
    Observable<std::optional<TableModel>> selectedTable;
    Observable<std::optional<TableGroupModel>> selectedTableGroup;
    Observable<std::optional<ShiftModel>> selectedShift;
    Observable<std::optional<SortOrderModel>> selectedSortOrder;
    Observable<std::optional<SaleTypeModel>> filterSaleType;
    Observable<std::optional<CustomerModel>> filterCustomer;
    Observable<std::optional<TableGroupModel>> filterTableGroup;
    Observable<std::optional<TableModel>> filterTable;
    Observable<std::optional<ShiftModel>> filterShift;
    Observable<std::vector<SaleModel>> saleList;
    Observable<std::vector<TableModel>> tableList;
    Observable<std::vector<CustomerModel>> customerList;
    Observable<std::vector<TableGroupModel>> tableGroupList;
    Observable<std::vector<ShiftModel>> shiftList;
    Observable<std::vector<SaleTypeModel>> saleTypeList;
    Observable<std::vector<SortOrderModel>> sortOrderList;
    // The range picked in the panel, not applied yet: one or two dates.
    Observable<std::vector<DateTime>> dateRanges;
    RefreshController *refreshController = nullptr;

    // --- the list read (receipt_list_controller.cpp)
    // The "&$filter=" part of the list query, before encoding.
    virtual QString getFilter() const = 0;
    // The whole query of the page `page` names; nothing when a chosen id cannot stand in the filter.
    std::optional<QString> listQuery() const;
    // Reload from page 1: the pull-down, and every reload after a filter change.
    virtual QCoro::Task<void> onRefresh() = 0;
    QCoro::Task<void> onLoadMore();
    QCoro::Task<void> loadCustomer();

    // --- choice lists (receipt_list_controller.cpp)
    void loadTableGroupList();
    void loadShiftList();
    void loadSaleTypeList();
    virtual void loadSortOrder() = 0;
    void loadSetDefaultValue();

    // --- panel, chips and search (receipt_list_controller_filters.cpp)
    void onSelectSaleTpe(const SaleTypeModel &saleType);
    void onSelectTable(const TableModel &table);
    void onSelectShift(const ShiftModel &shift);
    void onSelectSortOrder(const SortOrderModel &sortOrder);
    void onSelectTableGroup(const TableGroupModel &group);
    QCoro::Task<void> showDatePicker();
    virtual DateTime getMinDate() const = 0;
    virtual void onFilterClick() = 0;
    void onDeleteDateFilter();
    virtual void onDeleteTableGroupFilter() = 0;
    void onDeleteTableFilter();
    virtual void onDeleteSaleTypeFilter() = 0;
    void onDeleteShiftFilter();
    void onDeleteCustomerFilter();
    virtual void onClearAllFilter() = 0;
    void onCustomerFilterPressed();
    void onChangeCustomerPressed();
    virtual void onOpenShowSearchClick();
    void onOpenBottomSheetClick();
    // A settled change of the search text (or the keyboard sheet's result): the keyword, then page 1.
    void onSearchChanged(const QString &text);
    void onSearchKeyboardShow();
    // The chips of the filters in force, in the order the list shows them, clear all excluded.
    std::vector<ReceiptFilterChip> filterChips();
    // Whether any of the five applied filters is set (clear all shows).
    bool hasAppliedFilter() const;

    // The working date of the open working day, now when none is open.
    static DateTime workingDate();
    // N of the date pickers: server setting 7 as a whole number, 7 when missing or not one.
    static int pickerDays();
    // The empty customer: no customer chosen.
    static CustomerModel emptyCustomer();
    static bool hasId(const std::optional<CustomerModel> &c);
    static bool hasId(const std::optional<SaleTypeModel> &s);
    static bool hasId(const std::optional<TableModel> &t);
    static bool hasId(const std::optional<TableGroupModel> &g);
    static bool hasId(const std::optional<ShiftModel> &s);
    // A value inside a quoted literal: each single quote doubled.
    static QString quoted(QString value);

protected:
    // The query up to "$orderby=" and the order when none is chosen.
    virtual QString queryHead() const = 0;
    virtual QString defaultSortOrder() const = 0;
    // The id of a customer that stands unquoted in the filter must be safe there.
    virtual bool isCustomerQuoted() const = 0;
    // The group, sale-type and table clauses both lists share.
    QString commonClauses() const;
    // The six steps of applying the panel.
    void applyPanel();
    // The reload after a chip's removal.
    virtual void reloadAfterRemoval() = 0;
    // The date the date chip is compared with, and whether the sale-type chip is translated.
    virtual DateTime dateChipBaseline() const = 0;
    virtual bool translatesSaleTypeChip() const = 0;
    virtual QString bottomSheetRoute() const = 0;
    // Runs after the current event has been handled.
    void later(std::function<void(ReceiptListController *)> step);
    void setSortOrders(const std::vector<std::pair<QString, QString>> &keysAndValues, const QString &chosen);

    // The sale list's reads, refresh and load more.
    PagedListLoader m_list;
    quint64 m_customerSeq = 0;
};
