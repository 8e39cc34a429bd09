#pragma once

#include "core/controllers/sale_merge_bill_controller/sale_merge_bill_controller.h"
#include "core/controllers/sale_merge_table_controller/sale_merge_table_controller.h"
#include "core/models/sale_models/sale_model.h"
#include "core/models/table_models/table_model.h"
#include "ui/app/coalesced_call.h"
#include "ui/app/page_controller.h"

#include <QList>
#include <QWidget>
#include <vector>

class ButtonWidget;
class ChooseSaleModalBoxWidget;
class TextWidget;
class QVBoxLayout;

// The merge-bill list: the sale-type chips, then the other open bills of the chosen type as tiles (or
// "empty_record"); a tile asks whether to merge the bill on screen into it.
class SaleMergeBillModalWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SaleMergeBillModalWidget(QWidget *parent = nullptr);

    SaleMergeBillController *controller() const { return m_controller; }
    QList<ButtonWidget *> chips() const { return m_chips; }
    QList<ChooseSaleModalBoxWidget *> tiles() const { return m_tiles; }
    // The "empty_record" text while no bill is offered, else null.
    TextWidget *emptyText() const { return m_empty; }
    bool isBusy() const { return m_busy; }

private:
    void redraw();

    PageController<SaleMergeBillController> m_controller;
    QVBoxLayout *m_column = nullptr;
    QList<ButtonWidget *> m_chips;
    QList<ChooseSaleModalBoxWidget *> m_tiles;
    TextWidget *m_empty = nullptr;
    bool m_busy = false;
    CoalescedCall m_redraw { this, [this] { redraw(); } };
};

// The bills of the table picked for a merge by table: a "new_bill" tile (unless the bill on screen is
// among them) that moves the bill there, then one tile per bill to merge into.
class SaleMergeTableModalWidget : public QWidget
{
    Q_OBJECT
public:
    SaleMergeTableModalWidget(
        bool isHideNewBill, std::vector<SaleModel> sales, TableModel table, QWidget *parent = nullptr);

    SaleMergeTableController *controller() const { return m_controller; }
    // Every tile in order, the "new_bill" tile first even when hidden.
    QList<ChooseSaleModalBoxWidget *> tiles() const { return m_tiles; }

private:
    PageController<SaleMergeTableController> m_controller;
    QList<ChooseSaleModalBoxWidget *> m_tiles;
};
