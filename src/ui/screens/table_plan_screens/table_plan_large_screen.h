#pragma once

#include "ui/screens/table_plan_screens/table_plan_drawer_widgets.h"
#include "ui/screens/table_plan_screens/table_plan_frame.h"
#include "ui/screens/table_plan_screens/table_plan_pictures.h"
#include "ui/screens/table_plan_screens/table_view_widget.h"

#include <QHash>
#include <QList>
#include <QPointer>

class TableGroupTabsWidget;

// The floor plan for windows 800 logical pixels wide or more: each table of the selected room at its
// stored position over the room's picture, the room buttons below, live bill status on every table;
// in drag mode the tables move with the pointer and no bills are read.
class TablePlanLargeScreen : public TablePlanFrame
{
    Q_OBJECT
public:
    explicit TablePlanLargeScreen(QWidget *parent = nullptr);

    TablePlanLargeActionWidget *actions() const { return m_actionWidget; }
    QList<TableViewWidget *> tables() const;
    TableViewWidget *table(int tableId) const;
    QList<TableGroupButtonWidget *> groupButtons() const;
    DecorationImageWidget *background() const { return m_background; }
    QWidget *plan() const { return m_plan; }

protected:
    QWidget *buildTableLayout() override;
    void updateTableLayout() override;
    bool wantsBills() const override;
    void fillActions(QHBoxLayout *row) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuildGroupButtons();

    QPointer<TablePlanLargeActionWidget> m_actionWidget;
    QPointer<DecorationImageWidget> m_background;
    QPointer<QWidget> m_plan;
    QPointer<TableGroupTabsWidget> m_groupRow;
    QHash<int, QPointer<TableViewWidget>> m_views;
    QString m_tablesKey;
};
