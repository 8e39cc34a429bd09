/*
 * Edits table sizes and shapes on copies, for many tables at once or for a single one. For many,
 * onAssignTableGroup fills tableGroups, the row and apply-all methods change the tables that
 * rows() points at, and editedTableGroups gives the result. For one, onInitState must come first;
 * edits then go to tableCopy and reach table only in onConfirmPressed. Writes through raw() or row
 * pointers do not redraw by themselves, so a refresh() follows where the view needs it.
 */
#include "core/controllers/table_plan_controllers/table_modify_controller.h"

#include "core/app/locator.h"
#include "core/controllers/table_plan_controllers/table_layout_geometry.h"
#include "core/languages/language.h"
#include "core/models/json_codec.h"
#include "core/services/app_service/i_app_service.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

namespace {

// Id 0 marks this entry: rows() takes it as every room and editedTableGroups drops it, so a real
// room must not use 0.
TableGroupModel allEntry()
{
    TableGroupModel all;
    all.id = 0;
    all.table_group_name_en = QStringLiteral("All");
    all.table_group_name_kh = QStringLiteral("ទាំងអស់");
    return all;
}

void setSize(TableModel &table, const QString &field, std::optional<double> value)
{
    if (field == QStringLiteral("width"))
        table.width = value;
    else if (field == QStringLiteral("height"))
        table.height = value;
}

} // namespace

std::optional<double> TableModifyController::number(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

void TableModifyController::onInit()
{
    onTableShapeCreated();
}

void TableModifyController::onTableShapeCreated()
{
    tableShapes = QStringList { QStringLiteral("Rectangle"), QStringLiteral("Circle") };
}

// --- all tables

void TableModifyController::onAssignTableGroup(const std::vector<TableGroupModel> &groups)
{
    isLoading = true;
    applyAllWidth = QStringLiteral("60");
    applyAllHeight = QStringLiteral("60");
    applyAllShape = std::nullopt;
    // A copy through the records' JSON form: the plan's own records stay as they are.
    std::vector<TableGroupModel> copy { allEntry() };
    for (const TableGroupModel &g : groups)
        copy.push_back(TableGroupModel::fromJson(json::parse(json::dump(g.toJson()))));
    for (TableGroupModel &g : copy)
        g.is_selected = g.id == 0;
    tableGroups = std::move(copy);
    isLoading = false;
}

// The row indexes of the other methods are positions in this list, which is rebuilt on each call.
// The pointers lead into tableGroups and hold only until that vector is replaced or resized, so
// they must not be kept. With no entry selected the list is empty.
std::vector<TableModel *> TableModifyController::rows()
{
    std::vector<TableModel *> out;
    std::vector<TableGroupModel> &groups = tableGroups.raw();
    const auto selected
        = std::find_if(groups.begin(), groups.end(), [](const TableGroupModel &g) { return g.is_selected; });
    if (selected == groups.end())
        return out;
    for (TableGroupModel &g : groups) {
        if (selected->id != 0 && &g != &*selected)
            continue;
        for (TableModel &t : g.tables)
            out.push_back(&t);
    }
    // A missing name sorts as empty text, a missing sort order as 0: B 1, A 2, A 1 come out as A
    // 1, A 2, B 1. The stable sort keeps ties in stored order, so an index means the same table
    // until the data or the selection changes.
    std::stable_sort(out.begin(), out.end(), [](const TableModel *a, const TableModel *b) {
        const QString ga = a->table_group_name.value_or(QString());
        const QString gb = b->table_group_name.value_or(QString());
        if (ga != gb)
            return ga < gb;
        return a->sort_order.value_or(0) < b->sort_order.value_or(0);
    });
    return out;
}

std::vector<const TableModel *> TableModifyController::rows() const
{
    const std::vector<TableModel *> r = const_cast<TableModifyController *>(this)->rows();
    return { r.begin(), r.end() };
}

int TableModifyController::getItemCount() const
{
    return int(rows().size());
}

TableModel TableModifyController::getTable(int index) const
{
    const std::vector<const TableModel *> r = rows();
    return index >= 0 && index < int(r.size()) ? *r[size_t(index)] : TableModel {};
}

// A group whose id is not in the list leaves nothing selected, and rows() is then empty.
void TableModifyController::onTableGroupPressed(const TableGroupModel &group)
{
    tableGroups.update([&](std::vector<TableGroupModel> &groups) {
        for (TableGroupModel &g : groups)
            g.is_selected = g.id == group.id;
    });
}

// Each field is judged on its own: width "80", height "abc" and no shape set the listed widths to
// 80 and leave heights and shapes alone. Zero and negative sizes are skipped too.
void TableModifyController::onApplyAllPressed()
{
    const std::optional<double> width = number(applyAllWidth());
    const std::optional<double> height = number(applyAllHeight());
    const std::optional<QString> shape = applyAllShape();
    for (TableModel *t : rows()) {
        if (width && *width > 0)
            t->width = width;
        if (height && *height > 0)
            t->height = height;
        if (shape && !shape->isEmpty())
            t->shape = shape;
    }
    tableGroups.refresh();
}

void TableModifyController::onRowValueChanged(int index, const QString &field, const QString &text)
{
    const std::vector<TableModel *> r = rows();
    if (index >= 0 && index < int(r.size()))
        setSize(*r[size_t(index)], field, number(text));
}

void TableModifyController::onRowKeyboardPressed(int index, const QString &field)
{
    QPointer<TableModifyController> self(this);
    locator().get<IAppService>().onKeyboardShow(
        translate(field),
        [self, index, field](const QString &text) {
            if (!self)
                return;
            // Null text is stored as 0, while empty text that is not null clears the size. The
            // index is looked up only now, against the selection and order at the time the text is
            // accepted.
            self->onRowValueChanged(index, field, text.isNull() ? QStringLiteral("0") : text);
            self->tableGroups.refresh();
        },
        QString(), true, true);
}

void TableModifyController::onRowShapeChanged(int index, const QString &shape)
{
    const std::vector<TableModel *> r = rows();
    if (index >= 0 && index < int(r.size()))
        r[size_t(index)]->shape = shape;
}

void TableModifyController::onApplyAllKeyboardPressed(const QString &field)
{
    QPointer<TableModifyController> self(this);
    locator().get<IAppService>().onKeyboardShow(
        translate(field),
        [self, field](const QString &text) {
            if (!self)
                return;
            if (field == QStringLiteral("width"))
                self->applyAllWidth = text;
            else if (field == QStringLiteral("height"))
                self->applyAllHeight = text;
        },
        QString(), true, true);
}

std::vector<TableGroupModel> TableModifyController::editedTableGroups() const
{
    std::vector<TableGroupModel> out;
    for (const TableGroupModel &g : tableGroups()) {
        if (g.id != 0)
            out.push_back(g);
    }
    return out;
}

// --- one table

void TableModifyController::onInitState(const TableModel &edited)
{
    // Later edits touch tableCopy alone, so leaving without a confirm keeps table as it was.
    table = edited;
    tableCopy = TableModel::fromJson(json::parse(json::dump(edited.toJson())));
}

void TableModifyController::onKeyboardPressed(const QString &field)
{
    QPointer<TableModifyController> self(this);
    locator().get<IAppService>().onKeyboardShow(
        translate(field),
        [self, field](const QString &text) {
            if (!self)
                return;
            // Text that is no number counts as 0 here, where a row would be cleared;
            // onConfirmPressed then turns 0 into 60.
            const double value = number(text.isNull() ? QStringLiteral("0") : text).value_or(0);
            self->tableCopy.update([&](TableModel &t) { setSize(t, field, value); });
        },
        QString(), true, true);
}

void TableModifyController::onValuechanged(const QString &field, const QString &text)
{
    if (text.isEmpty())
        return;
    // Typing does not redraw the editor: the field already shows the text.
    setSize(tableCopy.raw(), field, number(text).value_or(0));
}

void TableModifyController::onShapeChanged(const QString &shape)
{
    tableCopy.update([&](TableModel &t) { t.shape = shape; });
}

TableModel TableModifyController::onConfirmPressed()
{
    // Only these three fields come from the copy. Sizes are normalised afterwards on table itself:
    // a width of 25 becomes 60 and a height of 80 stays, while tableCopy still holds 25.
    table.update([this](TableModel &t) {
        t.height = tableCopy().height;
        t.width = tableCopy().width;
        t.shape = tableCopy().shape;
        table_layout::normaliseTableSize(t);
    });
    return table();
}
