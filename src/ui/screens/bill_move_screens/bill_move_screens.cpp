/*
 * Builds the five bill-moving dialogs from the argument maps they are opened with. Each builder
 * turns its arguments back into models, creates the body and passes it to framed(), which adds the
 * title, width and height rule. Records cross the map as JSON text, both on the way in and in the
 * values handed to the callbacks. The height rules and the scroll area are shared with the dialog
 * bodies, and registerBillMoveScreens() ties the builders to their names.
 */
#include "ui/screens/bill_move_screens/bill_move_screens.h"

#include "core/app/ui_port.h"
#include "core/controllers/sale_controllers/sale_bill_header_routes.h"
#include "core/controllers/sale_controllers/sale_routes.h"
#include "core/models/json_codec.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/bill_move_screens/sale_change_sale_type_modal_widget.h"
#include "ui/screens/bill_move_screens/sale_merge_modal_widgets.h"
#include "ui/screens/bill_move_screens/sale_select_table_modal_widget.h"
#include "ui/screens/bill_move_screens/sale_switch_bill_modal_widget.h"
#include "ui/screens/sale_screens/sale_modal_frame_widget.h"

#include "ui/widgets/dismiss_gestures.h"
#include "ui/widgets/widget_style.h"

#include <QScrollArea>

namespace {

// Text that does not parse, or does not fit the model, gives nullopt when it is reported as a
// JsonError; other exceptions pass through. The callers decide what stands in for a missing
// record.
template <class T> std::optional<T> readRecord(const QVariant &text)
{
    try {
        return T::fromJson(json::parse(text.toString()));
    } catch (const JsonError &) {
        return std::nullopt;
    }
}

// One unreadable entry that raises JsonError loses the whole list, not just itself, and the dialog
// then opens with no bills.
template <class T> std::vector<T> readList(const QVariant &text)
{
    try {
        return json::listFromText<T>(text.toString());
    } catch (const JsonError &) {
        return {};
    }
}

// The frame is created without a parent, so whoever receives it from the builder has to take
// ownership.
QWidget *framed(const QVariantMap &args, QWidget *body, int width, SaleModalHeightRule rule)
{
    auto *frame = new SaleModalFrameWidget(args.value(QStringLiteral("title")).toString(), body, width, rule, nullptr);
    new TapOutsideCloses(frame);
    return frame;
}

QWidget *buildSelectTableDialog(const QVariantMap &args)
{
    using namespace sale_select_table_dialog;
    // An empty table (no id) stands for no current table.
    std::optional<TableModel> current = readRecord<TableModel>(args.value(argTable));
    if (current && !current->id)
        current.reset();
    // Copied into the lambda below, because the argument map need not live as long as the dialog.
    const UiValueCallback onSelected = args.value(argOnSelected).value<UiValueCallback>();
    auto *body = new SaleSelectTableModalWidget(
        current,
        [onSelected](const TableModel &table, const std::vector<SaleModel> &sales) {
            if (!onSelected)
                return;
            // The table and its bills go back together in one map, each as JSON text under its own
            // key.
            QVariantMap picked;
            picked.insert(selectedTable, json::dump(table.toJson()));
            picked.insert(selectedSales, json::listToText(sales));
            onSelected(picked);
        },
        readRecord<SaleTypeModel>(args.value(argSaleType)).value_or(SaleTypeModel {}),
        args.value(argIsChangeLockTable).toBool(), args.value(argIsMergeLockTable).toBool());
    return framed(args, body, 400, tablePickerHeightRule());
}

QWidget *buildChangeSaleTypeDialog(const QVariantMap &args)
{
    // The body takes no arguments; it gets its data from its own controller, and only the title is
    // read from the map.
    return framed(args, new SaleChangeSaleTypeModalWidget, 300, saleTypeHeightRule());
}

QWidget *buildSwitchBillDialog(const QVariantMap &args)
{
    using namespace sale_switch_bill_dialog;
    const UiValueCallback onSalePressed = args.value(argOnSalePressed).value<UiValueCallback>();
    auto *body = new SaleSwitchBillModalWidget(readList<SaleModel>(args.value(argSales)),
        readRecord<SaleModel>(args.value(argSale)).value_or(SaleModel {}), [onSalePressed](const SaleModel &bill) {
            if (onSalePressed)
                onSalePressed(json::dump(bill.toJson()));
        });
    return framed(args, body, 700, billListHeightRule());
}

QWidget *buildMergeBillDialog(const QVariantMap &args)
{
    return framed(args, new SaleMergeBillModalWidget, 920, billListHeightRule());
}

QWidget *buildMergeTableDialog(const QVariantMap &args)
{
    using namespace sale_merge_table_dialog;
    auto *body = new SaleMergeTableModalWidget(args.value(argIsCurrentSale).toBool(),
        readList<SaleModel>(args.value(argSales)),
        readRecord<TableModel>(args.value(argTable)).value_or(TableModel {}));
    return framed(args, body, 485, tablePickerHeightRule());
}

} // namespace

SaleModalHeightRule billListHeightRule()
{
    // The last two window numbers are equal, so the range shrinks to a single height: a window of
    // 600 gives 400.
    return { 750, 500, 360, 200, 200, std::nullopt };
}

SaleModalHeightRule tablePickerHeightRule()
{
    // Here they differ and leave a range: a window of 700 allows a body between 410 and 510 high.
    return { 750, 500, 360, 290, 190, std::nullopt };
}

SaleModalHeightRule saleTypeHeightRule()
{
    return { 0, 230, 0, 0, 0, std::nullopt };
}

// Takes ownership of the content through setWidget(). The scroll bar across the scrolling
// direction is switched off, so content wider than a vertical list is cut and not scrolled to.
QScrollArea *billMoveScrollArea(QWidget *content, Qt::Orientation orientation)
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the content follow the viewport's width, which the wrapping tile lists need in order to
    // break their rows.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(orientation == Qt::Vertical ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(orientation == Qt::Vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    // setWidget fills the content with the window colour.
    content->setAutoFillBackground(false);
    // The viewport paints a background of its own, so it has to be cleared as well for the
    // dialog's to show through.
    scroll->viewport()->setAutoFillBackground(false);
    enableDragScroll(scroll);
    return scroll;
}

// The names are constants from the core route headers, so code that opens a dialog can do so
// without knowing its widget.
void registerBillMoveScreens(WidgetUi &ui)
{
    ui.registerDialog(sale_select_table_dialog::name, buildSelectTableDialog);
    ui.registerDialog(sale_change_sale_type_dialog::name, buildChangeSaleTypeDialog);
    ui.registerDialog(sale_switch_bill_dialog::name, buildSwitchBillDialog);
    ui.registerDialog(sale_merge_bill_dialog::name, buildMergeBillDialog);
    ui.registerDialog(sale_merge_table_dialog::name, buildMergeTableDialog);
}
