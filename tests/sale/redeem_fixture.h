#pragma once

// The parked lines of the back office's parked sales (BackOffice::loadParkedSales) that the sale may redeem,
// and redeem lines for a bill on screen.

#include "guarded_fixture.h"

#include <QStringList>

namespace redeem_fixture {

using namespace guarded_fixture;

// 6 Angkor Beer of the paid sale 11 (customer "Sophea Lim"), and 12 of the paid sale 16.
inline const QString kParkedBeer = QStringLiteral("5c000011-0001-4000-8000-000000000011");
inline const QString kEarlierBeer = QStringLiteral("5c000016-0001-4000-8000-000000000016");
inline const QString kSophea = QStringLiteral("c0000001-0000-4000-8000-000000000001");

// A new line that redeems the parked line.
inline SaleProductModel redeemLine(const QString &parkedId, bool deleted = false)
{
    SaleProductModel l = sale_fixture::line(204, 1, 1);
    l.is_redeem_park = true;
    l.price = 0;
    l.park_sale_product_id = parkedId;
    l.is_deleted = deleted;
    return l;
}

inline QStringList ids(const std::vector<SaleProductModel> &lines)
{
    QStringList out;
    for (const SaleProductModel &l : lines)
        out << l.id.value_or(QString());
    return out;
}

} // namespace redeem_fixture
