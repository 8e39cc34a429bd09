/*
 * Converts a modifier node and the choices below it to and from JSON. Both directions recurse
 * through "children", so one call on a group handles its choices as well. The selection mark is
 * left out, so a tree that was written and read again has nothing selected.
 */
#include "core/models/product_models/product_modifier_model.h"

ProductModifierModel ProductModifierModel::fromJson(const Json &j)
{
    json::requireObject(j, "ProductModifierModel");
    ProductModifierModel m;
    m.id = json::optString(j, "id");
    m.parent_id = json::optString(j, "parent_id");
    m.modifier_id = json::optString(j, "modifier_id");
    m.modifier_name = json::optString(j, "modifier_name");
    m.is_multiple_select = json::optBool(j, "is_multiple_select");
    m.is_required = json::optBool(j, "is_required");
    m.is_section = json::optBool(j, "is_section");
    m.sort_order = json::optInt(j, "sort_order");
    m.section_name = json::optString(j, "section_name");
    m.price = json::optDouble(j, "price");
    // This assignment replaces the empty list the struct starts with, so after a read the list may
    // be absent and must be checked before use. The two levels are not enforced here: deeper
    // nesting is read too.
    m.children = json::optList<ProductModifierModel>(j, "children");
    return m;
}

Json ProductModifierModel::toJson() const
{
    Json j;
    json::put(j, "id", json::write(id));
    json::put(j, "parent_id", json::write(parent_id));
    json::put(j, "modifier_id", json::write(modifier_id));
    json::put(j, "modifier_name", json::write(modifier_name));
    json::put(j, "is_multiple_select", json::write(is_multiple_select));
    json::put(j, "is_required", json::write(is_required));
    json::put(j, "is_section", json::write(is_section));
    json::put(j, "sort_order", json::write(sort_order));
    json::put(j, "section_name", json::write(section_name));
    json::put(j, "price", json::write(price));
    json::put(j, "children", json::writeList(children));
    return j;
}
