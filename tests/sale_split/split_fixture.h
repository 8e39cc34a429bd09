#pragma once

// The fixture's open bill on T1 (with the held bill of the same table) opened on the sale screen, ready to
// be split or merged, and short texts of bills for tables of cases.

#include "core/controllers/sale_split_bill_controller/sale_split_bill_controller.h"
#include "core/controllers/sale_split_bill_controller/sale_split_bill_routes.h"
#include "sale/sale_fixture.h"

namespace split_fixture {

using namespace sale_fixture;

inline const QString kT1Dine = QStringLiteral("Dine in");

// "101:2 203:1": product and quantity of each line, in bill order.
inline QString contents(const SaleModel &bill)
{
    QStringList out;
    for (const SaleProductModel &l : bill.get_sale_products())
        out << QString::number(l.product_id.value_or(0)) + u':' + QString::number(l.quantity);
    return out.join(u' ');
}

// "1[101:2] 2[103:1]": every bill of the split by its number, in column order.
inline QString layout(const SaleSplitBillController *split)
{
    QStringList out;
    for (const GroupSaleModel &g : split->bills())
        out << QString::number(g.no) + u'[' + contents(g.sale) + u']';
    return out.join(u' ');
}

// A bill of the split as the start makes it: every line's origin key, quantity and bill noted.
inline GroupSaleModel group(int no, const QString &id, std::vector<SaleProductModel> lines)
{
    GroupSaleModel g;
    g.no = no;
    g.generateId = id;
    g.sale.id = id;
    g.sale.sale_number = QStringLiteral("S-%1").arg(no, 6, 10, QChar(u'0'));
    for (SaleProductModel &l : lines) {
        l.sale_id = id;
        l.generateId = l.id;
        l.spQuantity = l.quantity;
        l.oldSaleId = id;
    }
    g.sale.sale_products = std::move(lines);
    return g;
}

struct SplitStation : SaleStation
{
    SaleController *sale = nullptr;
    SaleSplitBillController *split = nullptr;

    // The bill on the sale screen, then the split page over it with its controller started.
    bool openSplit(const QString &saleId = kOpenBill, const QString &tableName = QStringLiteral("T1"),
        const QString &type = kT1Dine)
    {
        sale = openSale(saleId, tableName.isEmpty() ? TableModel {} : tableNamed(tableName), saleTypeNamed(type));
        if (!sale)
            return false;
        bo->clear();
        return startSplit();
    }

    // The split page over the sale screen already open.
    bool startSplit()
    {
        fakeUi().navigate(sale_split_bill_screen::route, {});
        split = Registry::instance().put<SaleSplitBillController>();
        return waitUntil([this] { return !split->isLoading(); }, 10000);
    }

    // Every quantity dialog from now on is answered with this text.
    void answerQuantity(const QString &amount)
    {
        fakeUi().answer(split_bill_quantity_dialog::name, [amount](const QVariantMap &args) {
            const auto accept = args.value(split_bill_quantity_dialog::argOnAccept).value<UiValueCallback>();
            if (accept)
                accept(amount);
            return QVariant();
        });
    }

    QList<Json> saveBodies() const
    {
        QList<Json> out;
        for (const auto &r : saves())
            out << r.json();
        return out;
    }
};

} // namespace split_fixture
