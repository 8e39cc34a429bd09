// Drag mode: moving tables, the table editors and saving the layout of every room to the server.

#include "core/controllers/table_plan_controllers/table_plan_controller.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/app/ui_port.h"
#include "core/controllers/table_plan_controllers/table_layout_geometry.h"
#include "core/controllers/table_plan_controllers/table_plan_routes.h"
#include "core/languages/language.h"
#include "core/models/setting_models/config_data_model.h"
#include "core/models/uuid.h"
#include "core/services/api_service/api.h"
#include "core/services/app_service/i_app_service.h"

#include <QPointer>

namespace {

// The layout as the server keeps it: every room of the site with its tables.
QString layoutText()
{
    return json::listToText(App::tableGroupList);
}

} // namespace

// Switching drag mode on sends nothing. Switching it off makes two posts in order: the layout as a
// ConfigData row, then the same kind of text to UpdateTable, which is tried only when the first
// succeeded. The two failures are told with different messages.
QCoro::Task<void> TablePlanController::onAllowDragTableTogglePressed(bool flag)
{
    QPointer<TablePlanController> self(this);
    isLoading = true;
    if (!flag) {
        ConfigDataModel row;
        row.id = uuid::kEmpty;
        row.data = layoutText();
        row.config_type = QStringLiteral("table_group");
        auto saveRow = API::POST(App::localApi, QStringLiteral("ConfigData"), json::dump(row.toJson()));
        const POSTResponse saved = co_await saveRow;
        // The controller may be gone when a reply arrives, so self is checked after each await
        // before a member is touched.
        if (!self)
            co_return;
        if (saved.isSuccess) {
            // The text is built again here, so it carries edits stored while the first post was on
            // its way.
            auto update = API::POST(App::localApi, QStringLiteral("UpdateTable"), layoutText());
            const POSTResponse updated = co_await update;
            if (!self)
                co_return;
            if (!updated.isSuccess)
                App::error(
                    translate(QStringLiteral("error")), translate(QStringLiteral("data_cannot_sync_update_to_server")));
        } else {
            App::error(translate(QStringLiteral("error")), translate(saved.message));
        }
    }
    // Drag mode follows the toggle whether or not the layout reached the server; the edited
    // positions stay in memory and go out again with the next save.
    isLoading = false;
    isAllowDragTable = flag;
}

// Replaces the whole record wherever both the table id and its group id match. A record whose
// table_group_id was changed beforehand matches nothing, so this cannot move a table between
// groups.
void TablePlanController::storeTable(const TableModel &table)
{
    auto put = [&table](std::vector<TableGroupModel> &groups) {
        for (TableGroupModel &g : groups) {
            for (TableModel &t : g.tables) {
                if (t.id == table.id && t.table_group_id == table.table_group_id)
                    t = table;
            }
        }
    };
    put(App::tableGroupList);
    put(outletTableGroups);
    // The shown groups are edited inside update, so a change to one table needs no new list and
    // leaves the other records and the selection flags alone.
    tableGroups.update(put);
}

// The table passed in serves only as a key. The movement is applied to the record in the reference
// list, so successive drags add up even when the caller still holds an older copy. A table that is
// not in that list is left alone.
void TablePlanController::onDragTablePosition(
    QPointF movement, double windowHeight, double windowWidth, const TableModel &table)
{
    // The reference list holds the record; the plan's lists are copies of it.
    for (const TableGroupModel &g : App::tableGroupList) {
        for (const TableModel &t : g.tables) {
            if (t.id == table.id && t.table_group_id == table.table_group_id) {
                // The work is done on a copy, because storeTable writes over the very record t
                // refers to.
                TableModel moved = t;
                table_layout::dragTablePosition(moved, movement, windowHeight, windowWidth);
                storeTable(moved);
                return;
            }
        }
    }
}

QPointF TablePlanController::getTableOffset(const TableModel &table, double windowHeight, double windowWidth) const
{
    return table_layout::tableOffset(table, windowHeight, windowWidth);
}

// Hands the shown groups to the editor as JSON text and expects the same form back in the
// callback. Without a UI port there is nothing to show and the call does nothing.
void TablePlanController::onTableModifyPressed()
{
    if (!ui_port::isInstalled())
        return;
    QPointer<TablePlanController> self(this);
    QVariantMap args;
    args.insert(table_modify_dialog::argTitle, translate(QStringLiteral("table_modify")));
    args.insert(table_modify_dialog::argTableGroups, json::listToText(tableGroups()));
    // The dialog may outlive the plan, so the callback holds a guarded pointer and drops an edit
    // that comes back too late.
    args.insert(table_modify_dialog::argOnSaved, QVariant::fromValue(UiValueCallback([self](const QVariant &groups) {
        if (!self)
            return;
        try {
            self->onTableModifySaved(json::listFromText<TableGroupModel>(groups.toString()));
        } catch (const JsonError &) {
            // an editor that hands back no readable layout changes nothing
        }
    })));
    ui_port::get().showDialog(table_modify_dialog::listName, args);
}

// Takes over the edited groups in memory only; they reach the server when drag mode is switched
// off. Sizes are normalised first, so that the reference list and both plan lists receive the same
// values.
void TablePlanController::onTableModifySaved(std::vector<TableGroupModel> groups)
{
    table_layout::normaliseTableSizes(groups);
    // The plan's current selection wins over the flags the editor hands back, since it is about to
    // be replaced along with the groups. With nothing selected the editor's flags stay.
    if (const std::optional<TableGroupModel> selected = getTableGroupSelected()) {
        for (TableGroupModel &g : groups)
            g.is_selected = g.id == selected->id;
    }
    // The reference list also holds rooms of other outlets, so it is merged by id instead of being
    // replaced. Groups that were not edited keep their records, and an edited group with an
    // unknown id is not added here.
    for (TableGroupModel &stored : App::tableGroupList) {
        for (const TableGroupModel &edited : groups) {
            if (stored.id == edited.id)
                stored = edited;
        }
    }
    outletTableGroups = groups;
    tableGroups = groups;
}

void TablePlanController::onTableResizePressed(const TableModel &table)
{
    if (!ui_port::isInstalled())
        return;
    QPointer<TablePlanController> self(this);
    QVariantMap args;
    // A table named A1 gives a title ending in " #A1"; one without a name ends in " #".
    args.insert(table_modify_dialog::argTitle,
        QString(
            translate(QStringLiteral("table_modify")) + QStringLiteral(" #") + table.table_name.value_or(QString())));
    args.insert(table_modify_dialog::argTable, json::dump(table.toJson()));
    args.insert(table_modify_dialog::argOnSaved, QVariant::fromValue(UiValueCallback([self](const QVariant &edited) {
        if (!self)
            return;
        // Text that cannot be read throws before onTableResizeSaved is reached, so the lists stay
        // unchanged and the dialog is not closed from here.
        try {
            self->onTableResizeSaved(TableModel::fromJson(json::parse(edited.toString())));
        } catch (const JsonError &) {
        }
    })));
    ui_port::get().showDialog(table_modify_dialog::singleName, args);
}

// Takes over one record through storeTable and closes the dialog itself, which onTableModifySaved
// does not do.
void TablePlanController::onTableResizeSaved(const TableModel &table)
{
    storeTable(table);
    App::onCloseDialog();
}

// An item without a key, or with a key other than these two, does nothing.
QCoro::Task<void> TablePlanController::onPopupSelected(PopupMenuItemModel item)
{
    const QString key = item.key.value_or(QString());
    if (key == QStringLiteral("minimize"))
        locator().get<IAppService>().onWindowMinimize();
    else if (key == QStringLiteral("exit"))
        locator().get<IAppService>().onWindowClose();
    co_return;
}
