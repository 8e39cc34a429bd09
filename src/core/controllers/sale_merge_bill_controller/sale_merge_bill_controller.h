#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"
#include "core/models/sale_models/sale_model.h"
#include "core/models/sale_models/sale_type_model.h"

#include <QCoroTask>
#include <QPointer>
#include <optional>
#include <vector>

class SaleController;

// The merge-bill dialog: the other open, unprinted bills of the outlet by sale-type chip; a confirmed bill
// takes in every line and payment of the bill on screen (sale_merge_steps.h).
class SaleMergeBillController : public Controller
{
    Q_OBJECT
public:
    SaleMergeBillController();

    QPointer<SaleController> saleController;
    Observable<bool> isLoading { true };
    Observable<bool> isLoadingSale { false };
    Observable<std::optional<SaleTypeModel>> saleType;
    Observable<std::vector<SaleTypeModel>> saleTypes;
    Observable<std::vector<SaleModel>> sales;

    void onInit() override;
    QCoro::Task<void> onInitState();
    // chipIndex: the chip's place in saleTypes.
    QCoro::Task<void> onSaleTypePressed(int chipIndex);
    QCoro::Task<void> onLoadSaleList(SaleTypeModel chip);
    // The confirmation, then the merge into that bill of `sales`.
    void onSalePressed(const SaleModel &bill);
    QCoro::Task<void> onMergeConfirmed(SaleModel bill);
    bool isMerging() const { return m_isMerging; }

private:
    QCoro::Task<void> start();

    quint64 m_loadSeq = 0; // the last chip load decides what the list shows
    bool m_isMerging = false; // taps on bills do nothing while a merge runs
};
