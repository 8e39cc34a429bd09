/*
 * Converts table positions between fractions of the plan, as stored, and pixels, and gives too
 * small tables a usable size. Storing fractions lets a position follow a plan of another size.
 */
#include "core/controllers/table_plan_controllers/table_layout_geometry.h"

#include "core/models/table_models/table_group_model.h"
#include "core/models/table_models/table_model.h"

namespace table_layout {

QPointF tableOffset(const TableModel &table, double windowHeight, double windowWidth)
{
    return QPointF(table.position_x_percent.value_or(kMissingFraction) * windowWidth,
        table.position_y_percent.value_or(kMissingFraction) * windowHeight);
}

void dragTablePosition(TableModel &table, QPointF movement, double windowHeight, double windowWidth)
{
    if (windowWidth <= 0 || windowHeight <= 0)
        return; // no plan to place it on; a zero size would store infinities
    const double w = table.width.value_or(60);
    const double h = table.height.value_or(0);
    double x = table.position_x_percent.value_or(kMissingFraction) * windowWidth;
    double y = table.position_y_percent.value_or(kMissingFraction) * windowHeight;
    // One branch runs per call, x before y. At an edge the movement is dropped and the table set
    // just inside, so the next call can move it: width 1000 and w 60 put x = 950 back to 940,
    // below the limit of 944.
    if (x <= 0) {
        x = 1;
    } else if (x >= windowWidth - (w - 4)) {
        x = windowWidth - w;
    } else if (y <= 0) {
        y = 1;
    } else if (y >= windowHeight - (h + 95)) {
        y = windowHeight - (h + 96);
    } else {
        x += movement.x();
        y += movement.y();
    }
    table.position_x_percent = x / windowWidth;
    table.position_y_percent = y / windowHeight;
}

void normaliseTableSize(TableModel &table)
{
    // A missing size counts as 0 and becomes 60 as well; 30 is replaced, 31 stays.
    if (table.height.value_or(0) <= 30)
        table.height = 60;
    if (table.width.value_or(0) <= 30)
        table.width = 60;
}

void normaliseTableSizes(std::vector<TableGroupModel> &groups)
{
    for (TableGroupModel &g : groups) {
        for (TableModel &t : g.tables)
            normaliseTableSize(t);
    }
}

} // namespace table_layout
