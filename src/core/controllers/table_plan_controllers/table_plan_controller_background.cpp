// Room backgrounds: the picture behind each shown table group, chosen on this station.

#include "core/controllers/table_plan_controllers/table_plan_controller.h"

#include "core/controllers/table_plan_controllers/table_plan_background.h"

// An id below 1 rebuilds the whole list, one entry per shown group in the groups' order. A real id
// replaces that group's entry in place; when no shown group has the id, the list stays as it is.
QCoro::Task<void> TablePlanController::_onRanderTablePlanBackground(int tableGroupId)
{
    if (tableGroupId < 1) {
        std::vector<TableLayoutBackgroundModel> all;
        for (const TableGroupModel &g : tableGroups())
            all.push_back(_getTablePlanBackground(g));
        tableLayoutBackgrounds = all;
        co_return;
    }
    for (const TableGroupModel &g : tableGroups()) {
        if (g.id != tableGroupId)
            continue;
        const TableLayoutBackgroundModel picture = _getTablePlanBackground(g);
        // Entries are overwritten and none is added, so a group gets its first entry from a full
        // rebuild with id 0.
        tableLayoutBackgrounds.update([&](std::vector<TableLayoutBackgroundModel> &list) {
            for (TableLayoutBackgroundModel &entry : list) {
                if (entry.tableGroupId == tableGroupId)
                    entry = picture;
            }
        });
        break;
    }
    co_return;
}

TableLayoutBackgroundModel TablePlanController::_getTablePlanBackground(const TableGroupModel &group) const
{
    return table_plan_background::pictureOf(group);
}

TableLayoutBackgroundModel TablePlanController::getTablePlanBackground() const
{
    const std::optional<TableGroupModel> selected = getTableGroupSelected();
    // A selected group without an id counts as 0, and so does no selection; the selected check in
    // the loop keeps the latter from matching an entry.
    const int id = selected ? selected->id.value_or(0) : 0;
    for (const TableLayoutBackgroundModel &entry : tableLayoutBackgrounds()) {
        if (selected && entry.tableGroupId == id)
            return entry;
    }
    return table_plan_background::defaultPicture(id);
}

// Stores the asset for the selected group with the network flag off, then reads the picture again
// through _onRanderTablePlanBackground. With no group selected nothing is stored, and id 0
// rebuilds the whole list.
QCoro::Task<void> TablePlanController::onBackgroundPressed(QString assetPath)
{
    Q_EMIT endDrawerRequested(false);
    const std::optional<TableGroupModel> selected = getTableGroupSelected();
    if (selected)
        table_plan_background::store(selected->id, assetPath, false);
    auto build = _onRanderTablePlanBackground(selected ? selected->id.value_or(0) : 0);
    co_await build;
}

QCoro::Task<void> TablePlanController::onDefaultPressed()
{
    Q_EMIT endDrawerRequested(false);
    const std::optional<TableGroupModel> selected = getTableGroupSelected();
    if (selected) {
        // The default is stored like a choice of its own. The photo's own network flag goes with
        // it, as the image may be a network one, unlike the assets of onBackgroundPressed.
        const TableLayoutBackgroundModel photo = table_plan_background::photoOf(*selected);
        table_plan_background::store(selected->id, photo.image, photo.isNetworkImage);
    }
    auto build = _onRanderTablePlanBackground(selected ? selected->id.value_or(0) : 0);
    co_await build;
}
