/*
 * Reads menus, product placements, products and their parts from JSON text straight into the model
 * structs, with simdjson's on-demand walk and no Json tree in between. A reply or a single text is
 * padded first, then one Reader is passed by reference through the nested functions: menu calls
 * productMenu, that calls sharedProduct, and product calls portion, modifier and printer. The
 * Reader carries the string pool and the products already read, so repeats are shared across the
 * whole reply. It points into the padded text, which must outlive it.
 */
#include "core/models/product_models/product_fast_reader.h"

#include "core/models/json_fast.h"
#include "core/models/product_models/product_modifier_model.h"
#include "core/models/product_models/product_portion_model.h"
#include "core/models/product_models/product_printer_model.h"

namespace product_reader {

using namespace json::fast;

namespace {

// One walk over a reply: the scratch text for escaped keys, the pool of texts already read, and the
// products already read.
struct Reader
{
    // The end is taken from capacity, not size, so that the padding behind the text counts as
    // readable room. The array must not be reallocated or destroyed while this Reader lives, since
    // room and the keys of products point into it.
    explicit Reader(const QByteArray &paddedText)
        : room(paddedText.constData() + paddedText.capacity())
    {
    }

    // One buffer serves all nesting levels, so a key has to be looked up before its value is read:
    // a nested object's keys may overwrite it. The switches below keep to that order.
    std::string scratch;
    StringPool pool;
    // A product placed on several menus comes whole with each placement, in the same text: it is read once,
    // and its placements share that record.
    std::unordered_map<std::string_view, SharedRecord<ProductModel>> products;
    // A simdjson parser serves one on-demand document at a time, and the outer document is still
    // being walked when a product is parsed, so products need a parser of their own. One is enough
    // because a product holds no further shared product.
    simdjson::ondemand::parser productParser;
    const char *room; // the end of the padded text, for parsing a part of it on its own

    std::optional<QString> text(Value v, const char *key) { return pool.optString(v, key); }
};

// Walks the object once and fills the members in whatever order the keys come. A key the text
// lacks leaves its member as construction set it, and a repeated key overwrites the earlier value.
// The other object readers below work the same way.
ProductPortionModel portion(Reader &r, Value v)
{
    // The case labels are positions in this list: "cost" is fifth, so it is case 4. Inserting or
    // moving a key shifts the labels after it; append new keys at the end. The table is static, so
    // it is built once, not per object.
    static const KeyTable keys { "id", "portion_name", "multiplier", "unit_id", "cost", "prices" };
    ProductPortionModel m;
    for (auto item : object(v, "ProductPortionModel")) {
        Field f = field(item);
        Value x = f.value();
        switch (keys.find(key(f, r.scratch))) {
        case 0:
            m.id = optInt(x, "id");
            break;
        case 1:
            m.portion_name = r.text(x, "portion_name");
            break;
        case 2:
            m.multiplier = optDouble(x, "multiplier");
            break;
        case 3:
            m.unit_id = optInt(x, "unit_id");
            break;
        case 4:
            m.cost = optDouble(x, "cost");
            break;
        case 5:
            m.prices = r.text(x, "prices");
            break;
        default:
            // An unknown key changes nothing in the model, so a reply may carry more keys than the
            // table lists.
            skip(x);
            break;
        }
    }
    return m;
}

// Reads a modifier and, through children, the whole tree below it.
ProductModifierModel modifier(Reader &r, Value v)
{
    static const KeyTable keys { "id", "parent_id", "modifier_id", "modifier_name", "is_multiple_select", "is_required",
        "is_section", "sort_order", "section_name", "price", "children" };
    ProductModifierModel m;
    m.children.reset(); // absent unless the reply has the key
    for (auto item : object(v, "ProductModifierModel")) {
        Field f = field(item);
        Value x = f.value();
        switch (keys.find(key(f, r.scratch))) {
        case 0:
            m.id = r.text(x, "id");
            break;
        case 1:
            m.parent_id = r.text(x, "parent_id");
            break;
        case 2:
            m.modifier_id = r.text(x, "modifier_id");
            break;
        case 3:
            m.modifier_name = r.text(x, "modifier_name");
            break;
        case 4:
            m.is_multiple_select = optBool(x, "is_multiple_select");
            break;
        case 5:
            m.is_required = optBool(x, "is_required");
            break;
        case 6:
            m.is_section = optBool(x, "is_section");
            break;
        case 7:
            m.sort_order = optInt(x, "sort_order");
            break;
        case 8:
            m.section_name = r.text(x, "section_name");
            break;
        case 9:
            m.price = optDouble(x, "price");
            break;
        case 10:
            // Recurses once per nesting level with the same Reader, so texts repeated anywhere in
            // the tree come from one pool.
            m.children = optList<ProductModifierModel>(x, "children", [&](Value c) { return modifier(r, c); });
            break;
        default:
            skip(x);
            break;
        }
    }
    return m;
}

// Product_id and port are read as integers, while the name and address go through the text pool.
ProductPrinterModel printer(Reader &r, Value v)
{
    static const KeyTable keys { "product_id", "port", "printer_name", "ip_address", "group_item_type_id" };
    ProductPrinterModel m;
    for (auto item : object(v, "ProductPrinterModel")) {
        Field f = field(item);
        Value x = f.value();
        switch (keys.find(key(f, r.scratch))) {
        case 0:
            m.product_id = optInt(x, "product_id");
            break;
        case 1:
            m.port = optInt(x, "port");
            break;
        case 2:
            m.printer_name = r.text(x, "printer_name");
            break;
        case 3:
            m.ip_address = r.text(x, "ip_address");
            break;
        case 4:
            m.group_item_type_id = optInt(x, "group_item_type_id");
            break;
        default:
            skip(x);
            break;
        }
    }
    return m;
}

ProductModel product(Reader &r, Value v)
{
    // Twenty-five keys, positions 0 to 24. The three nested lists come last, at 22 to 24, and each
    // hands its elements to the matching reader above.
    static const KeyTable keys { "id", "product_code", "product_name_en", "product_name_kh", "product_category_id",
        "product_group_id", "product_category_en", "product_category_kh", "product_tax_value",
        "kitchen_group_sort_order", "kitchen_group_name", "keyword", "photo", "note", "is_allow_discount",
        "is_allow_free", "is_allow_change_price", "is_open_product", "is_inventory_product", "allow_append_quantity",
        "revenue_group_name", "block_to_business_branch_ids", "product_portions", "product_modifiers",
        "product_printers" };
    ProductModel m;
    for (auto item : object(v, "ProductModel")) {
        Field f = field(item);
        Value x = f.value();
        switch (keys.find(key(f, r.scratch))) {
        case 0:
            m.id = optInt(x, "id");
            break;
        case 1:
            m.product_code = r.text(x, "product_code");
            break;
        case 2:
            m.product_name_en = r.text(x, "product_name_en");
            break;
        case 3:
            m.product_name_kh = r.text(x, "product_name_kh");
            break;
        case 4:
            m.product_category_id = optInt(x, "product_category_id");
            break;
        case 5:
            m.product_group_id = optInt(x, "product_group_id");
            break;
        case 6:
            m.product_category_en = r.text(x, "product_category_en");
            break;
        case 7:
            m.product_category_kh = r.text(x, "product_category_kh");
            break;
        case 8:
            m.product_tax_value = r.text(x, "product_tax_value");
            break;
        case 9:
            m.kitchen_group_sort_order = optInt(x, "kitchen_group_sort_order");
            break;
        case 10:
            m.kitchen_group_name = r.text(x, "kitchen_group_name");
            break;
        case 11:
            m.keyword = r.text(x, "keyword");
            break;
        case 12:
            m.photo = r.text(x, "photo");
            break;
        case 13:
            m.note = r.text(x, "note");
            break;
        case 14:
            m.is_allow_discount = optBool(x, "is_allow_discount");
            break;
        case 15:
            m.is_allow_free = optBool(x, "is_allow_free");
            break;
        case 16:
            m.is_allow_change_price = optBool(x, "is_allow_change_price");
            break;
        case 17:
            m.is_open_product = optBool(x, "is_open_product");
            break;
        case 18:
            m.is_inventory_product = optBool(x, "is_inventory_product");
            break;
        case 19:
            m.allow_append_quantity = optBool(x, "allow_append_quantity");
            break;
        case 20:
            m.revenue_group_name = r.text(x, "revenue_group_name");
            break;
        case 21:
            m.block_to_business_branch_ids = r.text(x, "block_to_business_branch_ids");
            break;
        case 22:
            m.product_portions
                = optList<ProductPortionModel>(x, "product_portions", [&](Value c) { return portion(r, c); });
            break;
        case 23:
            m.product_modifiers
                = optList<ProductModifierModel>(x, "product_modifiers", [&](Value c) { return modifier(r, c); });
            break;
        case 24:
            m.product_printers
                = optList<ProductPrinterModel>(x, "product_printers", [&](Value c) { return printer(r, c); });
            break;
        default:
            skip(x);
            break;
        }
    }
    return m;
}

// Returns the record for a product, parsing it only when its exact text hasn't been met in this
// reply. The raw JSON text is the lookup key, so two copies that differ in a single space count as
// two products and get a record each.
SharedRecord<ProductModel> sharedProduct(Reader &r, Value v)
{
    // Null has to be tested before the value is taken as an object; a placement with a null
    // product gets an empty record.
    if (isNull(v))
        return {};
    Object o = object(v, "ProductModel");
    std::string_view raw;
    // Taking the raw text moves the outer walk past the whole product, so its fields can't be read
    // from this object afterwards. That is why a new product is parsed again below from the raw
    // text.
    check(o.raw_json().get(raw), "ProductModel");
    if (const auto known = r.products.find(raw); known != r.products.end())
        return known->second;
    simdjson::ondemand::document doc;
    // Parses the product in place, without copying it. The third argument is the number of bytes
    // from the product's start to the end of the buffer, since simdjson may read past the end of
    // the text it is given. With a buffer of 10000 bytes and a product of 400 at offset 1000, it
    // is 9000, so 8600 bytes follow the product.
    check(r.productParser.iterate(simdjson::padded_string_view(raw.data(), raw.size(), size_t(r.room - raw.data())))
              .get(doc),
        "ProductModel");
    Value root;
    check(doc.get_value().get(root), "ProductModel");
    // The product is read completely before this function returns, because the document is local
    // and the next new product reuses the parser.
    SharedRecord<ProductModel> read(product(r, root));
    // Stored only after a complete read, so a later placement never finds a half-filled record.
    // The map key is a view into the padded text, not a copy.
    r.products.emplace(raw, read);
    return read;
}

// Reads one placement of a product on a menu. The sort_order is required here, whereas in menu it
// is optional.
ProductMenuModel productMenu(Reader &r, Value v)
{
    static const KeyTable keys { "menu_id", "sort_order", "product" };
    ProductMenuModel m;
    bool hasSortOrder = false;
    for (auto item : object(v, "ProductMenuModel")) {
        Field f = field(item);
        Value x = f.value();
        switch (keys.find(key(f, r.scratch))) {
        case 0:
            m.menu_id = optInt(x, "menu_id");
            break;
        case 1:
            m.sort_order = reqInt(x, "sort_order");
            hasSortOrder = true;
            break;
        case 2:
            m.product = sharedProduct(r, x);
            break;
        default:
            skip(x);
            break;
        }
    }
    // Checked after the walk because keys may come in any order; only then is it known that
    // sort_order didn't appear.
    if (!hasSortOrder)
        missing("sort_order");
    return m;
}

// Reads a menu node with its placements. Menus refer to each other by parent_id and root_menu_id,
// so there is no recursion here as there is for modifiers.
MenuModel menu(Reader &r, Value v)
{
    static const KeyTable keys { "id", "parent_id", "menu_name_en", "menu_name_kh", "text_color", "background_color",
        "menu_path", "photo", "root_menu_id", "is_shortcut_menu", "product_menus", "sort_order", "price_rule_id" };
    MenuModel m;
    m.sort_order.reset(); // absent unless the reply has the key
    for (auto item : object(v, "MenuModel")) {
        Field f = field(item);
        Value x = f.value();
        switch (keys.find(key(f, r.scratch))) {
        case 0:
            m.id = optInt(x, "id");
            break;
        case 1:
            m.parent_id = optInt(x, "parent_id");
            break;
        case 2:
            m.menu_name_en = r.text(x, "menu_name_en");
            break;
        case 3:
            m.menu_name_kh = r.text(x, "menu_name_kh");
            break;
        case 4:
            m.text_color = r.text(x, "text_color");
            break;
        case 5:
            m.background_color = r.text(x, "background_color");
            break;
        case 6:
            m.menu_path = r.text(x, "menu_path");
            break;
        case 7:
            m.photo = r.text(x, "photo");
            break;
        case 8:
            m.root_menu_id = optInt(x, "root_menu_id");
            break;
        case 9:
            m.is_shortcut_menu = optBool(x, "is_shortcut_menu");
            break;
        case 10:
            // Each placement gets the same Reader, which lets a product placed on two different
            // menus be parsed once.
            m.product_menus = optList<ProductMenuModel>(x, "product_menus", [&](Value c) { return productMenu(r, c); });
            break;
        case 11:
            m.sort_order = optInt(x, "sort_order");
            break;
        case 12:
            m.price_rule_id = optInt(x, "price_rule_id");
            break;
        default:
            skip(x);
            break;
        }
    }
    return m;
}

// Reads all records of a reply with one Reader, so the pool and the known products span the whole
// list. The function passed as read handles one record.
template <class T, class Read> std::vector<T> replyList(const QByteArray &body, const char *what, Read read)
{
    // Declared before the Reader so that it is destroyed after it; the Reader's views and end
    // pointer refer to this buffer.
    const QByteArray text = padded(body);
    Reader r(text);
    return odataRecords<T>(text, what, [&](Value v) { return read(r, v); });
}

// Reads a text that holds a single value, with padding and lifetimes as in replyList. Each call
// makes a new Reader, so nothing is shared between two calls.
template <class T, class Read> T one(const QByteArray &text, Read read)
{
    const QByteArray paddedText = padded(text);
    Reader r(paddedText);
    return document(paddedText, [&](Value v) { return read(r, v); });
}

} // namespace

std::vector<MenuModel> menusFromReply(const QByteArray &body)
{
    return replyList<MenuModel>(body, "Menu", menu);
}

// For placements listed without their menus; a product that several of them carry in the same text
// is still parsed once.
std::vector<ProductMenuModel> productMenusFromReply(const QByteArray &body)
{
    return replyList<ProductMenuModel>(body, "ProductMenu", productMenu);
}

// These specializations choose the object reader by the result type, so a caller names only the
// model it wants. Nested values take the same path as in a reply.
template <> MenuModel fromText<MenuModel>(const QByteArray &text)
{
    return one<MenuModel>(text, menu);
}
template <> ProductMenuModel fromText<ProductMenuModel>(const QByteArray &text)
{
    return one<ProductMenuModel>(text, productMenu);
}
// Uses product directly and not sharedProduct: the result is a plain model, and the null test that
// yields an empty record doesn't apply here.
template <> ProductModel fromText<ProductModel>(const QByteArray &text)
{
    return one<ProductModel>(text, product);
}
template <> ProductPortionModel fromText<ProductPortionModel>(const QByteArray &text)
{
    return one<ProductPortionModel>(text, portion);
}
template <> ProductModifierModel fromText<ProductModifierModel>(const QByteArray &text)
{
    return one<ProductModifierModel>(text, modifier);
}
template <> ProductPrinterModel fromText<ProductPrinterModel>(const QByteArray &text)
{
    return one<ProductPrinterModel>(text, printer);
}

} // namespace product_reader
