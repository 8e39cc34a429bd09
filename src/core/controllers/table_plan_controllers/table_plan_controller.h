#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"
#include "core/controllers/home_controllers/home_controller.h"
#include "core/models/organisation_models/outlet_model.h"
#include "core/models/sale_models/sale_model.h"
#include "core/models/sale_models/sale_type_model.h"
#include "core/models/setting_models/popup_menu_item_model.h"
#include "core/models/table_models/table_group_model.h"
#include "core/models/table_models/table_layout_background_model.h"
#include "core/models/table_models/table_model.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <optional>
#include <vector>

// The table plan's state: the dining options and table groups of the outlet, the open bills refreshed
// once a second, the table pressed last with its guest count, and the view switches. It is also the
// table-plan controller of the whole terminal: the sale engine and the table picker find it in the
// registry (creating it when no plan is open), so its start works without a plan page.
//
// The plan's own operations (press, dragging, backgrounds, the bills of one table) live in further
// table_plan_controller_*.cpp files.
class TablePlanController : public Controller
{
    Q_OBJECT
public:
    TablePlanController();
    ~TablePlanController() override;

    QPointer<HomeController> homeController;
    Observable<bool> isLoading { true };
    Observable<bool> isAllowDragTable { false };
    Observable<bool> isTableLayout { true };
    Observable<QString> guestCover { QStringLiteral("0") };
    Observable<TableModel> selectedTable;
    Observable<bool> isDesktop { true };
    Observable<bool> isPendingOrderView { false };
    Observable<bool> isPendingOrderGrid { false };
    Observable<std::vector<PopupMenuItemModel>> popupMenuItems;
    Observable<std::vector<SaleTypeModel>> diningOptions;
    Observable<std::vector<TableGroupModel>> tableGroups;
    Observable<std::vector<SaleModel>> saleList;
    Observable<std::vector<SaleModel>> allSaleList;
    Observable<std::vector<SaleModel>> tempSaleList;
    Observable<std::vector<SaleModel>> tableSaleList;
    Observable<std::vector<TableLayoutBackgroundModel>> tableLayoutBackgrounds;
    SaleTypeModel currentSaleType;
    std::vector<TableGroupModel> outletTableGroups;

    void onInit() override;
    void onClose() override;

    // --- start
    QCoro::Task<void> onInitState();
    // The server's working day and cashier shift (without shift management) into the home controller.
    QCoro::Task<void> _onCheckWorkingDay();
    // Publishes the outlet's table groups, the first one selected when none is.
    void _onRanderTableLayoutPlan();
    // One background per shown group; the layout-editing side fills it.
    QCoro::Task<void> onRebuildTableLayoutBackgrounds();

    // --- live loop: subscribes to the once-a-second read of the outlet's open bills. Each pass ends
    // with streamSaleListEvent(allSaleList); cancelStreamSaleList unsubscribes and the loop ends at its
    // next event. A second subscriber shares the running loop.
    void streamSaleList();
    void cancelStreamSaleList();
    bool isStreamRunning() const { return m_streamRunning; }

    // --- lookups of the sale engine and the table picker
    QCoro::Task<void> loadSaleList(SaleTypeModel saleType);
    std::vector<SaleModel> getSaleList(std::optional<int> tableId, bool isTemp = true) const;
    TableModel getTable(std::optional<int> tableId) const;
    std::vector<TableModel> getTableList() const;
    std::optional<TableGroupModel> getTableGroupSelected() const;
    QString getCurrentDiningOption() const;
    QCoro::Task<void> onTableGroupPressed(TableGroupModel group);

Q_SIGNALS:
    void streamSaleListEvent(const std::vector<SaleModel> &sales);

private:
    QCoro::Task<void> runStreamSaleList();
    QCoro::Task<void> readSaleList();
    // The current outlet through the home controller's application controller.
    OutletModel currentOutlet() const;
    // Back below the plan: every page or dialog over it closes while the plan is registered.
    QCoro::Task<void> leaveClosedShift();

    int m_streamListeners = 0;
    bool m_streamRunning = false;
    bool m_closed = false;
};
