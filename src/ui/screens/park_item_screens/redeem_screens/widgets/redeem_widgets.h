#pragma once

#include "ui/screens/park_item_screens/widgets/park_item_list_widgets.h"

// The redeem tab's twins of the parked-items views: one line without wrapping and without the working day
// and the amount; two totals; the customer chip's photo without a progress circle.

// One redeemed line. The sale screen's redeem popup reuses it with a tap of its own.
class RedeemListTileWidget : public ParkItemListTileWidget
{
    Q_OBJECT
public:
    RedeemListTileWidget(const SaleProductModel &line, Handler onTap, QWidget *parent = nullptr);
};

class RedeemCardWidget : public ParkItemCardWidget
{
    Q_OBJECT
public:
    RedeemCardWidget(
        const std::vector<SaleProductModel> &rows, ParkItemListTileWidget::Handler onTap, QWidget *parent = nullptr);
};

using RedeemKPIWidget = ParkItemKPIWidget;
using RedeemAppBarActionButtonWidget = ParkItemAppBarActionButtonWidget;

class RedeemSelectCustomerWidget : public ParkItemSelectCustomerWidget
{
    Q_OBJECT
public:
    RedeemSelectCustomerWidget(const std::optional<CustomerModel> &customer, std::function<void()> onTap,
        std::function<void()> onRemove, std::function<void()> onChange, QWidget *parent = nullptr);
};

// The redeem tab's body.
class RedeemScreenWidget : public ParkListBodyWidget
{
    Q_OBJECT
public:
    explicit RedeemScreenWidget(QWidget *parent = nullptr);
};
