/*
 * Adapts the parked-items widgets to the redeem tab by configuring their base classes; there is no
 * layout or painting of its own here. The body is given a factory for cards, and the card one for
 * tiles, so the shared code that lays out the list ends up with redeem rows.
 */
#include "ui/screens/park_item_screens/redeem_screens/widgets/redeem_widgets.h"

#include "core/app/registry.h"
#include "core/controllers/park_item_controllers/redeem_controller.h"

RedeemListTileWidget::RedeemListTileWidget(const SaleProductModel &line, Handler onTap, QWidget *parent)
    : ParkItemListTileWidget(line, std::move(onTap), true, parent)
{
    // Runs after the base constructor, so this is the name the row ends up with and the one to
    // search for.
    setObjectName(QStringLiteral("redeemRow"));
}

RedeemCardWidget::RedeemCardWidget(
    const std::vector<SaleProductModel> &rows, ParkItemListTileWidget::Handler onTap, QWidget *parent)
    : ParkItemCardWidget(
        rows, std::move(onTap),
        [](const SaleProductModel &line, const ParkItemListTileWidget::Handler &tap, QWidget *p) {
            // Passes the handler and parent through unchanged; the base card decides when a tile
            // is made and where it goes.
            return new RedeemListTileWidget(line, tap, p);
        },
        parent)
{
    setObjectName(QStringLiteral("redeemCard"));
}

RedeemSelectCustomerWidget::RedeemSelectCustomerWidget(const std::optional<CustomerModel> &customer,
    std::function<void()> onTap, std::function<void()> onRemove, std::function<void()> onChange, QWidget *parent)
    : ParkItemSelectCustomerWidget(customer, std::move(onTap), std::move(onRemove), std::move(onChange), false, parent)
{
}

RedeemScreenWidget::RedeemScreenWidget(QWidget *parent)
    : ParkListBodyWidget(
        Registry::instance().put<RedeemController>(), true,
        [](const std::vector<SaleProductModel> &rows, ParkItemListTileWidget::Handler onTap) {
            return new RedeemCardWidget(rows, std::move(onTap));
        },
        parent)
{
    setObjectName(QStringLiteral("redeemScreenWidget"));
}
