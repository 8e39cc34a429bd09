#pragma once

#include "core/controllers/park_item_controllers/park_list_controller.h"

// The parked-items tab: lines parked at this station's cash drawer and not redeemed yet. It also holds the
// selected tab of the page (0 "park_item", 1 "redeem"); the page picks the tab body by it.
class ParkItemController : public ParkListController
{
    Q_OBJECT
public:
    ParkItemController();

    Observable<int> currentIndex { 0 };
    Observable<std::vector<SaleProductModel>> &parkItems = items;

    QString getFilter() const override;

    QCoro::Task<bool> loadParkItem(bool isReplace = true) { return load(isReplace); }
    QCoro::Task<void> loadParkItemSummary() { return loadSummary(); }
    QCoro::Task<void> parkItemOnRefresh() { return onRefresh(); }
    QCoro::Task<void> parkItemOnLoadMore() { return onLoadMore(); }

    // Switching tabs reloads nothing: each tab keeps its rows, filters and totals.
    void onCurrentIndexSelected(int index);

protected:
    QString readPath() const override;
    QString summaryKind() const override { return QStringLiteral("park"); }
    QString detailRoute() const override;
    QString bottomSheet() const override;
    bool hasTotalAmount() const override { return true; }
    bool filtersOnDrawer() const override { return true; }
};
