/*
 * Offers the parked lines that the open bill can take in, picked in two passes: a server query
 * narrows them, then a local test decides line by line. The start first collects the bill's own
 * redeem lines, and both passes use that list to leave out what the bill has already taken, so it
 * must be filled before the first load. Each load builds its query from the keyword of that moment
 * and publishes its result as one new list.
 */
#include "core/controllers/sale_redeem_controllers/sale_redeem_controller.h"

#include "core/app/app.h"
#include "core/models/clock.h"
#include "core/services/api_service/api.h"

#include <QPointer>

QCoro::Task<void> SaleRedeemController::onInitState(SaleModel openSale)
{
    QPointer<SaleRedeemController> self(this);
    isLoading = true;
    // The redeem lines are gathered before openSale is moved into `sale` below, as it cannot be
    // read after that.
    redeemedSaleProducts.clear();
    for (const SaleProductModel &l : openSale.active_sale_products()) {
        if (l.is_redeem_park == true)
            redeemedSaleProducts.push_back(l);
    }
    sale = std::move(openSale);
    auto loading = onLoadRedeem();
    co_await loading;
    if (self)
        isLoading = false;
}

std::optional<QString> SaleRedeemController::redeemQuery() const
{
    QString exclusion;
    for (const SaleProductModel &l : redeemedSaleProducts) {
        const QString id = l.park_sale_product_id.value_or(QString());
        if (id.isEmpty())
            continue; // a redeem line that names no parked line excludes nothing
        if (!API::isSafeId(id))
            return std::nullopt;
        exclusion += QStringLiteral("id ne ") + id + QStringLiteral(" and ");
    }
    if (!exclusion.isEmpty()) {
        // Each id adds "id ne X and ", so the last four characters are a spare "and ": for A and B
        // the result is "and (id ne A and id ne B )".
        exclusion.chop(4);
        exclusion = QStringLiteral("and (") + exclusion + QStringLiteral(")");
    }
    const QString today = App::systemDateFormat(clock_source::now());
    return QStringLiteral("SaleProduct?$expand=sale($expand=customer),sale_product_modifiers&")
        + QStringLiteral("$filter=(is_park eq true and is_redeem_park eq false and redeem_sale_product_id eq null) or ")
        + QStringLiteral("(is_park eq true and is_redeem_park eq true and park_sale_product_id ne null ")
        + QStringLiteral("and redeem_sale_product_id eq null) and park_expired_date ge ") + today + QStringLiteral(" ")
        + QStringLiteral("and is_deleted eq false ") + exclusion + QStringLiteral("&keyword=")
        + API::encodeQueryValue(keyword());
}

bool SaleRedeemController::isRedeemable(const SaleProductModel &line, const QDate &today) const
{
    if (line.is_park != true || line.is_deleted == true || line.redeem_sale_product_id)
        return false;
    // A line without an expiry fails the server's date test as well.
    if (!line.park_expired_date || line.park_expired_date->toLocal().date() < today)
        return false;
    // The bill comes with the line through the query's $expand=sale; a line that arrives without
    // it is refused.
    if (!line.sale || line.sale->is_closed != true || line.sale->is_deleted == true)
        return false;
    for (const SaleProductModel &r : redeemedSaleProducts) {
        // The first test lets a redeem line with no parked id rule nothing out, as in
        // redeemQuery().
        if (r.park_sale_product_id && r.park_sale_product_id == line.id)
            return false;
    }
    return true;
}

QCoro::Task<void> SaleRedeemController::onLoadRedeem()
{
    QPointer<SaleRedeemController> self(this);
    // If load 2 starts while load 1 waits, m_loadSeq is 2 and load 1 returns without touching the
    // list or isLoading.
    const quint64 seq = ++m_loadSeq;
    isLoading = true;
    std::vector<SaleProductModel> offered;
    // Without a query nothing is sent, and the empty list is published as after a failed read.
    if (const std::optional<QString> query = redeemQuery()) {
        auto reading = API::ODATA_GET(App::localApi, *query);
        const ODATAGETResponse r = co_await reading;
        // Gone, or a later load (another keyword) has taken this one's place.
        if (!self || seq != m_loadSeq)
            co_return;
        if (r.isSuccess && r.value) {
            try {
                const QDate today = clock_source::now().toLocal().date();
                for (SaleProductModel &l : json::toList<SaleProductModel>(*r.value, "SaleProduct")) {
                    if (isRedeemable(l, today))
                        offered.push_back(std::move(l));
                }
            } catch (const JsonError &) {
                offered.clear(); // an unreadable reply counts as a failed read
            }
        }
    }
    saleProducts = std::move(offered);
    isLoading = false;
}

void SaleRedeemController::onOpenShowSearchClick()
{
    if (!keyword().isEmpty()) {
        // Cleared before the load starts, since redeemQuery() reads the keyword; with no keyword
        // set, the click only toggles the field.
        keyword = QString();
        onLoadRedeem();
    }
    isShowSearch = !isShowSearch();
}
