#pragma once

#include "ui/screens/sale_screens/sale_table_box_widget.h"
#include "ui/screens/table_plan_screens/table_plan_frame.h"

#include <QHash>
#include <QList>
#include <QPointer>

class QGridLayout;
class TableGroupButtonWidget;
class TableGroupTabsWidget;

// The plan for windows below 800 logical pixels: the selected room's tables as a grid of tiles
// (ceiling(width / 140) columns, tiles half again as wide as high) with the room buttons below, the
// drawer as the one app-bar action.
class TablePlanSmallScreen : public TablePlanFrame
{
    Q_OBJECT
public:
    explicit TablePlanSmallScreen(QWidget *parent = nullptr);

    QList<SaleTableBoxWidget *> tiles() const;
    SaleTableBoxWidget *tile(int tableId) const;
    QList<TableGroupButtonWidget *> groupButtons() const;
    int columns() const { return m_columns; }

protected:
    QWidget *buildTableLayout() override;
    void updateTableLayout() override;
    void fillActions(QHBoxLayout *row) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<QWidget> m_gridHost;
    QPointer<TableGroupTabsWidget> m_groupRow;
    QHash<int, QPointer<SaleTableBoxWidget>> m_tiles;
    QString m_tablesKey;
    int m_columns = 0;
};
