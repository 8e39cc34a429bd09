#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"
#include "core/controllers/list_controllers/list_summary_loader.h"
#include "core/controllers/list_controllers/paged_list_loader.h"
#include "core/models/customer_models/customer_model.h"
#include "core/models/date_time.h"
#include "core/models/sale_models/sale_product_model.h"
#include "core/models/setting_models/popup_menu_item_model.h"

#include <QCoroTask>
#include <QString>
#include <optional>
#include <vector>

class RefreshController;

// What the parked-items tab and the redeem tab share: pages of 20 sale lines read from the server, a
// range of working dates, one customer and a keyword as filters, the totals of the procedure
// "sp_get_park_remeed_summary" and the window menu's "synchronize". The tabs differ in their read, their
// filter text, the kind of their totals and the detail page a row opens.
//
// Filters move through two stages: the panel edits `dateRanges` and `selectedCustomer`; `onFilterClick`
// copies them into `fromDate`, `toDate` and `customerFilter`, which the reads use.
class ParkListController : public Controller
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 20;
    // Material Icons "sync", the synchronize entry of the window menu.

    ~ParkListController() override;

    Observable<bool> isLoading { false };
    Observable<bool> isShowSearch { false };
    Observable<QString> title;
    Observable<QString> keyword;
    // The next page to read, counted from 1.
    Observable<int> page { 1 };
    Observable<std::optional<CustomerModel>> customerFilter;
    Observable<std::optional<CustomerModel>> selectedCustomer;
    Observable<std::vector<DateTime>> dateRanges;
    Observable<std::vector<DateTime>> pickedDateRanges;
    Observable<DateTime> fromDate;
    Observable<DateTime> toDate;
    Observable<int> totalItem { 0 };
    Observable<double> totalAmount { 0.0 };
    Observable<double> totalQty { 0.0 };
    Observable<std::vector<PopupMenuItemModel>> popupMenuItems;
    // The tab's rows, in the order of the pages read.
    Observable<std::vector<SaleProductModel>> items;
    RefreshController *refreshController = nullptr;

    void onInit() override;
    QCoro::Task<void> onInitState();
    void loadPopupMenuItem();

    // The filter text of the read ("$filter=..."), as the server gets it.
    virtual QString getFilter() const = 0;
    // The query of the page that `page` names; nothing when an id that stands unquoted in it is no UUID.
    std::optional<QString> readQuery() const;
    // The parameter text of "sp_get_park_remeed_summary".
    QString summaryParameter() const;

    // Reads the page that `page` names. Gives false when the read failed, was refused or a later read took
    // its place.
    QCoro::Task<bool> load(bool isReplace = true);
    QCoro::Task<void> loadSummary();
    QCoro::Task<void> onRefresh();
    QCoro::Task<void> onLoadMore();
    QCoro::Task<void> onPopupSelected(QString key);

    // --- filters (park_list_controller_filters.cpp)
    void onOpenBottomSheetClick();
    void onOpenShowSearchClick();
    // Puts the panel's choices in force; the reload follows on a later turn of the event loop.
    void onFilterClick();
    QCoro::Task<void> showDatePicker();
    QCoro::Task<void> onChangeCustomerPressed();
    QCoro::Task<void> onCustomerFilterPressed();
    QCoro::Task<void> onDeleteCustomerFilter();
    void onDeleteUserFilter();
    void onClearAllFilter();
    // The search field's settled text, or the keyboard's: the keyword, then page 1 again (not awaited).
    void onSearchChanged(const QString &text);
    void onSearchKeyboardShow();
    void onDetailPressed(const QString &saleId);

    // The working date of the open working day, now when there is none.
    static DateTime workingDate();
    // A customer whose id is neither missing nor "".
    static bool hasId(const std::optional<CustomerModel> &customer);

protected:
    explicit ParkListController(const QString &titleKey);

    // "SaleProduct?$expand=...&$orderby=created_date desc&" of the tab.
    virtual QString readPath() const = 0;
    // "park" or "redeem".
    virtual QString summaryKind() const = 0;
    virtual QString detailRoute() const = 0;
    virtual QString bottomSheet() const = 0;
    // Whether the totals carry "total_amount".
    virtual bool hasTotalAmount() const = 0;
    // Whether the filter text holds the station's cash drawer id.
    virtual bool filtersOnDrawer() const { return false; }
    // The customer condition of the filter text: " and sale/customer_id eq <id>" when one is in force.
    QString customerCondition() const;

private:
    void scheduleRefresh();

    PagedListLoader m_list;
    ListSummaryLoader m_summary { this };
};
