#pragma once

#include <Qt>

struct SaleModalHeightRule;
class QScrollArea;
class QWidget;
class WidgetUi;

// The dialogs through which the bill on screen moves: the table picker, the change of sale type, the
// switch to another bill and the two merge lists.
void registerBillMoveScreens(WidgetUi &ui);

// The heights of their bodies by window height: the bill lists (switch, merge bill) 500 above 750, else
// the window less 200; the table picker and the merge-table list 500 above 750, else between the window
// less 290 and less 190; the sale-type list always 230.
SaleModalHeightRule billListHeightRule();
SaleModalHeightRule tablePickerHeightRule();
SaleModalHeightRule saleTypeHeightRule();

// The scrolling list of these dialogs, drawn on the dialog's own background and dragged with a finger.
QScrollArea *billMoveScrollArea(QWidget *content, Qt::Orientation orientation = Qt::Vertical);
