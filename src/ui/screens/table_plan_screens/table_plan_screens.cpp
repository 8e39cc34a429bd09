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
#include "ui/screens/table_plan_screens/guest_cover_modal_widget.h"
#include "ui/screens/table_plan_screens/sale_delievery_item_card_widget.h"
#include "ui/screens/table_plan_screens/table_plan_screen.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/text_widget.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace {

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
    if (auto *col = qobject_cast<QVBoxLayout *>(page->layout()))
        col->insertWidget(col->count() - 3, line);
    return page;
}

// The choice of a table's bills, until its own dialog is built: the bills as cards, a new bill and
// cancel.
QWidget *chooseSaleStandIn(const QVariantMap &args)
{
    using namespace choose_sale_dialog;
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("chooseSaleDialog"));
    card->setMinimumWidth(420);
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(16, 14, 16, 12);
    col->setSpacing(8);
    TextWidget::Style st;
    st.size = 17;
    st.weight = 700;
    st.color = textColor();
    col->addWidget(new TextWidget(args.value(argTitle).toString(), st, card));
    const auto onPressed = args.value(argOnSalePressed).value<UiValueCallback>();
    auto *list = new QWidget;
    auto *lcol = new QVBoxLayout(list);
    lcol->setContentsMargins(0, 0, 0, 0);
    lcol->setSpacing(0);
    if (auto *plan = Registry::instance().find<TablePlanController>()) {
        for (const SaleModel &sale : plan->tableSaleList()) {
            const QString id = sale.id.value_or(QString());
            lcol->addWidget(new SaleDelieveryItemCardWidget(sale, [onPressed, id] {
                if (onPressed)
                    onPressed(QVariant(id));
            }));
        }
    }
    auto *scroll = new QScrollArea(card);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(list);
    scroll->setMinimumHeight(220);
    col->addWidget(scroll, 1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    auto *cancel = new ButtonErrorWidget(
        translate(QStringLiteral("cancel")),
        [] {
            if (ui_port::isInstalled())
                ui_port::get().closeDialog();
        },
        5, card);
    cancel->setObjectName(QStringLiteral("chooseSaleCancel"));
    row->addWidget(cancel);
    auto *add = new ButtonSuccessWidget(
        translate(QStringLiteral("new_bill")),
        [onPressed] {
            if (onPressed)
                onPressed(QVariant(QString()));
        },
        5, QStringLiteral("add"), card);
    add->setObjectName(QStringLiteral("chooseSaleNew"));
    row->addWidget(add);
    col->addLayout(row);
    return card;
}

// The table editors come later; the dialog says so and closes.
QWidget *tableModifyStandIn(const QVariantMap &args)
{
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("tableModifyDialog"));
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(20, 16, 20, 14);
    TextWidget::Style st;
    st.size = 17;
    st.weight = 700;
    st.color = textColor();
    col->addWidget(new TextWidget(args.value(table_modify_dialog::argTitle).toString(), st, card));
    st.size = 13;
    st.weight = 400;
    col->addWidget(new TextWidget(QStringLiteral("Coming soon"), st, card));
    auto *close = new ButtonErrorWidget(
        translate(QStringLiteral("cancel")),
        [] {
            if (ui_port::isInstalled())
                ui_port::get().closeDialog();
        },
        5, card);
    col->addWidget(close, 0, Qt::AlignRight);
    return card;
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
    if (!ui.hasRoute(table_plan_routes::chooseBill))
        ui.registerRoute(table_plan_routes::chooseBill, [](const QVariantMap &) {
            return new ComingSoonScreen(table_plan_routes::chooseBill, translate(QStringLiteral("bill_list")));
        });
    ui.registerDialog(choose_sale_dialog::name, chooseSaleStandIn);
    ui.registerDialog(table_modify_dialog::listName, tableModifyStandIn);
    ui.registerDialog(table_modify_dialog::singleName, tableModifyStandIn);
}
