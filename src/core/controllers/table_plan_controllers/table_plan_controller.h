#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"
#include "core/controllers/home_controllers/home_controller.h"
#include "core/controllers/table_plan_controllers/guest_cover_keypad.h"
#include "core/models/organisation_models/outlet_model.h"
#include "core/models/sale_models/sale_model.h"
#include "core/models/sale_models/sale_type_model.h"
#include "core/models/setting_models/popup_menu_item_model.h"
#include "core/models/table_models/table_group_model.h"
#include "core/models/table_models/table_layout_background_model.h"
#include "core/models/table_models/table_model.h"
#include "core/writes/bill_write.h"

#include <QCoroTask>
#include <QPointF>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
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
    // On a dining option with tables, publishes the outlet's table groups.
    void _onRanderTableLayoutPlan();
    // Publishes the outlet's table groups, the first one selected when none is.
    void publishOutletTableGroups();
    // One background per shown group; the layout-editing side fills it.
    QCoro::Task<void> onRebuildTableLayoutBackgrounds();

    // --- live loop: subscribes to the once-a-second read of the outlet's open bills. Each pass ends
    // with streamSaleListEvent(allSaleList); cancelStreamSaleList unsubscribes and the loop ends at its
    // next event. A second subscriber shares the running loop.
    void streamSaleList();
    void cancelStreamSaleList();
    bool isStreamRunning() const { return m_streamRunning; }

    // --- lookups of the sale engine and the table picker
    // The open bills of the sale type into the working list (tempSaleList). False when the read failed
    // (the list is then empty) or a later read replaced it (the list is left to that read).
    QCoro::Task<bool> loadSaleList(SaleTypeModel saleType);
    std::vector<SaleModel> getSaleList(std::optional<int> tableId, bool isTemp = true) const;
    TableModel getTable(std::optional<int> tableId) const;
    std::vector<TableModel> getTableList() const;
    std::optional<TableGroupModel> getTableGroupSelected() const;
    QString getCurrentDiningOption() const;
    QCoro::Task<void> onTableGroupPressed(TableGroupModel group);

    // --- the table press (table_plan_controller_press.cpp). The layout flag tells whether the window is
    // 800 logical pixels wide or more; the bill count is that of getSaleList(table id, false).
    QCoro::Task<void> onTablePressed(TableModel table, bool isDesktopLayout, int billCount);
    void _onTablePressed(const TableModel &table, bool isDesktopLayout, int billCount);
    // A new bill for the table: checked in by saving it (a check-in table while "CHIO" is on, after a
    // confirmation), else opened in the sale screen. seenBills: the ids of the table's bills the cashier saw
    // (by default those the plan shows now).
    void onTableCheckInPressed(const TableModel &table, std::optional<QStringList> seenBills = std::nullopt);
    // Saves a new checked-in bill for the table; true when the server took it. seenBills: the ids of the table's
    // bills the cashier saw (by default those the plan shows now); a bill checked in on the table elsewhere
    // since refuses the check-in.
    QCoro::Task<bool> _onTableCheckIn(TableModel table, std::optional<QStringList> seenBills = std::nullopt);
    void tableToSaleScreen(const QString &saleId, const TableModel &table, bool isPhoneScreen = false);
    void onSalePressed(
        bool isPhoneScreen, const std::optional<SaleModel> &sale, const std::optional<TableModel> &table);
    QCoro::Task<void> onDeliverySalePressed(std::optional<SaleModel> sale, bool isPhoneScreen);
    QCoro::Task<void> onPendingOrderSaleAuthPressed(SaleModel sale, bool isPhoneScreen);
    void onPendingOrderSalePressed(bool isPhoneScreen, const SaleModel &sale);
    // The keys of the guest cover keypad while the plan owns it.
    void onGuestCoverKeyPressed(const QString &digit);
    void onGuestCoverClearPressed();
    QCoro::Task<void> onGuestCoverAcceptPressed(TableModel table);
    QCoro::Task<void> onGuestCoverCancelPressed();
    // The choice in the bill dialog of a table with several bills: an id, or "" for a new bill.
    QCoro::Task<void> onChooseSalePressed(QString saleId, TableModel table);
    // The sale-screen arguments for a bill id, its table and guests (with the current dining option).
    QVariantMap saleScreenArguments(const QString &saleId, const TableModel &table, int guests) const;

    // --- dining options of the end drawer (table_plan_controller_options.cpp)
    QCoro::Task<void> onOptionSelectChanged(SaleTypeModel saleType);
    QCoro::Task<void> onViewPendingInvoicePressed();
    void onDiningOptionDrawerPressed();
    void onPendingOrderGridPressed();

    // --- dragging and the saved layout (table_plan_controller_layout.cpp)
    QCoro::Task<void> onAllowDragTableTogglePressed(bool flag);
    void onDragTablePosition(QPointF movement, double windowHeight, double windowWidth, const TableModel &table);
    QPointF getTableOffset(const TableModel &table, double windowHeight, double windowWidth) const;
    void onTableModifyPressed();
    void onTableResizePressed(const TableModel &table);
    // The all-tables editor handed back its edited groups.
    void onTableModifySaved(std::vector<TableGroupModel> groups);
    // The one-table editor stored its edit of this table.
    void onTableResizeSaved(const TableModel &table);
    QCoro::Task<void> onPopupSelected(PopupMenuItemModel item);

    // --- room backgrounds (table_plan_controller_background.cpp)
    QCoro::Task<void> _onRanderTablePlanBackground(int tableGroupId = 0);
    TableLayoutBackgroundModel _getTablePlanBackground(const TableGroupModel &group) const;
    TableLayoutBackgroundModel getTablePlanBackground() const;
    QCoro::Task<void> onBackgroundPressed(QString assetPath = QString());
    QCoro::Task<void> onDefaultPressed();

Q_SIGNALS:
    void streamSaleListEvent(const std::vector<SaleModel> &sales);
    // The plan's page frame opens or closes its end drawer (when a frame is there to hear it).
    void endDrawerRequested(bool open);

private:
    QCoro::Task<void> runStreamSaleList();
    QCoro::Task<void> readSaleList();
    // The current outlet through the home controller's application controller.
    OutletModel currentOutlet() const;
    // Back below the plan: every page or dialog over it closes while the plan is registered.
    QCoro::Task<void> leaveClosedShift();
    // The end of a check-in's write as the cashier is told it; true when the table is checked in. A table found
    // with a bill the cashier did not see is read again.
    QCoro::Task<bool> checkInEnded(bill_write::Outcome written);

    // The make-order gate: the PIN dialog when the setting is "1", else the signed-in user's
    // permission; a pass records the order user and runs onPassed.
    void makeOrderGate(int settingId, std::function<void()> onPassed);
    void openGuestCoverKeypad(const TableModel &table);
    void openChooseSale(const TableModel &table);
    // Applies a table record's new state to the reference list and the plan's copies of it.
    void storeTable(const TableModel &table);

    GuestCoverKeypad m_guestCoverKeypad;
    QStringList m_checkInsInFlight; // table ids whose check-in is being saved
    int m_streamListeners = 0;
    int m_saleListRead = 0; // the latest working-list read; earlier replies are dropped
    bool m_streamRunning = false;
    bool m_closed = false;
};
