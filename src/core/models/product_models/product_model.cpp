#include "core/models/product_models/product_model.h"

ProductModel ProductModel::fromJson(const Json &j)
{
    json::requireObject(j, "ProductModel");
    ProductModel m;
    m.id = json::optInt(j, "id");
    m.product_code = json::optString(j, "product_code");
    m.product_name_en = json::optString(j, "product_name_en");
    m.product_name_kh = json::optString(j, "product_name_kh");
    m.product_category_id = json::optInt(j, "product_category_id");
    m.product_group_id = json::optInt(j, "product_group_id");
    m.product_category_en = json::optString(j, "product_category_en");
    m.product_category_kh = json::optString(j, "product_category_kh");
    m.product_tax_value = json::optJsonText(j, "product_tax_value");
    m.kitchen_group_sort_order = json::optInt(j, "kitchen_group_sort_order");
    m.kitchen_group_name = json::optString(j, "kitchen_group_name");
    m.keyword = json::optString(j, "keyword");
    m.photo = json::optString(j, "photo");
    m.note = json::optString(j, "note");
    m.is_allow_discount = json::optBool(j, "is_allow_discount");
    m.is_allow_free = json::optBool(j, "is_allow_free");
    m.is_allow_change_price = json::optBool(j, "is_allow_change_price");
    m.is_open_product = json::optBool(j, "is_open_product");
    m.is_inventory_product = json::optBool(j, "is_inventory_product");
    m.allow_append_quantity = json::optBool(j, "allow_append_quantity");
    m.revenue_group_name = json::optString(j, "revenue_group_name");
    m.block_to_business_branch_ids = json::optString(j, "block_to_business_branch_ids");
    m.product_portions = json::optList<ProductPortionModel>(j, "product_portions");
    m.product_modifiers = json::optList<ProductModifierModel>(j, "product_modifiers");
    m.product_printers = json::optList<ProductPrinterModel>(j, "product_printers");
    return m;
}

Json ProductModel::toJson() const
{
    Json j;
    j["id"] = json::write(id);
    j["product_code"] = json::write(product_code);
    j["product_name_en"] = json::write(product_name_en);
    j["product_name_kh"] = json::write(product_name_kh);
    j["product_category_id"] = json::write(product_category_id);
    j["product_group_id"] = json::write(product_group_id);
    j["product_category_en"] = json::write(product_category_en);
    j["product_category_kh"] = json::write(product_category_kh);
    j["product_tax_value"] = json::write(product_tax_value);
    j["kitchen_group_sort_order"] = json::write(kitchen_group_sort_order);
    j["kitchen_group_name"] = json::write(kitchen_group_name);
    j["keyword"] = json::write(keyword);
    j["photo"] = json::write(photo);
    j["note"] = json::write(note);
    j["is_allow_discount"] = json::write(is_allow_discount);
    j["is_allow_free"] = json::write(is_allow_free);
    j["is_allow_change_price"] = json::write(is_allow_change_price);
    j["is_open_product"] = json::write(is_open_product);
    j["is_inventory_product"] = json::write(is_inventory_product);
    j["allow_append_quantity"] = json::write(allow_append_quantity);
    j["revenue_group_name"] = json::write(revenue_group_name);
    j["block_to_business_branch_ids"] = json::write(block_to_business_branch_ids);
    j["product_portions"] = json::writeList(product_portions);
    j["product_modifiers"] = json::writeList(product_modifiers);
    j["product_printers"] = json::writeList(product_printers);
    return j;
}

namespace {
QString withCode(const std::optional<QString> &code, const std::optional<QString> &name)
{
    if (!code || code->isEmpty())
        return name.value_or(QString());
    if (!name)
        return *code; // no name at all: the code alone
    return *code + QStringLiteral(" - ") + *name;
}
} // namespace

QString ProductModel::productNameEn() const
{
    return withCode(product_code, product_name_en);
}

QString ProductModel::productNameKh() const
{
    return withCode(product_code, product_name_kh);
}

ProductTaxModel ProductModel::productTax() const
{
    if (!product_tax_value)
        return ProductTaxModel {};
    return ProductTaxModel::fromJson(json::parse(*product_tax_value));
}
