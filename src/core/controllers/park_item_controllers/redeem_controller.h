#pragma once

#include "core/controllers/park_item_controllers/park_list_controller.h"

// The redeem tab of the parked-items page: lines of later bills that redeemed a park whose park has not
// expired. Its totals carry no amount. (The sale screen's redeem popup is SaleRedeemController.)
class RedeemController : public ParkListController
{
    Q_OBJECT
public:
    RedeemController();

    Observable<std::vector<SaleProductModel>> &redeemItems = items;

    QString getFilter() const override;

    QCoro::Task<bool> loadRedeem(bool isReplace = true) { return load(isReplace); }
    QCoro::Task<void> loadRedeemItemSummary() { return loadSummary(); }
    QCoro::Task<void> redeemOnRefresh() { return onRefresh(); }
    QCoro::Task<void> redeemOnLoadMore() { return onLoadMore(); }

protected:
    QString readPath() const override;
    QString summaryKind() const override { return QStringLiteral("redeem"); }
    QString detailRoute() const override;
    QString bottomSheet() const override;
    bool hasTotalAmount() const override { return false; }
};
