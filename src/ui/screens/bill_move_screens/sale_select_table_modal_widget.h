#pragma once

#include "core/controllers/table_plan_controllers/table_plan_controller.h"
#include "core/models/sale_models/sale_model.h"
#include "core/models/sale_models/sale_type_model.h"
#include "core/models/table_models/table_model.h"
#include "ui/app/coalesced_call.h"
#include "ui/app/page_controller.h"

#include <QCoroTask>
#include <QList>
#include <QSize>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QScrollArea;
class SaleTableBoxWidget;
class TableGroupTabsWidget;
class TextWidget;
class WindowSizeFollower;

// The table picker of the sale screen (change of table, merge by table, a sale type that needs a table):
// the outlet's rooms as tabs shared with the table plan, the chosen room's tables with their open bills of
// one sale type, locked as the opener asks. A tap on an open tile hands the table and its bills to the
// opener, which closes the picker. No table can be picked until this opening's read of the bills succeeded:
// a list read earlier may show an occupied table as free.
class SaleSelectTableModalWidget : public QWidget
{
    Q_OBJECT
public:
    using OnSelected = std::function<void(const TableModel &, const std::vector<SaleModel> &)>;

    SaleSelectTableModalWidget(std::optional<TableModel> currentTable, OnSelected onSelected, SaleTypeModel saleType,
        bool isChangeLockTable = false, bool isMergeLockTable = false, QWidget *parent = nullptr);

    // Whether a table with this many open bills is locked. The change rule wins when both are set.
    static bool isLocked(const std::optional<TableModel> &currentTable, const TableModel &table, int billCount,
        bool isChangeLockTable, bool isMergeLockTable);
    // The tile for a window this wide: 195 x 75 above 495, else half of what 105 less leaves.
    static QSize tileSize(int windowWidth);

    TablePlanController *controller() const { return m_controller; }
    TableGroupTabsWidget *tabs() const { return m_tabs; }
    QList<SaleTableBoxWidget *> tiles() const { return m_tiles; }
    SaleTableBoxWidget *tile(const QString &tableName) const;
    bool isBusy() const { return m_busy; }
    // The text shown instead of the tables when the bills could not be read; "" otherwise.
    QString failureText() const;

private:
    enum class BillRead { Reading, Ready, Failed };

    QCoro::Task<void> readBills(SaleTypeModel saleType);
    void redraw();
    int windowWidth() const;

    std::optional<TableModel> m_currentTable;
    OnSelected m_onSelected;
    bool m_isChangeLockTable;
    bool m_isMergeLockTable;
    PageController<TablePlanController> m_controller;
    TableGroupTabsWidget *m_tabs = nullptr;
    QWidget *m_spinner = nullptr;
    TextWidget *m_failure = nullptr;
    QScrollArea *m_scroll = nullptr;
    QList<SaleTableBoxWidget *> m_tiles;
    bool m_busy = false;
    BillRead m_billRead = BillRead::Reading;
    WindowSizeFollower *m_follower = nullptr;
    CoalescedCall m_redraw { this, [this] { redraw(); } };
};
