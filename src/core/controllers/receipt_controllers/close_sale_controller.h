#pragma once

#include "core/controllers/list_controllers/list_summary_loader.h"
#include "core/controllers/receipt_controllers/receipt_list_controller.h"
#include "core/extensions/responsive_screen.h"
#include "core/models/setting_models/popup_menu_item_model.h"

#include <QPointer>

class VoidSaleController;

// The receipt screen and its first tab: the closed (paid) sales of this station's cash drawer, their
// four key figures from "sp_get_close_receipt_summary", the tab, the title and the window menu with
// "synchronize". Its construction registers the void tab's VoidSaleController.
class CloseSaleController : public ReceiptListController
{
    Q_OBJECT
public:
    // Material Icons "sync", the synchronize entry of the window menu.

    CloseSaleController();
    ~CloseSaleController() override;

    VoidSaleController *voidSaleController = nullptr;
    Observable<std::vector<PopupMenuItemModel>> popupMenuItems;
    Observable<QString> title { QStringLiteral("receipt") };
    Observable<int> currentIndex { 0 };
    Observable<double> totalRevenue { 0.0 };
    Observable<int> totalBill { 0 };
    Observable<int> totalFOCBill { 0 };
    Observable<int> totalDeletedBill { 0 };

    void onInit() override;
    QCoro::Task<void> onInitState();

    // --- reads (close_sale_controller.cpp)
    QCoro::Task<bool> loadCloseSale(bool isReplace = true);
    QString getFilter() const override;
    // The parameter text of "sp_get_close_receipt_summary".
    QString summaryParameter() const;
    QCoro::Task<void> loadCloseReceiptSummary();
    QCoro::Task<void> closeSaleOnRefresh();
    QCoro::Task<void> closeSaleOnLoadMore();
    QCoro::Task<void> onRefresh() override { return closeSaleOnRefresh(); }
    void loadPopupMenuItem();
    void loadTableGroupList();
    void loadSortOrder() override;

    // --- panel, tabs and navigation (close_sale_controller_actions.cpp)
    DateTime getMinDate() const override;
    void onFilterClick() override;
    void onDeleteTableGroupFilter() override;
    void onDeleteSaleTypeFilter() override;
    void onClearAllFilter() override;
    void onOpenShowSearchClick() override;
    void onCurrentIndexSelected(int index);
    QCoro::Task<void> onPopupSelected(PopupMenuItemModel item);
    void onSalePressed(const SaleModel &sale);
    // Remembers the screen as the current one and names the view of the current tab (receipt_routes).
    QString saletWidget(const MyResponsiveScreen &screen);

protected:
    QString queryHead() const override;
    QString defaultSortOrder() const override { return QStringLiteral("document_number desc"); }
    bool isCustomerQuoted() const override { return false; }
    void reloadAfterRemoval() override;
    DateTime dateChipBaseline() const override { return workingDate(); }
    bool translatesSaleTypeChip() const override { return true; }
    QString bottomSheetRoute() const override;

private:
    ListSummaryLoader m_summary { this };
};
