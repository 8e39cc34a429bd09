/*
 * Reads and writes a product with its portions, modifiers and printers, and derives display labels
 * and tax rates from the stored fields. Data comes in through fromJson(), which keeps missing
 * values absent, and goes out through toJson() under the same keys. The labels and productTax()
 * are computed from the current fields on each call and store nothing. The price typed for an open
 * product has no key, so it does not survive a write and a read.
 */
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
    // Held as text at this point; the rates become numbers only when productTax() parses it.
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
    // The three lists are optional as a whole, so code that walks them must first check that they
    // are there: an absent list is not the same as an empty one.
    m.product_portions = json::optList<ProductPortionModel>(j, "product_portions");
    m.product_modifiers = json::optList<ProductModifierModel>(j, "product_modifiers");
    m.product_printers = json::optList<ProductPrinterModel>(j, "product_printers");
    return m;
}

Json ProductModel::toJson() const
{
    Json j;
    json::put(j, "id", json::write(id));
    json::put(j, "product_code", json::write(product_code));
    json::put(j, "product_name_en", json::write(product_name_en));
    json::put(j, "product_name_kh", json::write(product_name_kh));
    json::put(j, "product_category_id", json::write(product_category_id));
    json::put(j, "product_group_id", json::write(product_group_id));
    json::put(j, "product_category_en", json::write(product_category_en));
    json::put(j, "product_category_kh", json::write(product_category_kh));
    // Written as the held text, not as a nested record, so toJson() does not have to parse the
    // rates.
    json::put(j, "product_tax_value", json::write(product_tax_value));
    json::put(j, "kitchen_group_sort_order", json::write(kitchen_group_sort_order));
    json::put(j, "kitchen_group_name", json::write(kitchen_group_name));
    json::put(j, "keyword", json::write(keyword));
    json::put(j, "photo", json::write(photo));
    json::put(j, "note", json::write(note));
    json::put(j, "is_allow_discount", json::write(is_allow_discount));
    json::put(j, "is_allow_free", json::write(is_allow_free));
    json::put(j, "is_allow_change_price", json::write(is_allow_change_price));
    json::put(j, "is_open_product", json::write(is_open_product));
    json::put(j, "is_inventory_product", json::write(is_inventory_product));
    json::put(j, "allow_append_quantity", json::write(allow_append_quantity));
    json::put(j, "revenue_group_name", json::write(revenue_group_name));
    json::put(j, "block_to_business_branch_ids", json::write(block_to_business_branch_ids));
    json::put(j, "product_portions", json::writeList(product_portions));
    json::put(j, "product_modifiers", json::writeList(product_modifiers));
    json::put(j, "product_printers", json::writeList(product_printers));
    return j;
}

namespace {
// Joins code and name for both label methods. Code "A1" with name "Tea" gives "A1 - Tea", with an
// empty name "A1 - ", and with no name "A1"; without a code the result is "Tea", or an empty
// string when the name is absent too.
QString withCode(const std::optional<QString> &code, const std::optional<QString> &name)
{
    // An empty code counts as no code; otherwise the label would begin with a bare " - ".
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

// There is no fallback to product_name_en: with product_name_kh absent the label is the code
// alone, or empty without a code.
QString ProductModel::productNameKh() const
{
    return withCode(product_code, product_name_kh);
}

// Parses the text anew on each call, so a caller that needs several rates does better to keep the
// returned record.
ProductTaxModel ProductModel::productTax() const
{
    // A default record has all three rates at -1, the same result as a JSON object that names none
    // of them.
    if (!product_tax_value)
        return ProductTaxModel {};
    // Only an absent text takes the branch above; a text that is present but empty goes to the
    // parser. An object with just "tax_1_rate": 10 gives 10, -1 and -1.
    return ProductTaxModel::fromJson(json::parse(*product_tax_value));
}
