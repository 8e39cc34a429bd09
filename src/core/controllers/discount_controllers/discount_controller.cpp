/*
 * Fills the product groups and the two code lists with copies of the lists in App, then turns
 * presses and keypad input into one shared selection record. The groups load first because that
 * load ends in a press on "All", which creates the record; the code presses that follow change it
 * in place. Percent and amount codes share pressCode(), while each kind keeps its own value text,
 * from which the record's value can be read again.
 */
#include "core/controllers/discount_controllers/discount_controller.h"

#include "core/app/app.h"
#include "core/extensions/amount_parsing.h"
#include "core/languages/language.h"

#include <algorithm>

namespace {

const QString kPercent = QStringLiteral("Percent");
const QString kAmount = QStringLiteral("Amount");

// Id 0 is how onProductGroupPressed() tells this entry from a real group, and sort order -1 puts
// it ahead of groups numbered from 0.
ProductGroupModel allGroupsEntry()
{
    ProductGroupModel all;
    all.id = 0;
    all.product_group_code = QStringLiteral("ALL");
    all.product_group_en = QStringLiteral("All");
    all.product_group_kh = QStringLiteral("ទាំងអស់");
    all.sort_order = -1;
    // Must start unselected: the press made at load flips it to true and selects the whole list
    // with it. Starting at true, that same press would clear the list.
    all.is_selected = false;
    return all;
}

// Copies of the percent codes, or of the others (amounts), in the reference order. A code that cannot
// be copied is left out.
std::vector<DiscountCodeModel> copiesOf(bool percent)
{
    std::vector<DiscountCodeModel> codes;
    for (const DiscountCodeModel &c : App::discountCodeList) {
        if ((c.discount_type == kPercent) != percent)
            continue;
        try {
            codes.push_back(DiscountCodeModel::fromJson(c.toJson()));
        } catch (const JsonError &) {
        }
    }
    return codes;
}

} // namespace

DiscountController::DiscountController() = default;

DiscountController::~DiscountController() = default;

void DiscountController::onInit()
{
    Controller::onInit();
}

double DiscountController::valueOf(const QString &text)
{
    return amount_parsing::parseDecimal(text).value_or(0.0);
}

DiscountCodeModel DiscountController::noDiscountEntry()
{
    DiscountCodeModel none;
    none.id = 0;
    // It can become a line's discount code on the bill: the text without the drawn word breaks.
    none.discount_code = translateAsData(QStringLiteral("no_discount"));
    none.discount_value = 0.0;
    none.discount_type = kPercent;
    none.sort_index = 0;
    none.is_selected = true;
    return none;
}

QCoro::Task<void> DiscountController::onInitState()
{
    // Each load reads only the lists in memory; they run one after the other.
    co_await _loadProductGroup();
    co_await _loadDiscountPercent();
    co_await _loadDiscountPredefinedAmount();
    isLoading = false;
}

QCoro::Task<void> DiscountController::_loadProductGroup()
{
    // One try spans the whole load, unlike copiesOf(), which skips a single bad code. The copies
    // are gathered in a local list, so a failure halfway also leaves totalProductGroup and the
    // current record alone.
    try {
        std::vector<ProductGroupModel> groups;
        groups.reserve(App::productGroupList.size() + 1);
        for (const ProductGroupModel &g : App::productGroupList)
            groups.push_back(ProductGroupModel::fromJson(g.toJson()));
        // Counted before "All" is added, since it is compared with the number of selected real
        // groups. With three groups it is 3, though the list holds four entries.
        totalProductGroup = int(groups.size());
        groups.push_back(allGroupsEntry());
        std::stable_sort(groups.begin(), groups.end(),
            [](const ProductGroupModel &a, const ProductGroupModel &b) { return a.sort_order < b.sort_order; });
        productGroups = std::move(groups);
        onProductGroupPressed(allGroupsEntry());
    } catch (const JsonError &) {
        // A group that cannot be copied leaves the list as it was.
    }
    productGroups.refresh();
    co_return;
}

QCoro::Task<void> DiscountController::_loadDiscountPercent()
{
    std::vector<DiscountCodeModel> codes = copiesOf(true);
    codes.push_back(noDiscountEntry());
    // A stable sort keeps codes with the same sort_index in their reference order.
    std::stable_sort(codes.begin(), codes.end(),
        [](const DiscountCodeModel &a, const DiscountCodeModel &b) { return a.sort_index < b.sort_index; });
    discountPercents = std::move(codes);
    onDiscountPercentItemPressed(noDiscountEntry());
    co_return;
}

QCoro::Task<void> DiscountController::_loadDiscountPredefinedAmount()
{
    std::vector<DiscountCodeModel> codes = copiesOf(false);
    codes.push_back(noDiscountEntry());
    std::stable_sort(codes.begin(), codes.end(),
        [](const DiscountCodeModel &a, const DiscountCodeModel &b) { return a.sort_index < b.sort_index; });
    discountAmounts = std::move(codes);
    onDiscountAmountItemPressed(noDiscountEntry());
    co_return;
}

// A real group is toggled by its id, and "All" then follows the result; pressing "All" flips it
// and gives its new state to the whole list. With groups 1, 2 and 3 all selected, pressing 2
// leaves "1,3": two of three, so "All" goes off and those ids are recorded. Pressing 2 again makes
// three, "All" comes back on and the ids are emptied, as isAllProductGroup then says it alone.
void DiscountController::onProductGroupPressed(const ProductGroupModel &group)
{
    auto record = std::make_shared<SaleDiscountSelectedModel>();
    record->discountCode = QString();
    record->discountType = isPercent() ? kPercent : kAmount;
    record->discountValue = 0;
    record->productGroupIds = QString();
    record->isAllProductGroup = true;

    std::vector<ProductGroupModel> &groups = productGroups.raw();
    const int pressedId = group.id.value_or(0);
    if (pressedId != 0) {
        for (ProductGroupModel &g : groups) {
            if (g.id.value_or(0) == pressedId)
                g.is_selected = !g.is_selected;
        }
        QStringList ids;
        for (const ProductGroupModel &g : groups) {
            if (g.id.value_or(0) >= 1 && g.is_selected)
                ids << QString::number(*g.id);
        }
        record->productGroupIds = ids.join(u',');
        const bool every = int(ids.size()) == totalProductGroup;
        for (ProductGroupModel &g : groups) {
            if (every)
                g.is_selected = true;
            else if (g.id.value_or(0) == 0)
                g.is_selected = false;
        }
        record->isAllProductGroup = every;
    } else {
        // Stays true if the list has no "All" entry, as after a first load that failed; the record
        // then covers all groups.
        bool state = true;
        for (ProductGroupModel &g : groups) {
            if (g.id.value_or(0) == 0) {
                g.is_selected = !g.is_selected;
                state = g.is_selected;
            }
        }
        for (ProductGroupModel &g : groups)
            g.is_selected = state;
        record->isAllProductGroup = state;
    }
    if (record->isAllProductGroup)
        record->productGroupIds = QString();
    // The new record starts at 0, so the value already chosen or typed is read back from the text
    // of the active type.
    record->discountValue = valueOf(isPercent() ? percentValue() : amountValue());
    discountSelected = record;
    productGroups.refresh();
}

void DiscountController::pressCode(Observable<std::vector<DiscountCodeModel>> &list, const DiscountCodeModel &code,
    Observable<QString> &valueText, bool keepsCode)
{
    // Remains "0.0" when no entry has the pressed id, because the loop below then selects nothing.
    valueText = QStringLiteral("0.0");
    SaleDiscountSelectedModel *record = discountSelected().get();
    for (DiscountCodeModel &entry : list.raw()) {
        // Matching by id lets a caller pass a separate copy, as the loaders do with
        // noDiscountEntry().
        entry.is_selected = entry.id == code.id;
        if (!entry.is_selected)
            continue;
        const double value = entry.discount_value.value_or(0.0);
        // There is no record until a group press has made one; the selection and the value text
        // are still updated without it.
        if (record) {
            record->discountValue = value;
            record->discountCode = keepsCode ? entry.discount_code.value_or(QString()) : QString();
        }
        valueText = amount_parsing::decimalText(value);
    }
    list.refresh();
    discountSelected.refresh();
}

void DiscountController::onDiscountPercentItemPressed(const DiscountCodeModel &code)
{
    pressCode(discountPercents, code, percentValue, true);
}

void DiscountController::onDiscountAmountItemPressed(const DiscountCodeModel &code)
{
    // An amount carries no code.
    pressCode(discountAmounts, code, amountValue, false);
}

// Any type other than "Percent" counts as an amount. Both value texts are kept, so with percent
// "10" and amount "2.5" a switch to amount records 2.5 and a switch back records 10 again.
void DiscountController::onDiscountTypePressed(const QString &type)
{
    isPercent = type == kPercent;
    if (SaleDiscountSelectedModel *record = discountSelected().get()) {
        record->discountType = isPercent() ? kPercent : kAmount;
        record->discountValue = valueOf(isPercent() ? percentValue() : amountValue());
    }
    discountSelected.refresh();
}

void DiscountController::onAmountValueChanged(const QString &key)
{
    // The first key replaces the text shown. This has to come before the dot check: over "0.0", a
    // first "." would otherwise be ignored as a second dot.
    if (isFirstAmountInput) {
        amountValue = QString();
        isFirstAmountInput = false;
    }
    SaleDiscountSelectedModel *record = discountSelected().get();
    const QString dot = QStringLiteral(".");
    if (key == dot && amountValue().contains(dot))
        return;
    // A leading dot gets a zero in front, so the keys ".", "5" give "0." and then "0.5".
    if (key == dot && amountValue().isEmpty()) {
        amountValue = QStringLiteral("0.");
        if (record)
            record->discountValue = 0;
        discountSelected.refresh();
        return;
    }
    amountValue = amountValue() + key;
    if (record)
        record->discountValue = valueOf(amountValue());
    discountSelected.refresh();
}

// Drops the whole amount, not just its last digit, and moves the selection back to the "no
// discount" entry, whose id is 0.
void DiscountController::onAmountValueClear()
{
    for (DiscountCodeModel &entry : discountAmounts.raw())
        entry.is_selected = entry.id == 0;
    amountValue = QStringLiteral("0.0");
    // Without this the next key would be appended to the reset text: "5" would give "0.05" instead
    // of "5".
    isFirstAmountInput = true;
    if (SaleDiscountSelectedModel *record = discountSelected().get())
        record->discountValue = 0;
    discountSelected.refresh();
    discountAmounts.refresh();
}
