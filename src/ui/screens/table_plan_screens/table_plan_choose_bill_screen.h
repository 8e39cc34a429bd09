#pragma once

#include "core/controllers/table_plan_controllers/table_plan_choose_bill_controller.h"
#include "core/models/table_models/table_model.h"
#include "ui/app/coalesced_call.h"
#include "ui/app/page_controller.h"

#include <QList>
#include <QPair>
#include <QWidget>

class BackAppBarWidget;
class FooterSaleSummaryWidget;
class LoadingOverlayWidget;
class SaleDelieveryItemCardWidget;
class TapSurface;
class QVBoxLayout;

// The phone page of a table's bills: the bills as cards (a tap opens that bill in place of this
// page), their count and total, and in the app bar pay all, print all, cancel print and a new bill.
// While the controller starts or runs an action the body is covered and the actions take no tap.
class TablePlanChooseBillScreen : public QWidget
{
    Q_OBJECT
public:
    explicit TablePlanChooseBillScreen(const TableModel &table, QWidget *parent = nullptr);

    TablePlanChooseBillController *controller() const { return m_controller; }
    BackAppBarWidget *appBar() const { return m_appBar; }
    // The app-bar action with this tooltip key; null when not shown.
    TapSurface *action(const QString &key) const;
    QList<SaleDelieveryItemCardWidget *> cards() const { return m_cards; }
    FooterSaleSummaryWidget *footer() const { return m_footer; }
    LoadingOverlayWidget *overlay() const { return m_overlay; }

private:
    void redraw();

    PageController<TablePlanChooseBillController> m_controller;
    TableModel m_table;
    BackAppBarWidget *m_appBar = nullptr;
    QWidget *m_actions = nullptr;
    QList<QPair<QString, TapSurface *>> m_shown;
    LoadingOverlayWidget *m_overlay = nullptr;
    QVBoxLayout *m_list = nullptr;
    QList<SaleDelieveryItemCardWidget *> m_cards;
    FooterSaleSummaryWidget *m_footer = nullptr;
    QVBoxLayout *m_column = nullptr;
    CoalescedCall m_redraw { this, [this] { redraw(); } };
};
