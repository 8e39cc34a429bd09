// The portion and modifier chooser: opening it to add or to modify a line, the
// taps on it, and the checks of its accept.

#include "core/controllers/sale_controllers/sale_controller.h"

#include "core/app/app.h"
#include "core/app/ui_port.h"
#include "core/controllers/sale_controllers/sale_controller_support.h"
#include "core/controllers/sale_controllers/sale_routes.h"
#include "core/languages/language.h"
#include "core/services/sale_service/i_sale_service.h"

using sale_support::timeChargeProductId;

namespace {

// Runs the portion and modifier chooser from opening to accept. The marks live in productPortions
// and productModifiers, which must be filled before the dialog opens; the taps change them in
// place and the accept reads them back. A line index carried through the callbacks tells modifying
// a line from adding one. Products are looked up in App::productList, and the pointer found there
// is null for an unknown id and valid only while that list is unchanged.
const ProductModel *referenceProduct(std::optional<int> productId)
{
    for (const ProductModel &p : App::productList) {
        if (p.id == productId)
            return &p;
    }
    return nullptr;
}

} // namespace

void SaleController::_onModifierPortionSelectionModal(std::optional<int> menuId, ProductPortionModel portion,
    ProductModel product, std::vector<ProductModifierModel> modifierGroups, std::optional<int> saleProductIndex)
{
    // The chooser hands back the marked portion and productModifiers in place of
    // these.
    Q_UNUSED(portion);
    Q_UNUSED(modifierGroups);
    // A new line takes the rule of the menu it was pressed in, or the current one without a menu.
    // A line being modified keeps its own rule, so a switch of menu does not reprice it; a line
    // rule of 0 or none falls back to the current one.
    int rule = menuId ? getMenuPriceRule(menuId) : priceRuleId();
    if (saleProductIndex) {
        const std::vector<SaleProductModel> &lines = sale().get_sale_products();
        if (*saleProductIndex >= 0 && *saleProductIndex < int(lines.size())) {
            const int lineRule = lines[*saleProductIndex].price_rule_id.value_or(0);
            rule = lineRule != 0 ? lineRule : priceRuleId();
        }
    }
    if (!ui_port::isInstalled())
        return;
    const QString code = product.product_code.value_or(QString());
    const QString name = product.product_name_en.value_or(QString());
    QPointer<SaleController> self(this);
    QVariantMap args;
    // Code "A1" and name "Tea" give "A1 - Tea"; without a code the name stands alone.
    args.insert(sale_chooser_dialog::argTitle, code.isEmpty() ? name : code + QStringLiteral(" - ") + name);
    args.insert(sale_chooser_dialog::argPriceRuleId, rule);
    args.insert(
        sale_chooser_dialog::argOnPortionPressed, QVariant::fromValue(UiValueCallback([self](const QVariant &v) {
            if (self)
                self->onPortionPressed(v.toInt());
        })));
    args.insert(sale_chooser_dialog::argOnOptionPressed, QVariant::fromValue(UiValueCallback([self](const QVariant &v) {
        const QVariantList at = v.toList();
        // The value is a pair, group index then option index; any other length is ignored.
        if (self && at.size() == 2)
            self->onModifierOptionPressed(at[0].toInt(), at[1].toInt());
    })));
    // The menu, product and line index are captured by value because the accept comes long after
    // this method has returned.
    args.insert(
        sale_chooser_dialog::argOnAccept, QVariant::fromValue(UiCallback([self, menuId, product, saleProductIndex] {
            if (self)
                self->onModifierPortionAccepted(menuId, product, saleProductIndex);
        })));
    args.insert(sale_chooser_dialog::argOnClose, QVariant::fromValue(UiCallback([self] {
        if (self)
            self->onModifierPortionClosed();
    })));
    ui_port::get().showDialog(sale_chooser_dialog::name, args);
}

void SaleController::onPortionPressed(int portionIndex)
{
    std::vector<ProductPortionModel> &portions = productPortions.raw();
    if (portionIndex < 0 || portionIndex >= int(portions.size()))
        return;
    // Exactly one portion is marked after a valid tap, and tapping the marked one again keeps it.
    for (int i = 0; i < int(portions.size()); ++i)
        portions[i].is_selected = i == portionIndex;
    productPortions.refresh();
}

void SaleController::onModifierOptionPressed(int groupIndex, int optionIndex)
{
    std::vector<ProductModifierModel> &groups = productModifiers.raw();
    if (groupIndex < 0 || groupIndex >= int(groups.size()) || !groups[groupIndex].children)
        return;
    ProductModifierModel &group = groups[groupIndex];
    std::vector<ProductModifierModel> &options = *group.children;
    if (optionIndex < 0 || optionIndex >= int(options.size()))
        return;
    // Worked out before the group is cleared, so a second tap can unmark. In a single-choice group
    // with A marked, tapping A leaves nothing marked, and tapping B leaves only B.
    const bool marked = !options[optionIndex].is_selected;
    // A missing flag counts as single choice.
    if (group.is_multiple_select != true) {
        for (ProductModifierModel &o : options)
            o.is_selected = false;
    }
    options[optionIndex].is_selected = marked;
    productModifiers.refresh();
}

// Gives true only after the line was handed to onAddSaleProduct and the dialog closed. Each
// refusal returns false before onCloseDialog() and leaves the marks untouched, so the cashier can
// correct the choice and accept again.
QCoro::Task<bool> SaleController::onModifierPortionAccepted(
    std::optional<int> menuId, ProductModel product, std::optional<int> saleProductIndex)
{
    QPointer<SaleController> self(this);
    auto closing = App::onCloseSnackBar();
    co_await closing;
    // The page may have closed during the wait, so the pointer is tested before any member is
    // used.
    if (!self || refusesNewLine())
        co_return false;
    if (!saleProductIndex)
        onSaleProductSelectChanged(nullptr);

    const ProductPortionModel *marked = nullptr;
    for (const ProductPortionModel &p : productPortions()) {
        if (p.is_selected) {
            marked = &p;
            break;
        }
    }
    if (!marked) {
        App::warning(translate(QStringLiteral("warning")), translate(QStringLiteral("please_select_a_portion")));
        co_return false;
    }
    for (const ProductModifierModel &g : productModifiers()) {
        if (g.is_required != true)
            continue;
        const std::vector<ProductModifierModel> options = g.children.value_or(std::vector<ProductModifierModel> {});
        // none_of is true for an empty list, so a required group without options is refused as
        // well.
        if (std::none_of(options.begin(), options.end(), [](const ProductModifierModel &o) { return o.is_selected; })) {
            App::warning(translate(QStringLiteral("warning")), translate(QStringLiteral("modifier_is_require_select")));
            co_return false;
        }
    }
    const std::optional<int> timeCharge = timeChargeProductId();
    // The time-charge product has one more check in a checked-in table: its portion must be
    // configured for the hour.
    if (getIsCheckInTable() && timeCharge && product.id == *timeCharge) {
        const DateTime now = clock_source::now().toLocal();
        const int hourNow = now.time().hour();
        // A bill without a check-in date counts as checked in now, so both hours are then the
        // same.
        const int checkInHour = sale().check_in_date.value_or(now).toLocal().time().hour();
        const bool offered = std::any_of(
            App::hourTimeChargeList.begin(), App::hourTimeChargeList.end(), [&](const HourTimeChargeModel &row) {
                // Checked in at 14:20 and accepted at 16:05, a row for hour 14 or 16 with this
                // portion passes; a row for hour 15 does not.
                return (row.hour == hourNow || row.hour == checkInHour) && row.portion_id == marked->id;
            });
        if (!offered) {
            App::warning(translate(QStringLiteral("warning")),
                translate(QStringLiteral("the_portion_is_not_available_of_time_charge_configure")));
            co_return false;
        }
    }

    // A copy, since marked points into productPortions and would dangle if that list were replaced
    // while the line is added.
    const ProductPortionModel portion = *marked;
    onAddSaleProduct(productModifiers(), menuId, portion, product, saleProductIndex);
    quantityInput = QString();
    sale.refresh();
    sendSaleToDisplay();
    auto closingAgain = App::onCloseSnackBar();
    // No member is touched after this wait, so the controller needs no second test.
    co_await closingAgain;
    App::onCloseDialog();
    co_return true;
}

QCoro::Task<void> SaleController::onModifierPortionClosed()
{
    QPointer<SaleController> self(this);
    sale.refresh();
    sendSaleToDisplay();
    auto closing = App::onCloseSnackBar();
    co_await closing;
    App::onCloseDialog();
}

void SaleController::onModifyPressed()
{
    App::onCloseBottomSheet();
    const SaleProductModel *line = selectedLine();
    if (!line)
        return;
    const ProductModel *product = referenceProduct(line->product_id);
    // A product no longer in the list has no portions or modifiers to offer, so the chooser stays
    // shut.
    if (!product)
        return;
    // The portions and groups are copied, so the marks set here never reach the shared
    // App::productList.
    std::vector<ProductPortionModel> portions = product->product_portions.value_or(std::vector<ProductPortionModel> {});
    for (ProductPortionModel &p : portions)
        p.is_selected = p.id == line->portion_id;
    std::vector<ProductModifierModel> groups
        = product->product_modifiers.value_or(std::vector<ProductModifierModel> {});
    const std::vector<SaleProductModifierModel> chosen
        = line->sale_product_modifiers.value_or(std::vector<SaleProductModifierModel> {});
    for (ProductModifierModel &g : groups) {
        g.is_selected = false;
        if (!g.children)
            continue;
        for (ProductModifierModel &o : *g.children) {
            // An option is marked when the line already carries its id, so the chooser opens
            // showing what was ordered.
            o.is_selected = std::any_of(chosen.begin(), chosen.end(),
                [&](const SaleProductModifierModel &m) { return m.product_modifier_id == o.id; });
        }
    }
    // Both lists must be in place before the chooser opens, because the taps and the accept work
    // on them and not on the arguments passed below.
    productPortions = std::move(portions);
    productModifiers = std::move(groups);
    const ProductPortionModel first = productPortions().empty() ? ProductPortionModel {} : productPortions().front();
    // No menu is given; the selected index makes the chooser use the line's own price rule and the
    // accept work on that line.
    _onModifierPortionSelectionModal(std::nullopt, first, *product, productModifiers(), m_selectedIndex);
}

bool SaleController::isModifyVisibled() const
{
    if (!hasPortionOrModifier())
        return false;
    const SaleProductModel *line = selectedLine();
    if (!line)
        return false;
    // A line without a status is looked up as 0; if nothing is found, or either flag is missing,
    // the button stays hidden.
    const auto status = App::getSaleProductStatus(line->status_id.value_or(0));
    return status && status->allow_send_to_printer == true && status->active_order == true;
}
