// The code search of the sale screens: a typed or scanned code is a product code, else a membership
// card's code, else a coupon voucher's code.

#include "core/controllers/sale_controllers/sale_controller.h"

#include "core/app/app.h"
#include "core/controllers/sale_controllers/membership_card_sale.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "core/models/customer_models/customer_card_model.h"
#include "core/services/api_service/api.h"

namespace {

// The card a successful reply holds; nothing for a reply without a readable card.
std::optional<CustomerCardModel> readCard(const GETResponse &reply)
{
    if (!reply.isSuccess)
        return std::nullopt;
    try {
        const Json body = json::parse(reply.content);
        if (!body.is_object() || body.empty())
            return std::nullopt;
        return CustomerCardModel::fromJson(body);
    } catch (const JsonError &) {
        return std::nullopt;
    }
}

// A card counts until the end of its expiry day: expired only when that moment lies before today.
bool expiredBeforeToday(const CustomerCardModel &card)
{
    const DateTime now = clock_source::now().toLocal();
    const QDate today = now.date();
    const DateTime midnight = DateTime::local(today.year(), today.month(), today.day());
    return card.expiry_date.value_or(midnight).toLocal() < midnight;
}

} // namespace

QCoro::Task<void> SaleController::onSearchProductSubmitted(QString code, std::optional<MyResponsiveScreen> screen)
{
    QPointer<SaleController> self(this);
    auto closing = App::onCloseSnackBar();
    co_await closing;
    if (!self || refusesNewLine())
        co_return;
    if (isInvoicePrinted()) {
        App::warning(QStringLiteral("SCAN"), translate(QStringLiteral("please_cancel_print_bill")));
        co_return;
    }
    if (code.isEmpty())
        co_return;

    // A product code wins over a card or coupon with the same code; it must match exactly.
    for (const ProductModel &p : App::productList) {
        if (p.product_code == code) {
            auto pressing = onMenuProductPressed(std::nullopt, p, screen);
            co_await pressing;
            co_return;
        }
    }

    isLoading = true;
    if (App::systemHasFeature(QStringLiteral("MSC"))) {
        const QString path
            = QStringLiteral("CustomerCard/Get/") + API::encodePathSegment(code) + QStringLiteral("?$expand=customer");
        auto reading = API::GET(App::localApi, path);
        const GETResponse reply = co_await reading;
        if (!self)
            co_return;
        // A failed read is no card: the code may still be a coupon.
        if (const std::optional<CustomerCardModel> card = readCard(reply)) {
            const QString cardCode = card->card_code.value_or(QString());
            if (expiredBeforeToday(*card)) {
                App::error(translate(QStringLiteral("membership_card")),
                    translate(QStringLiteral("card_was_expired"), { { QStringLiteral("code"), cardCode } }));
            } else if (!membership_card_sale::refusesHolder(copyWithPayments(), *card)) {
                // A refused discount has said why; the card's code and holder stay off the bill.
                if (onDiscountConfirm(membership_card_sale::discountOf(*card), card->card_name, false)) {
                    App::alert(translate(QStringLiteral("membership_card")),
                        translate(QStringLiteral("membership_card_apply"),
                            { { QStringLiteral("code"), cardCode },
                                { QStringLiteral("discount"),
                                    App::numberFormat(card->discount_value.value_or(0.0)) } }));
                    // The discount step wrote its own code.
                    membership_card_sale::stampOnBill(sale.raw(), *card);
                    sale.refresh();
                }
            }
            isLoading = false;
            co_return;
        }
    }

    auto trying = _onSearchCouponVoucher(code);
    const bool notCoupon = co_await trying;
    if (!self)
        co_return;
    isLoading = false;
    if (!notCoupon)
        co_return;
    App::error(translate(QStringLiteral("not_found_product")),
        translate(QStringLiteral("not_found_on_code"), { { QStringLiteral("code"), code } }));
}
