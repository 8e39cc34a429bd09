/*
 * Connects the table plan's pages and dialogs to the names the rest of the program opens them by.
 * Tables and sale types arrive in the argument map as JSON text, so the builders here parse them
 * and carry on with empty values when a JsonError is thrown. The sale routes are filled only when
 * vacant, which makes the order of registration matter: a sale screen has to be registered before
 * this runs to be kept.
 */
#include "ui/screens/table_plan_screens/table_plan_screens.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/app/ui_port.h"
#include "core/constants/app_colors.h"
#include "core/controllers/table_plan_controllers/table_plan_controller.h"
#include "core/controllers/table_plan_controllers/table_plan_routes.h"
#include "core/languages/language.h"
#include "core/models/json_codec.h"
#include "core/models/sale_models/sale_type_model.h"
#include "core/models/table_models/table_model.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/home_screens/coming_soon_screen.h"
#include "ui/screens/table_plan_screens/choose_sale_modal_widget.h"
#include "ui/screens/table_plan_screens/guest_cover_modal_widget.h"
#include "ui/screens/table_plan_screens/table_modify_list_widget.h"
#include "ui/screens/table_plan_screens/table_modify_single_widget.h"
#include "ui/screens/table_plan_screens/table_plan_choose_bill_screen.h"
#include "ui/screens/table_plan_screens/table_plan_screen.h"
#include "ui/widgets/text_widget.h"

#include <QVBoxLayout>

namespace {

// The table is parsed first, so bad table text leaves both names empty, while bad sale type text
// still keeps the table name. Only JsonError is caught; anything else reaches the caller.
QString argumentsLine(const QVariantMap &args)
{
    QString table;
    QString saleType;
    try {
        table = TableModel::fromJson(json::parse(args.value(QStringLiteral("table")).toString()))
                    .table_name.value_or(QString());
        saleType = SaleTypeModel::fromJson(json::parse(args.value(QStringLiteral("saleType")).toString()))
                       .sale_type_name.value_or(QString());
    } catch (const JsonError &) {
    }
    // The four values go in through one arg() call, which replaces all markers in a single pass.
    // With chained calls, a table name containing %3 would be taken for a marker.
    return QStringLiteral("saleId %1 · table %2 · %3 · guestCover %4")
        .arg(args.value(QStringLiteral("saleId")).toString(), table, saleType,
            args.value(QStringLiteral("guestCover")).toString());
}

// The sale screens are built later; until then the page says so and shows what it was opened with.
QWidget *saleStandIn(const QString &route, const QVariantMap &args)
{
    auto *page = new ComingSoonScreen(route, translate(QStringLiteral("pos")));
    TextWidget::Style st;
    st.size = 13;
    st.color = textColor();
    st.alignment = Qt::AlignCenter;
    st.wrap = true;
    auto *line = new TextWidget(argumentsLine(args), st, page);
    line->setObjectName(QStringLiteral("saleArguments"));
    // Places the line ahead of the last three items of the page's layout, so it depends on how
    // ComingSoonScreen ends its column. With fewer than three items the index is negative and Qt
    // appends the line instead.
    if (auto *col = qobject_cast<QVBoxLayout *>(page->layout()))
        col->insertWidget(col->count() - 3, line);
    return page;
}

} // namespace

void registerTablePlanScreens(WidgetUi &ui)
{
    ui.registerRoute(table_plan_routes::tablePlan, [](const QVariantMap &) { return new TablePlanScreen; });
    ui.registerDialog(guest_cover_dialog::name, buildGuestCoverDialog);
    if (!ui.hasRoute(table_plan_routes::sale))
        ui.registerRoute(
            table_plan_routes::sale, [](const QVariantMap &a) { return saleStandIn(table_plan_routes::sale, a); });
    if (!ui.hasRoute(table_plan_routes::saleOrderItem))
        ui.registerRoute(table_plan_routes::saleOrderItem,
            [](const QVariantMap &a) { return saleStandIn(table_plan_routes::saleOrderItem, a); });
    ui.registerRoute(table_plan_routes::chooseBill, [](const QVariantMap &a) {
        TableModel table;
        try {
            // If parsing throws, table keeps its default value and the page still opens, without a
            // table's data.
            table = TableModel::fromJson(json::parse(a.value(QStringLiteral("table")).toString()));
        } catch (const JsonError &) {
        }
        return new TablePlanChooseBillScreen(table);
    });
    ui.registerDialog(choose_sale_dialog::name, buildChooseSaleDialog);
    ui.registerDialog(table_modify_dialog::listName, buildTableModifyListDialog);
    ui.registerDialog(table_modify_dialog::singleName, buildTableModifySingleDialog);
}
