/*
 * Cuts the bill's displayable lines into kitchen groups for the screen, and turns a selection or a
 * drag on those groups back into a change of the live sale. The grouped view and the reorder
 * filter with the same visibility test and sort stably with the same comparison, so a group and
 * item position from the screen finds the same line in the bill. A reorder builds a whole new bill
 * and hands it to the sale controller, then restores the selection by index.
 */
#include "core/controllers/sale_controllers/sale_order_item_controller.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/controllers/sale_controllers/sale_controller.h"

#include <algorithm>
#include <numeric>

namespace {

// A missing group or sort order counts as 0, so such lines sort together with those explicitly set
// to 0.
bool lineOrder(const SaleProductModel &a, const SaleProductModel &b)
{
    const int ga = a.kitchen_group_sort_order.value_or(0);
    const int gb = b.kitchen_group_sort_order.value_or(0);
    if (ga != gb)
        return ga < gb;
    return a.sort_order.value_or(0) < b.sort_order.value_or(0);
}

} // namespace

// The QPointer turns null once the sale controller is destroyed, so the methods that use it test
// it first.
SaleOrderItemController::SaleOrderItemController() : saleController(Registry::instance().find<SaleController>())
{
}

bool SaleOrderItemController::isVisibleLine(const SaleProductModel &line)
{
    const auto status = App::getSaleProductStatus(line.status_id.value_or(0));
    return status && status->allow_display_in_pos_order_list.value_or(false);
}

std::vector<std::vector<const SaleProductModel *>> SaleOrderItemController::getSaleProductHeaderGroup() const
{
    std::vector<std::vector<const SaleProductModel *>> groups;
    if (!saleController || !saleController->sale().sale_products)
        return groups;
    std::vector<const SaleProductModel *> shown;
    for (const SaleProductModel &line : *saleController->sale().sale_products) {
        if (isVisibleLine(line))
            shown.push_back(&line);
    }
    std::stable_sort(shown.begin(), shown.end(),
        [](const SaleProductModel *a, const SaleProductModel *b) { return lineOrder(*a, *b); });
    for (const SaleProductModel *line : shown) {
        // After the sort, equal group values are adjacent, so comparing with the last group is
        // enough: values 0, missing, 2 give two groups.
        if (groups.empty()
            || groups.back().front()->kitchen_group_sort_order.value_or(0)
                != line->kitchen_group_sort_order.value_or(0))
            groups.emplace_back();
        groups.back().push_back(line);
    }
    return groups;
}

void SaleOrderItemController::onSaleProductSelectChanged(const SaleProductModel *line)
{
    // The pointer is read only when it still names a line of the bill: a press on a list drawn from a copy replaced
    // since selects nothing.
    const std::optional<int> index = saleController ? saleController->indexOfLine(line) : std::nullopt;
    if (index)
        selectedSaleProduct = saleController->sale().get_sale_products()[*index];
    else
        selectedSaleProduct = std::optional<SaleProductModel> {};
    if (saleController)
        saleController->selectSaleProductAt(index);
}

void SaleOrderItemController::onItemReorder(int oldItemIndex, int oldListIndex, int newItemIndex, int newListIndex)
{
    if (oldListIndex != newListIndex || !saleController)
        return;
    const auto groups = getSaleProductHeaderGroup();
    if (oldListIndex < 0 || oldListIndex >= int(groups.size()))
        return;
    const int groupSize = int(groups[oldListIndex].size());
    if (oldItemIndex < 0 || oldItemIndex >= groupSize)
        return;
    // Past the group's last place, the insert below would land in the next group or beyond the end
    // of the list.
    newItemIndex = std::clamp(newItemIndex, 0, groupSize - 1);
    int offset = 0;
    for (int g = 0; g < oldListIndex; ++g)
        offset += int(groups[g].size());

    // A copy through the JSON form: the bill on screen shares no line with the reordered one.
    SaleModel copy = SaleController::copyOf(saleController->sale());
    const std::vector<SaleProductModel> lines = copy.get_sale_products();
    std::vector<int> shown;
    std::vector<int> hidden;
    // Both lists hold indexes into lines, which stays untouched while they are rearranged.
    for (int i = 0; i < int(lines.size()); ++i)
        (isVisibleLine(lines[i]) ? shown : hidden).push_back(i);
    std::stable_sort(shown.begin(), shown.end(), [&](int a, int b) { return lineOrder(lines[a], lines[b]); });
    // With groups of 2 and 3 lines, moving item 0 of the second group to 2 takes index 2 out and
    // puts it back at 4, the group's end.
    const int moved = shown[offset + oldItemIndex];
    shown.erase(shown.begin() + offset + oldItemIndex);
    shown.insert(shown.begin() + offset + newItemIndex, moved);

    std::vector<SaleProductModel> ordered;
    ordered.reserve(lines.size());
    for (int i = 0; i < int(shown.size()); ++i) {
        SaleProductModel line = SaleProductModel::fromJson(lines[shown[i]].toJson());
        // Numbering runs on across groups, which still sort by their group value first; hidden
        // lines keep their own number and go last.
        line.sort_order = i;
        ordered.push_back(std::move(line));
    }
    for (int i : hidden)
        ordered.push_back(SaleProductModel::fromJson(lines[i].toJson()));

    // The selection follows its line to the line's new place.
    std::vector<int> order = shown;
    order.insert(order.end(), hidden.begin(), hidden.end());
    const int selected = saleController->selectedSaleProductIndex();
    std::optional<int> selectedAfter;
    if (selected >= 0) {
        const auto at = std::find(order.begin(), order.end(), selected);
        if (at != order.end())
            selectedAfter = int(at - order.begin());
    }
    copy.sale_products = std::move(ordered);
    saleController->replaceSale(std::move(copy));
    if (selectedAfter)
        saleController->selectSaleProductAt(selectedAfter);
}

// Groups are rebuilt from the lines' kitchen group sort order, so dragging one has no effect on
// the bill.
void SaleOrderItemController::onListReorder(int oldListIndex, int newListIndex)
{
    Q_UNUSED(oldListIndex);
    Q_UNUSED(newListIndex);
}
