// Adding bill lines: a product press, direct add or the chooser, the merge into
// an open line, a new line with its ordering and kitchen queue, and the
// selection of a line with its category promotion.

#include "core/controllers/sale_controllers/sale_controller.h"

#include "core/app/app.h"
#include "core/app/ui_port.h"
#include "core/controllers/sale_controllers/sale_controller_support.h"
#include "core/controllers/sale_controllers/sale_routes.h"
#include "core/languages/language.h"
#include "core/models/optional_values.h"
#include "core/services/sale_service/i_sale_service.h"

#include <algorithm>

using sale_support::timeChargeProductId;

namespace {

// Turns a product press into a bill line. A press passes the closed-bill check, the question for a
// blocked product and the time charge rules, then goes to the open item entry, the direct add or
// the chooser. onAddSaleProduct selects an existing time charge or tip line, merges into a
// matching line, appends a new one, or re-portions the line at a given index. m_selectedIndex
// points into the lines of the bill while selectedSaleProduct holds a copy of one, so the two are
// set together. Lines are changed through sale.raw(), followed by sale.refresh() and the
// selection.
QString productDisplayName(const ProductModel &p)
{
    const QString code = p.product_code.value_or(QString());
    const QString name = p.product_name_en.value_or(QString());
    return code.isEmpty() ? name : code + QStringLiteral(" - ") + name;
}

bool allowsAppend(const SaleProductModel &line)
{
    // A line whose status App does not know takes no more quantity.
    const auto status = App::getSaleProductStatus(line.status_id.value_or(0));
    return status && status->allow_append_quantity == true;
}

// The promotion of a category is in force now: by the hour, or by whole days,
// both ends included.
bool promotionInForce(const DiscountPromotionModel &promo)
{
    const DateTime now = clock_source::now().toLocal();
    // A missing start or end is replaced by now, which leaves that side open: with no start and an
    // end tomorrow, the promotion is in force.
    const DateTime start = promo.start.value_or(now).toLocal();
    const DateTime end = promo.end.value_or(now).toLocal();
    if (promo.is_hour == true)
        return start <= now && now <= end;
    // The time of day drops out here, so a promotion starting at 18:00 already holds at 09:00 of
    // the same day.
    const QDate today = now.date();
    return start.date() <= today && today <= end.date();
}

} // namespace

// Returns true once the warning is out, so a caller just leaves. The check is repeated along the
// way, because a question or a chooser may stay open between the press and the add.
bool SaleController::refusesNewLine()
{
    // A line put on a closed bill would be dropped by its next save, which the server refuses.
    const SaleModel &bill = sale();
    if (bill.is_closed != true && bill.is_deleted != true)
        return false;
    App::warning(translate(QStringLiteral("warning")), translate(QStringLiteral("this_order_is_closed_takes_no_item")));
    return true;
}

// --- the press

QCoro::Task<void> SaleController::onMenuProductPressed(
    std::optional<int> menuId, ProductModel product, std::optional<MyResponsiveScreen> screen)
{
    QPointer<SaleController> self(this);
    // A saved bill that could not be read is not on screen: nothing is ordered onto its empty stand-in.
    if (isLoadFailed() || refusesNewLine())
        co_return;
    auto closing = App::onCloseSnackBar();
    co_await closing;
    // The bill may have failed to load during the await, so the flag is read again.
    if (!self || isLoadFailed())
        co_return;
    if (!product.block_to_business_branch_ids.value_or(QString()).isEmpty()) {
        // Only a confirmed order of a blocked product goes on.
        App::confirmDialogBox(
            translate(QStringLiteral("product_was_blocked_are_you_sure_to_continue_order")),
            [self, menuId, product, screen] {
                if (self)
                    self->_onMenuProductPressed(menuId, product, screen);
            },
            productDisplayName(product));
        // The coroutine ends before the question is answered. The lambda therefore owns copies of
        // the product and the screen, and its QPointer turns a late answer into nothing once the
        // controller is gone.
        co_return;
    }
    auto press = _onMenuProductPressed(menuId, std::move(product), std::move(screen));
    co_await press;
}

QCoro::Task<void> SaleController::_onMenuProductPressed(
    std::optional<int> menuId, ProductModel product, std::optional<MyResponsiveScreen> screen)
{
    // The bill may have closed while a blocked product's question was open.
    if (refusesNewLine())
        co_return;
    const std::optional<int> timeCharge = timeChargeProductId();
    const bool isTimeCharge = timeCharge && product.id == *timeCharge;
    // A check-in table may order the time charge until it is checked out; at other tables that
    // product is refused outright.
    if (getIsCheckInTable()) {
        if (sale().is_checked_out == true && isTimeCharge) {
            App::warning(translate(QStringLiteral("warning")), translate(QStringLiteral("please_cancel_check_out")));
            co_return;
        }
    } else if (isTimeCharge) {
        App::warning(translate(QStringLiteral("warning")), translate(QStringLiteral("this_item_not_allow_to_order")));
        co_return;
    }
    if (product.is_open_product == true) {
        onOpenItemPressed(std::move(product), std::move(screen));
        co_return;
    }
    onGeneralItemPressed(product, menuId);
    sendSaleToDisplay();
}

void SaleController::onGeneralItemPressed(const ProductModel &product, std::optional<int> menuId)
{
    const std::vector<ProductPortionModel> portions
        = product.product_portions.value_or(std::vector<ProductPortionModel> {});
    const std::vector<ProductModifierModel> groups
        = product.product_modifiers.value_or(std::vector<ProductModifierModel> {});
    // With one portion and no modifiers there is nothing to choose, so the line is added without
    // the chooser.
    if (portions.size() <= 1 && groups.empty()) {
        // No portions also passes the test for at most one, and front() on an empty vector is
        // undefined, so the error has to come before it.
        if (portions.empty()) {
            App::error(translate(QStringLiteral("error")),
                translate(QStringLiteral("there_is_problem_with_product_so_cannot_make_order")));
            return;
        }
        onSaleProductSelectChanged(nullptr);
        onAddSaleProduct({}, menuId, portions.front(), product);
        // onAddSaleProduct reads the keyed quantity, so it is cleared only afterwards; left in
        // place it would count for the next product too.
        quantityInput = QString();
        sale.refresh();
        sendSaleToDisplay();
        return;
    }

    // The chooser marks copies, so the reference records stay as they are.
    std::vector<ProductPortionModel> offered;
    for (const ProductPortionModel &p : portions) {
        ProductPortionModel copy = ProductPortionModel::fromJson(p.toJson());
        // True only while the list is still empty, so the first portion is the one marked, the
        // same that is handed to the chooser below.
        copy.is_selected = offered.empty();
        offered.push_back(std::move(copy));
    }
    std::vector<ProductModifierModel> offeredGroups;
    for (const ProductModifierModel &g : groups)
        offeredGroups.push_back(ProductModifierModel::fromJson(g.toJson())); // marks are not part of the JSON
    productPortions = std::move(offered);
    productModifiers = std::move(offeredGroups);
    _onModifierPortionSelectionModal(menuId, portions.front(), product, groups);
}

// --- add or re-portion

void SaleController::onAddSaleProduct(std::vector<ProductModifierModel> modifierGroups, std::optional<int> menuId,
    const ProductPortionModel &portion, const ProductModel &product, std::optional<int> saleProductIndex)
{
    // The chooser calls in later than the press, so the state of the bill is checked again here.
    if (isLoadFailed() || refusesNewLine())
        return;
    lastProduct = product;
    // Blank text and text that is no number both end as 0, which the code below takes as one
    // piece.
    double quantity = quantityInput().trimmed().isEmpty() ? 0.0 : quantityInput().trimmed().toDouble();
    // -1 stands for no time charge product. A product without an id reads as 0 in the test below,
    // so it does not match by accident.
    const int timeCharge = timeChargeProductId().value_or(-1);
    // A reference into the bill itself: push_back may move the lines in memory, so they are handed
    // on by index and not by address.
    std::vector<SaleProductModel> &lines = sale.raw().get_sale_products();

    const auto selectExisting = [&](int productId) {
        for (int i = 0; i < int(lines.size()); ++i) {
            // The portion has to match too, so the same product in another portion does not count
            // as already there.
            if (lines[i].is_deleted != true && lines[i].product_id == productId && lines[i].portion_id == portion.id) {
                selectSaleProductAt(i);
                return true;
            }
        }
        return false;
    };
    if (product.id.value_or(0) == timeCharge) {
        if (selectExisting(timeCharge))
            return;
        // A keyed quantity is set aside for the time charge: 0 makes the new line start at 1.
        quantity = 0;
    }
    if (App::isTipProduct() && product.id == App::tipProductId()) {
        // A tip line is never doubled.
        if (selectExisting(App::tipProductId()))
            return;
    }

    // A product pressed in a menu is priced by the rule of that menu, and one that comes without a
    // menu by the rule of the sale.
    const int rule = menuId ? getMenuPriceRule(menuId) : priceRuleId();
    // An open item carries its own price; the others are looked up among the prices of the portion
    // by the rule.
    const double price
        = product.is_open_product == true ? product.open_price : saleService.getPriceProduct(portion.prices, rule);
    // A price or quantity that is no number would make a line of nothing: the product cannot be ordered.
    const auto unusable = [] {
        App::error(translate(QStringLiteral("error")),
            translate(QStringLiteral("there_is_problem_with_product_so_cannot_make_order")));
    };

    if (!saleProductIndex) {
        // Modifiers are compared by this text, so it has to be built by the same service call that
        // fills sale_product_modifier_name on a line.
        const QString modifierText
            = saleService.getSaleProductModifierItems(saleService.getSaleProductModifiers(modifierGroups));
        int merged = -1;
        for (int i = 0; i < int(lines.size()); ++i) {
            const SaleProductModel &l = lines[i];
            // An open item joins an earlier one only at the same price as well; a free line takes no more, or
            // the new quantity would be given away.
            const bool samePrice = product.is_open_product != true || l.price == price;
            if (allowsAppend(l) && l.is_deleted == false && l.is_free != true && l.product_id == product.id
                && l.portion_id == portion.id && l.product_name_en == product.product_name_en && l.price_rule_id == rule
                && l.is_redeem_park == false && !l.park_sale_product_id && l.sale_product_modifier_name == modifierText
                && samePrice) {
                // The first matching line takes the quantity, even if later ones match as well.
                merged = i;
                break;
            }
        }
        int result = merged;
        // The status of the line has already allowed appending; the product must allow it too, or
        // a new line is made in spite of the match.
        if (merged >= 0 && product.allow_append_quantity == true) {
            // A line of 2 with 3 keyed becomes 5, and with nothing keyed it becomes 3.
            const double grown = lines[merged].quantity + (quantity > 0 ? quantity : 1);
            // Checked before it is written, so a refused quantity leaves the line as it was.
            if (!optional_values::isFiniteAmount(grown, lines[merged].total_price()))
                return unusable();
            lines[merged].quantity = grown;
        } else {
            SaleProductModel added = onCreateNewSaleProduct(
                rule, portion, product, quantity, saleService.getSaleProductModifiers(modifierGroups));
            if (!optional_values::isFiniteAmount(added.quantity, added.total_price()))
                return unusable();
            lines.push_back(std::move(added));
            // Replaces the match, or the -1 for none, so that the selection below falls on the
            // appended line.
            result = int(lines.size()) - 1;
        }
        sale.refresh();
        // Selected after the refresh, so the copy in selectedSaleProduct shows the line as the
        // refresh left it.
        selectSaleProductAt(result);
        return;
    }

    // With an index the line stays in its place and keeps its product and quantity; portion, cost,
    // unit, price and modifiers are replaced.
    const int index = *saleProductIndex;
    if (index < 0 || index >= int(lines.size()))
        return;
    SaleProductModel &line = lines[index];
    // Tested before the first field is written, or a refused price would leave the line half
    // changed.
    if (!optional_values::isFiniteAmount(line.quantity, price))
        return unusable();
    line.portion_id = portion.id;
    line.portion_name = portion.portion_name;
    line.cost = portion.cost.value_or(0.0);
    line.unit = App::getUnit(portion.unit_id.value_or(0)).value_or(UnitModel {}).unit_name;
    line.multiplier = portion.multiplier;
    line.is_time_charge = line.product_id.value_or(0) == timeCharge;
    // Both prices are set, so a price changed by hand on this line gives way to that of the new
    // portion.
    line.reqular_price = price;
    line.price = price;
    std::vector<SaleProductModifierModel> modifiers = saleService.getSaleProductModifiers(modifierGroups);
    for (SaleProductModifierModel &m : modifiers)
        m.created_by = line.created_by;
    line.sale_product_modifiers = modifiers;
    line.sale_product_modifier_name = saleService.getSaleProductModifierItems(modifiers);
    sale.refresh();
    selectSaleProductAt(index);
}

// Builds a line from the product, the portion, the bill and the station but does not add it:
// onAddSaleProduct checks the amount and appends it. Names, cost and rates are copied into the
// line, so it can be read without the reference records.
SaleProductModel SaleController::onCreateNewSaleProduct(int priceRuleId, const ProductPortionModel &portion,
    const ProductModel &product, double quantity, std::vector<SaleProductModifierModel> modifiers)
{
    const SaleModel &bill = sale();
    const StationModel &station = App::currentStation;
    SaleProductModel l;
    const SaleOrderModel order = saleService.getSaleOrder(bill.get_sale_products());
    l.id = uuid::kEmpty;
    l.sale_id = bill.id;
    l.sale_order = order;
    l.sale_order_id = order.id;
    l.station_id = station.id;
    l.station_name_en = station.station_name_en;
    l.station_name_kh = station.station_name_kh;
    l.status_id = 1;
    l.product_id = product.id;
    l.product_code = product.product_code;
    l.product_name_en = product.product_name_en;
    l.product_name_kh = product.product_name_kh;
    l.product_category_id = product.product_category_id;
    l.product_category_en = product.product_category_en;
    l.product_category_kh = product.product_category_kh;
    l.product_group_id = product.product_group_id;
    l.revenue_group_name = product.revenue_group_name;
    // Set to empty first, so a product whose group is not in the list has blank group names and
    // not unset ones.
    l.product_group_en = QString();
    l.product_group_kh = QString();
    for (const ProductGroupModel &g : App::productGroupList) {
        if (g.id == product.product_group_id) {
            l.product_group_en = g.product_group_en;
            l.product_group_kh = g.product_group_kh;
            break;
        }
    }
    // Zero, or anything below it, becomes one piece.
    l.quantity = quantity > 0 ? quantity : 1;
    l.sort_order = 0;
    l.portion_id = portion.id;
    l.portion_name = portion.portion_name;
    l.price_rule_id = priceRuleId;
    l.cost = portion.cost.value_or(0.0);
    const double price = product.is_open_product == true ? product.open_price
                                                         : saleService.getPriceProduct(portion.prices, priceRuleId);
    l.reqular_price = price;
    l.price = price;
    l.unit = App::getUnit(portion.unit_id.value_or(0)).value_or(UnitModel {}).unit_name;
    l.multiplier = portion.multiplier;
    l.kitchen_group_name = product.kitchen_group_name.value_or(QStringLiteral("Other"));
    int kitchenOrder = product.kitchen_group_sort_order.value_or(0);
    // Under this setting a missing sort order and a 0 both become 20, while a product with 5 keeps
    // 5.
    if (kitchenOrder == 0 && App::settingValue(84) == QStringLiteral("Kitchen Group"))
        kitchenOrder = 20;
    l.kitchen_group_sort_order = kitchenOrder;
    l.is_inventory_product = product.is_inventory_product;
    l.is_allow_discount = product.is_allow_discount;
    l.is_allow_free = product.is_allow_free;
    l.is_allow_change_price = product.is_allow_change_price;
    // Whether a tax applies comes from the bill and not from the product; only the rates further
    // down can be the product's own.
    l.is_sale_use_tax_1 = bill.is_sale_use_tax_1;
    l.is_sale_use_tax_2 = bill.is_sale_use_tax_2;
    l.is_sale_use_tax_3 = bill.is_sale_use_tax_3;
    ProductTaxModel tax;
    try {
        tax = product.productTax();
    } catch (const JsonError &) {
        tax = ProductTaxModel {}; // an unreadable override leaves the station's rates
    }
    // -1 marks a product without a rate of its own: -1 at a station rate of 10 gives 10, while an
    // own rate of 0 stays 0 and is no gap to fill.
    const auto rate = [](double own, double station) { return own == -1 ? station : own; };
    l.tax_1_rate = rate(tax.tax_1_rate, App::stationTax1Rate);
    l.tax_2_rate = rate(tax.tax_2_rate, App::stationTax2Rate);
    l.tax_3_rate = rate(tax.tax_3_rate, App::stationTax3Rate);
    l.is_time_charge = timeChargeProductId() && product.id == *timeChargeProductId();
    for (SaleProductModifierModel &m : modifiers)
        m.created_by = App::orderTakerName();
    // The text is built before the move on the next line, which takes the modifiers out of this
    // vector.
    l.sale_product_modifier_name = saleService.getSaleProductModifierItems(modifiers);
    l.sale_product_modifiers = std::move(modifiers);
    l.created_date = clock_source::now();
    l.created_by = App::orderTakerName();
    // Queued last, when the line already has its quantity, modifiers and creator. The session id
    // goes along, the same one that onLoadSale passes when it queues lines again.
    if (App::systemHasFeature(QStringLiteral("KOT"))) {
        const QString tableName = table().table_name.value_or(QString());
        const QString typeName = saleType().sale_type_name.value_or(QString());
        saleService.saleProductPrintQueue(typeName, tableName, product, l, typeName, tableName, sessionId);
    }
    return l;
}

// --- selection

SaleProductModel *SaleController::selectedLine()
{
    // The pointer leads into the vector of the bill and holds only until lines are added or
    // removed or the bill is replaced, so it must not be kept.
    std::vector<SaleProductModel> &lines = sale.raw().get_sale_products();
    if (m_selectedIndex < 0 || m_selectedIndex >= int(lines.size()))
        return nullptr;
    return &lines[m_selectedIndex];
}

const SaleProductModel *SaleController::selectedLine() const
{
    const std::vector<SaleProductModel> &lines = sale().get_sale_products();
    if (m_selectedIndex < 0 || m_selectedIndex >= int(lines.size()))
        return nullptr;
    return &lines[m_selectedIndex];
}

std::optional<int> SaleController::indexOfLine(const SaleProductModel *line) const
{
    const std::vector<SaleProductModel> &lines = sale().get_sale_products();
    // Compared by address, so two equal lines stay apart. A copy such as selectedSaleProduct is
    // not found and gives nullopt, as a null pointer does.
    const auto at = std::find_if(lines.begin(), lines.end(), [line](const SaleProductModel &l) { return &l == line; });
    if (!line || at == lines.end())
        return std::nullopt;
    return int(at - lines.begin());
}

void SaleController::onSaleProductSelectChanged(const SaleProductModel *line)
{
    // Null, or a line that is not in this bill, clears the selection.
    selectSaleProductAt(indexOfLine(line));
}

void SaleController::selectSaleProductAt(std::optional<int> index)
{
    const std::vector<SaleProductModel> &lines = sale().get_sale_products();
    // An index outside the lines clears both halves of the selection, so no copy stays behind
    // without a line.
    if (!index || *index < 0 || *index >= int(lines.size())) {
        m_selectedIndex = -1;
        selectedSaleProduct = std::optional<SaleProductModel> {};
        return;
    }
    m_selectedIndex = *index;
    // This is a copy: a later change to the line shows here only after refreshSelectedSaleProduct
    // or another selection.
    selectedSaleProduct = lines[*index];

    const SaleProductModel &line = lines[*index];
    for (const DiscountPromotionModel &promo : App::discountPromotionList) {
        if (promo.pc_id != line.product_category_id)
            continue;
        // Only the first promotion of the category counts.
        if (promotionInForce(promo)) {
            // A promotion without a type counts as a percentage, and one without a value as 0.
            const QString type = promo.disc_type.value_or(QStringLiteral("Percent"));
            const double value = promo.disc.value_or(0.0);
            SaleDiscountSelectedModel choice;
            choice.discountCode = type == QStringLiteral("Percent")
                ? App::numberFormat(value, QStringLiteral("0.####")) + QStringLiteral(" %")
                : App::mainCurrencyFormat(value);
            choice.discountType = type;
            choice.discountValue = value;
            choice.productGroupIds = QString();
            choice.isAllProductGroup = false;
            // The discount is given to the line by its index, so m_selectedIndex has to be set
            // before this point. It is confirmed again at each selection of a line in the
            // category.
            onDiscountConfirm(choice, promo.title.value_or(QString()), false, m_selectedIndex);
        }
        break;
    }

    // Lowered first, so a product that is no longer in App::productList does not keep the answer
    // of the line selected before.
    hasPortionOrModifier = false;
    for (const ProductModel &p : App::productList) {
        if (p.id == line.product_id) {
            // True where a press on the product would open the chooser: a second portion, or at
            // least one modifier group.
            hasPortionOrModifier = (p.product_portions && p.product_portions->size() > 1)
                || (p.product_modifiers && !p.product_modifiers->empty());
            break;
        }
    }
}

// Renews the copy from the line at the index, or clears it when the index no longer meets a line;
// the promotion is not applied again.
void SaleController::refreshSelectedSaleProduct()
{
    if (const SaleProductModel *line = selectedLine())
        selectedSaleProduct = *line;
    else
        selectedSaleProduct = std::optional<SaleProductModel> {};
}

void SaleController::sendSaleToDisplay()
{
    m_display.sendBill(sale());
}

void SaleController::replaceSale(SaleModel bill)
{
    // The index belongs to the lines of the old bill and could meet an unrelated line of the new
    // one, so it goes before the bill changes.
    m_selectedIndex = -1;
    selectedSaleProduct = std::optional<SaleProductModel> {};
    // Up just for the assignment, so code that runs within it can tell a bill being put on screen
    // from an edit.
    m_puttingSaleOnScreen = true;
    sale = std::move(bill);
    m_puttingSaleOnScreen = false;
}
