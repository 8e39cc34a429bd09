#pragma once

#include "core/models/table_models/table_group_model.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class TableGroupButtonWidget;

// The outlet's rooms as a row of buttons (the table plan, the sale screen's table picker). It is rebuilt
// only when the rooms, their names or the selected one change, so a redraw of the tables keeps it.
class TableGroupTabsWidget : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        int height = 40;
        int minTabWidth = 0; // where the parent (a scroll area's viewport) has room for every tab
        bool alwaysBold = false;
        bool hideSingleGroup = true; // one room needs no buttons on the plan
    };

    TableGroupTabsWidget(Params params, std::function<void(const TableGroupModel &)> onTap, QWidget *parent = nullptr);

    void setGroups(const std::vector<TableGroupModel> &groups);
    QList<TableGroupButtonWidget *> buttons() const { return m_buttons; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitTabs();

    Params m_params;
    std::function<void(const TableGroupModel &)> m_onTap;
    QString m_key;
    bool m_built = false;
    bool m_watchesRoom = false;
    QList<TableGroupButtonWidget *> m_buttons;
};
