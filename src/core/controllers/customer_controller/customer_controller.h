#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"
#include "core/controllers/customer_controller/customer_routes.h"
#include "core/controllers/list_controllers/paged_list_loader.h"
#include "core/models/customer_models/customer_group_model.h"
#include "core/models/customer_models/customer_model.h"
#include "core/models/setting_models/popup_menu_item_model.h"

#include <QCoroTask>
#include <QString>
#include <optional>
#include <vector>

class RefreshController;

// The customer list: pages of 20 customers from the server, a keyword, a group filter, the window menu
// and the add guard. Also the model of the sale screen's customer picker.
class CustomerController : public Controller
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 20;
    // Material Icons "sync" (58927), the synchronize entry of the window menu.

    CustomerController();
    ~CustomerController() override;

    Observable<QString> title { QStringLiteral("customer") };
    Observable<bool> isLoading { false };
    Observable<bool> isShowSearch { false };
    Observable<QString> keyword;
    // The next page to read, counted from 1.
    Observable<int> page { 1 };
    Observable<std::optional<CustomerGroupModel>> selectedCustomerGroup;
    Observable<std::vector<PopupMenuItemModel>> popupMenuItems;
    Observable<std::vector<CustomerModel>> customers;
    Observable<std::vector<CustomerGroupModel>> customerGroups;
    RefreshController *refreshController = nullptr;

    void onInit() override;
    QCoro::Task<void> onInitState();

    // Reads the page that `page` names. Gives false when the read failed or a later read took its place.
    QCoro::Task<bool> loadCustomer(bool isReplace = true);
    QString getFilter() const;
    // The query of the page that `page` names.
    QString customerQuery() const;
    QCoro::Task<void> customerOnRefresh();
    QCoro::Task<void> customerOnLoadMore();
    QCoro::Task<void> onKeywordClear();
    // A settled change of the search field (or the keyboard's result): the keyword, then page 1 again.
    void onSearchChanged(const QString &text);
    void onSearchKeyboardShow();
    void onIconSearchPressed();

    // The group choices: each schedules its reload for the next turn of the event loop.
    void onSelectCustomerGroup(bool close, const CustomerGroupModel &group);
    void onFilterClick();
    void onClearAllFilter();
    void onOpenBottomSheetClick();

    void loadPopupMenuItem();
    QCoro::Task<void> onPopupSelected(PopupMenuItemModel item);

    QCoro::Task<void> onAddCustomerPress(CustomerCallback customer = {}, bool isFromSale = false);
    QCoro::Task<void> _onAddCustomerPress(CustomerCallback customer, bool isFromSale);

    // The locally built choice standing for every group.
    static CustomerGroupModel allCustomerGroup();

private:
    PagedListLoader m_list;
};
