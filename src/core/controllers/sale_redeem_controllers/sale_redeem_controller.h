#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"
#include "core/models/sale_models/sale_product_model.h"

#include <QCoroTask>
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

// The redeem page of the sale screen: the parked lines of paid bills that can still be redeemed into the
// open bill, searchable. (The redeem tab of the parked-items page is RedeemController.)
class SaleRedeemController : public Controller
{
    Q_OBJECT
public:
    using Controller::Controller;

    Observable<bool> isLoading { false };
    Observable<SaleModel> sale;
    Observable<QString> keyword;
    Observable<bool> isShowSearch { false };
    // The bill's active redeem lines, taken once at the start.
    std::vector<SaleProductModel> redeemedSaleProducts;
    Observable<std::vector<SaleProductModel>> saleProducts;

    // The page's start, given the open bill.
    QCoro::Task<void> onInitState(SaleModel openSale);
    // (Re)loads the list; the latest load decides, earlier replies are dropped. A failed read empties it.
    QCoro::Task<void> onLoadRedeem();
    // The phone search button and the close icon of its field.
    void onOpenShowSearchClick();

    // The read after the base address; nothing when an id of the bill's redeem lines is not a UUID or an
    // integer, as it would stand unquoted in the filter.
    std::optional<QString> redeemQuery() const;
    // The server's filter leaves some lines through ("or" binds last there): a line is offered only when it
    // is parked, not deleted, not redeemed elsewhere, unexpired on `today`, of a paid bill that was not
    // deleted, and not already redeemed into this bill.
    bool isRedeemable(const SaleProductModel &line, const QDate &today) const;

private:
    quint64 m_loadSeq = 0;
};
