#pragma once

#include "core/controllers/receipt_controllers/receipt_list_controller.h"

// The receipt screen's second tab: the deleted sales of this station's cash drawer. It works like the
// closed list without key figures, window menu or receipt opening of its own; its customer id is
// quoted, its chips and clear all keep more, and its picker reaches back from the applied start date.
class VoidSaleController : public ReceiptListController
{
    Q_OBJECT
public:
    VoidSaleController();
    ~VoidSaleController() override;

    void onInit() override;
    QCoro::Task<void> onInitState();

    QCoro::Task<bool> loadVoidSale(bool isReplace = true);
    QString getFilter() const override;
    QCoro::Task<void> voidSaleOnRefresh();
    QCoro::Task<void> voidSaleOnLoadMore();
    QCoro::Task<void> onRefresh() override { return voidSaleOnRefresh(); }
    void loadSortOrder() override;

    DateTime getMinDate() const override;
    void onFilterClick() override;
    void onDeleteTableGroupFilter() override;
    void onDeleteSaleTypeFilter() override;
    void onClearAllFilter() override;

protected:
    QString queryHead() const override { return QStringLiteral("Sale?$orderby="); }
    QString defaultSortOrder() const override { return QStringLiteral("sale_number desc"); }
    bool isCustomerQuoted() const override { return true; }
    void reloadAfterRemoval() override;
    DateTime dateChipBaseline() const override;
    bool translatesSaleTypeChip() const override { return false; }
    QString bottomSheetRoute() const override;
};
