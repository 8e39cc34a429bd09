// What a new bill line takes from the bill: its ordering and its chosen modifiers.

#include "core/services/sale_service/sale_service.h"

#include "core/app/app.h"
#include "core/models/uuid.h"

#include <algorithm>

namespace {

// Returns pointers into items, which must outlive the result and not be resized meanwhile. A
// missing sort_order counts as 0 and ties keep their order: orders 2, none, 0 come out as none, 0,
// 2.
template <class T> std::vector<const T *> bySortOrder(const std::vector<T> &items)
{
    std::vector<const T *> out;
    out.reserve(items.size());
    for (const T &item : items)
        out.push_back(&item);
    std::stable_sort(out.begin(), out.end(),
        [](const T *a, const T *b) { return a->sort_order.value_or(0) < b->sort_order.value_or(0); });
    return out;
}

// "Size" + "Large" gives "size large"; the words the back office puts into headings are dropped.
QString modifierName(const ProductModifierModel &group, const ProductModifierModel &option)
{
    const QString section = group.section_name.value_or(QString());
    const QString prefix = section == QStringLiteral("Option") ? QString() : section + u' ';
    // Lowered before the removal below, which matches lower-case words only.
    QString name = (prefix + option.modifier_name.value_or(QString())).toLower();
    // "modifier group" goes before its two parts, so the space inside it is removed too.
    for (const char *word : { "modifier group", "modifier", "group", "selection", "section name" })
        name.remove(QLatin1String(word));
    return name;
}

} // namespace

// A new line joins the order of the first line whose status still allows quantity to be appended.
// With no such line, or an empty bill, it starts a new order with the empty id.
SaleOrderModel SaleService::getSaleOrder(const std::vector<SaleProductModel> &lines)
{
    for (const SaleProductModel &l : lines) {
        const auto status = App::getSaleProductStatus(l.status_id.value_or(0));
        if (status && status->allow_append_quantity == true)
            return l.sale_order.value_or(SaleOrderModel {});
    }
    SaleOrderModel order;
    order.id = uuid::kEmpty;
    order.created_by = App::orderTakerName();
    order.created_date = clock_source::now();
    return order;
}

std::vector<SaleProductModifierModel> SaleService::getSaleProductModifiers(
    const std::vector<ProductModifierModel> &modifierGroups)
{
    // A lasting empty list lets options bind by reference in both cases, so the children are not
    // copied and the sorted pointers stay valid through the loop.
    static const std::vector<ProductModifierModel> none;
    std::vector<SaleProductModifierModel> out;
    // Groups are sorted first, then the options within each, so the flat result keeps group order:
    // selected options of group 1 precede those of group 2 whatever their own sort_order.
    for (const ProductModifierModel *group : bySortOrder(modifierGroups)) {
        const std::vector<ProductModifierModel> &options = group->children ? *group->children : none;
        for (const ProductModifierModel *option : bySortOrder(options)) {
            if (!option->is_selected)
                continue;
            SaleProductModifierModel m;
            m.id = uuid::kEmpty;
            m.is_deleted = false;
            m.status = true;
            m.created_date = clock_source::now();
            m.product_modifier_id = option->id;
            m.modifier_id = option->modifier_id;
            m.price = option->price.value_or(0.0);
            m.reqular_price = 0;
            m.modifier_name = modifierName(*group, *option);
            out.push_back(std::move(m));
        }
    }
    return out;
}
