#pragma once

// A bill of fifteen lines in two orderings, one of them in a status that is not shown, with every mark a line
// can carry (portion, modifiers, note, seat, void, free, park, line discount), for the screens that draw it.

#include "sale/sale_fixture.h"

#include <functional>

namespace fifteen_line_bill {

using namespace sale_fixture;

// A line with its ordering, for the drawn bill.
inline SaleProductModel marked(int productId, double quantity, std::function<void(SaleProductModel &)> edit = {})
{
    SaleProductModel l = line(productId, 2, quantity);
    l.sale_order = SaleOrderModel {};
    l.sale_order->created_by = QStringLiteral("sokha");
    l.sale_order->created_date = DateTime::local(2024, 6, 1, 9, 40);
    if (edit)
        edit(l);
    return l;
}

// The fifteen lines put on the bill, with a 5 % bill discount and a long note.
inline SaleModel withFifteenLines(SaleModel bill)
{
    std::vector<SaleProductModel> lines;
    const int products[] = { 101, 102, 103, 104, 105, 201, 202, 203, 204, 301, 101, 102, 203 };
    for (int i = 0; i < 13; ++i) {
        lines.push_back(marked(products[i], 1 + i % 3, [i](SaleProductModel &l) {
            if (i >= 6)
                l.sale_order->created_date = DateTime::local(2024, 6, 1, 9, 55);
            if (i == 1)
                l.portion_name = QStringLiteral("Large");
            if (i == 2) {
                l.note = QStringLiteral("no onion");
                l.seat_number = QStringLiteral("2");
            }
            if (i == 4) {
                l.is_deleted = true;
                l.status_id = 4;
                l.note = QStringLiteral("voided");
            }
            if (i == 7) {
                l.is_free = true;
                l.note = QStringLiteral("on the house");
            }
            if (i == 9) {
                l.is_park = true;
                l.park_note = QStringLiteral("for Dara");
                l.park_expired_date = DateTime::local(2024, 7, 1, 0, 0);
            }
            if (i == 12)
                l.status_id = 3; // not shown
        }));
    }
    lines[0].sale_product_modifiers
        = std::vector<SaleProductModifierModel> { SaleProductModifierModel {}, SaleProductModifierModel {} };
    (*lines[0].sale_product_modifiers)[0].modifier_name = QStringLiteral("Medium");
    (*lines[0].sale_product_modifiers)[1].modifier_name = QStringLiteral("Fried egg");
    (*lines[0].sale_product_modifiers)[1].price = 0.5;
    SaleProductModel discounted = marked(103, 2, [](SaleProductModel &l) {
        l.price = 5;
        l.note = QStringLiteral("discount check");
        l.sale_product_discount_type = QStringLiteral("Percent");
        l.sale_product_discount_value = 10;
        l.is_allow_discount = true;
    });
    discounted.sale_product_modifiers = std::vector<SaleProductModifierModel> { SaleProductModifierModel {} };
    (*discounted.sale_product_modifiers)[0].modifier_name = QStringLiteral("Extra sauce");
    (*discounted.sale_product_modifiers)[0].price = 1;
    lines.push_back(discounted);
    lines.push_back(marked(204, 6));
    bill.sale_products = lines;
    bill.sale_discount_type = QStringLiteral("Percent");
    bill.sale_discount_value = 5;
    bill.sale_note = QStringLiteral("Birthday table, bring the cake at 8");
    return bill;
}

} // namespace fifteen_line_bill
