/*
 * Keeps one shared pointer to the sale side that the membership-card dialog talks to, and turns a
 * card into a discount and into bill fields. The pointer is borrowed: install replaces it without
 * deleting the earlier object, so the installer puts nullptr back before its own object goes.
 */
#include "core/controllers/sale_controllers/membership_card_sale.h"

#include "core/models/customer_models/customer_card_model.h"
#include "core/models/sale_models/sale_model.h"
#include "core/services/sale_service/bill_customer.h"

namespace membership_card_sale {

namespace {
IMembershipCardSale *&slot()
{
    static IMembershipCardSale *sale = nullptr;
    return sale;
}
} // namespace

IMembershipCardSale *get()
{
    return slot();
}

void install(IMembershipCardSale *sale)
{
    slot() = sale;
}

SaleDiscountSelectedModel discountOf(const CustomerCardModel &card)
{
    SaleDiscountSelectedModel discount;
    discount.discountCode = QString();
    discount.discountType = card.discount_type.value_or(QStringLiteral("Percent"));
    discount.discountValue = card.discount_value.value_or(0.0);
    discount.productGroupIds = QString();
    discount.isAllProductGroup = true;
    return discount;
}

void stampOnBill(SaleModel &bill, const CustomerCardModel &card)
{
    bill.discount_code = QStringLiteral("MSC_") + card.card_code.value_or(QString());
    bill.customer = card.customer;
    // A card without a holder clears the customer, id, code and name together, so the bill keeps
    // no part of an earlier customer.
    bill.customer_id = card.customer ? card.customer->id : std::nullopt;
    bill.customer_code = card.customer ? card.customer->customer_code : std::nullopt;
    bill.customer_name = card.customer ? std::optional<QString>(card.customer->getCustomerName()) : std::nullopt;
}

bool refusesHolder(const SaleModel &bill, const CustomerCardModel &card)
{
    return bill_customer::refusesChange(bill, card.customer ? card.customer->id : std::nullopt);
}

} // namespace membership_card_sale
