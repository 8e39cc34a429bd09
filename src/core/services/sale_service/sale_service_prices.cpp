// Portion prices under a price rule and the product buttons of the menu grid.

#include "core/services/sale_service/sale_service.h"

#include "core/app/app.h"
#include "core/languages/language.h"
#include "core/models/product_models/product_price_model.h"

#include <algorithm>
#include <limits>

namespace {

// Nothing for a missing setting or text that is not a whole number, so " 12 " gives 12 and "12a"
// gives nothing rather than 0.
std::optional<int> settingAsInt(int id)
{
    const std::optional<QString> text = App::settingValue(id);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const int value = text->trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QString displayName(const ProductModel &p)
{
    const QString code = p.product_code.value_or(QString());
    const QString name = App::menuLang == QStringLiteral("en") ? p.product_name_en.value_or(QString())
                                                               : p.product_name_kh.value_or(QString());
    return code.isEmpty() ? name : code + QStringLiteral(" - ") + name;
}

// A press on a product button: refused on a printed bill unless it is the tip.
QCoro::Task<void> pressProduct(std::function<bool()> isPrinted, ProductModel product, std::optional<int> menuId,
    std::function<void(const ProductModel &, std::optional<int>)> onPressed)
{
    // The printed state is asked for after this wait, at the press itself, so a bill printed since
    // the button was built is noticed.
    auto closing = App::onCloseSnackBar();
    co_await closing;
    // Without an isPrinted callback the bill counts as not printed.
    if (isPrinted && isPrinted() && product.id.value_or(0) != App::tipProductId()) {
        App::warning(translate(QStringLiteral("warning")), translate(QStringLiteral("please_cancel_print_bill")));
        co_return;
    }
    if (onPressed)
        onPressed(product, menuId);
}

} // namespace

// Takes the price of the asked rule, else that of the first entry. With rule 1 at 2.50 and rule 3
// at 2.00, asking for 3 gives 2.00 and asking for 9 gives 2.50.
double SaleService::getPriceProduct(const std::optional<QString> &prices, int priceRuleId)
{
    std::vector<ProductPriceModel> entries;
    try {
        entries = json::listFromText<ProductPriceModel>(prices.value_or(QStringLiteral("[]")));
    } catch (const JsonError &) {
        // NaN marks price text that cannot be read, apart from the 0.0 of a product without
        // prices. It equals nothing, itself included, so test for it with std::isnan.
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (entries.empty())
        return 0.0;
    for (const ProductPriceModel &e : entries) {
        if (e.price_rule_id == priceRuleId)
            return e.price.value_or(0.0);
    }
    return entries.front().price.value_or(0.0);
}

QString SaleService::getProductPrice(const std::optional<QString> &prices, int priceRuleId)
{
    return App::mainCurrencyFormat(getPriceProduct(prices, priceRuleId));
}

std::vector<SaleMenuProductButton> SaleService::getMenuProductList(std::function<bool()> isPrinted, bool isSearch,
    std::function<void(const ProductModel &, std::optional<int>)> onPressed, int priceRuleId,
    const std::vector<ProductMenuModel> &placements,
    const std::optional<std::vector<SaleProductModel>> &saleProductList, double buttonSize)
{
    std::vector<const ProductMenuModel *> ordered;
    ordered.reserve(placements.size());
    for (const ProductMenuModel &p : placements)
        ordered.push_back(&p);
    // Sorts pointers, so the caller's placements keep their order; equal sort orders stay as they
    // were given.
    std::stable_sort(ordered.begin(), ordered.end(),
        [](const ProductMenuModel *a, const ProductMenuModel *b) { return a->sort_order < b->sort_order; });

    const std::optional<int> timeCharge = settingAsInt(110);
    std::vector<SaleMenuProductButton> buttons;
    buttons.reserve(ordered.size());
    for (const ProductMenuModel *placement : ordered) {
        const ProductModel product = placement->product.value_or(ProductModel {});
        double quantity = 0;
        if (saleProductList) {
            // A product may stand on several lines, so their quantities are added: lines of 2 and
            // 1 show 3.
            for (const SaleProductModel &l : *saleProductList) {
                if (l.product_id == product.id)
                    quantity += l.quantity;
            }
        }
        int rule = priceRuleId;
        // Search results can come from different menus, so each is priced by its own menu's rule.
        // A menu that is not found, or whose rule is missing or 0, leaves the caller's rule in
        // place.
        if (isSearch) {
            for (const MenuModel &m : App::menuList) {
                if (m.id == placement->menu_id) {
                    if (m.price_rule_id.value_or(0) != 0)
                        rule = *m.price_rule_id;
                    break;
                }
            }
        }
        const std::vector<ProductPortionModel> portions
            = product.product_portions.value_or(std::vector<ProductPortionModel> {});
        SaleMenuProductButton b;
        b.displayName = displayName(product);
        b.photo = product.photo;
        // Only the first portion is priced on the button; a product without portions shows a zero
        // amount.
        b.priceText = portions.empty() ? App::mainCurrencyFormat(0.0) : getProductPrice(portions.front().prices, rule);
        b.buttonSize = buttonSize;
        b.quantity = quantity;
        // When setting 110 reads as a number, the product with that id hides its quantity badge;
        // otherwise each button may show one.
        b.isShowQuantity = !(timeCharge && product.id == *timeCharge);
        b.product = product;
        b.menuId = placement->menu_id;
        // Captured by value because the button outlives this call and its locals. The returned
        // task is not kept: a QCoro task starts at once and runs on after its handle is gone, with
        // pressProduct holding its own copies of the arguments.
        b.onPressed = [isPrinted, product, menuId = placement->menu_id, onPressed] {
            pressProduct(isPrinted, product, menuId, onPressed);
        };
        buttons.push_back(std::move(b));
    }
    return buttons;
}
