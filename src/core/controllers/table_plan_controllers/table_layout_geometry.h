#pragma once

#include <QPointF>
#include <vector>

struct TableModel;
struct TableGroupModel;

// Where a table stands on the floor plan and how a drag moves it. Positions are fractions of the
// window's width and height; a missing fraction counts as 60.
namespace table_layout {

inline constexpr double kMissingFraction = 60;

// The top-left corner of the table inside the plan area.
QPointF tableOffset(const TableModel &table, double windowHeight, double windowWidth);

// One pointer-move update. A table at or past an edge is set just inside it and stops for this
// update; otherwise it moves by the pointer's movement. The new fractions are stored on the table.
// The bottom limit keeps its lower edge at least 95 above the window's bottom.
void dragTablePosition(TableModel &table, QPointF movement, double windowHeight, double windowWidth);

// A width or height of 30 or less (missing as 0) becomes 60, so no table shrinks out of reach.
void normaliseTableSize(TableModel &table);
// The same in every table of the groups.
void normaliseTableSizes(std::vector<TableGroupModel> &groups);

} // namespace table_layout
