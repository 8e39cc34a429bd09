#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"
#include "core/models/table_models/table_group_model.h"
#include "core/models/table_models/table_model.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The two table editors of drag mode. The all-tables editor works on a copy of the plan's rooms
// ("All" first) and hands the edited copy back; the one-table editor edits a copy of one table and,
// on confirm, writes width, height and shape into the table record it was given. Both only change
// records in memory: the plan saves the layout.
class TableModifyController : public Controller
{
    Q_OBJECT
public:
    Observable<bool> isLoading { false };
    Observable<TableModel> table;
    Observable<TableModel> tableCopy;
    Observable<QStringList> tableShapes;
    Observable<std::vector<TableGroupModel>> tableGroups;
    Observable<QString> applyAllWidth { QStringLiteral("60") };
    Observable<QString> applyAllHeight { QStringLiteral("60") };
    Observable<std::optional<QString>> applyAllShape;

    void onInit() override;
    void onTableShapeCreated();

    // --- all tables
    void onAssignTableGroup(const std::vector<TableGroupModel> &groups);
    // The rows of the selected entry ("All": every room's tables), by room name, then sort order.
    int getItemCount() const;
    TableModel getTable(int index) const;
    void onTableGroupPressed(const TableGroupModel &group);
    void onApplyAllPressed();
    // A row's "width" or "height" typed: the text read as a number, absent when it is none.
    void onRowValueChanged(int index, const QString &field, const QString &text);
    // The numeric keyboard for a row's "width" or "height"; the accepted text is stored the same way.
    void onRowKeyboardPressed(int index, const QString &field);
    void onRowShapeChanged(int index, const QString &shape);
    // The numeric keyboard for the apply-all "width" or "height".
    void onApplyAllKeyboardPressed(const QString &field);
    // The edited rooms without "All".
    std::vector<TableGroupModel> editedTableGroups() const;

    // --- one table
    void onInitState(const TableModel &table);
    void onKeyboardPressed(const QString &field);
    void onValuechanged(const QString &field, const QString &text);
    void onShapeChanged(const QString &shape);
    // Width, height and shape of the copy into the table (a size of 30 or less becomes 60); returns it.
    TableModel onConfirmPressed();

    // "text" as a number; none when it is not one.
    static std::optional<double> number(const QString &text);

private:
    // The selected entry's tables in row order, pointing into tableGroups.
    std::vector<TableModel *> rows();
    std::vector<const TableModel *> rows() const;
};
