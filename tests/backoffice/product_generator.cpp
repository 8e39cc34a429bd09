// Scales the menu for load tests: generated products with realistic shapes, placed on the sub-menus.

#include "back_office.h"

namespace {

using Json = nlohmann::ordered_json;

// Builds one portion with two prices: the default one, and one for rule 2 at 80 percent of it
// (1.25 gives 1.0).
Json portion(int id, const char *name, double cost, double price, int unitId)
{
    Json prices = Json::array();
    prices.push_back({ { "price_rule_id", 1 }, { "is_default", true }, { "price", price } });
    prices.push_back({ { "price_rule_id", 2 }, { "is_default", false }, { "price", price * 0.8 } });
    Json p = Json::object();
    p["id"] = id;
    p["portion_name"] = name;
    p["multiplier"] = 1.0;
    p["unit_id"] = unitId;
    p["cost"] = cost;
    // The price list is stored as JSON text inside the field, not as a nested array, so a reader
    // has to parse it a second time.
    p["prices"] = prices.dump();
    return p;
}

// Builds one "Extras" group with two choices under it. The ids come from the product id padded to
// six digits: product 100000 gets group 9e100000-0000-4000-8000-000000000000, and its choices
// differ from that in the last block, which ends in 1 and 2. Two products thus never share a row
// id.
Json modifierGroup(int productId)
{
    const std::string groupId
        = QStringLiteral("9e%1-0000-4000-8000-000000000000").arg(productId, 6, 10, QLatin1Char('0')).toStdString();
    Json group = Json::object();
    group["id"] = groupId;
    group["parent_id"] = nullptr;
    group["modifier_id"] = "11111111-0000-4000-8000-000000000001";
    group["modifier_name"] = "Extras";
    group["is_multiple_select"] = true;
    group["is_required"] = false;
    group["is_section"] = true;
    group["sort_order"] = 1;
    group["section_name"] = "Extras";
    group["price"] = 0.0;
    Json children = Json::array();
    const char *names[] = { "Extra cheese", "Extra egg" };
    for (int i = 0; i < 2; ++i) {
        Json c = Json::object();
        c["id"] = QStringLiteral("9e%1-0000-4000-8000-%2")
                      .arg(productId, 6, 10, QLatin1Char('0'))
                      .arg(i + 1, 12, 10, QLatin1Char('0'))
                      .toStdString();
        // Each choice names the group as its parent and also sits in the group's children, so both
        // ways of walking the tree agree.
        c["parent_id"] = groupId;
        c["modifier_id"] = QStringLiteral("11111111-0000-4000-8000-00000000001%1").arg(i).toStdString();
        c["modifier_name"] = names[i];
        c["is_multiple_select"] = false;
        c["is_required"] = false;
        c["is_section"] = false;
        c["sort_order"] = i + 1;
        c["section_name"] = "Extras";
        c["price"] = 0.5 * (i + 1);
        c["children"] = Json::array();
        children.push_back(std::move(c));
    }
    group["children"] = std::move(children);
    return group;
}

} // namespace

// Adds n products and at least as many menu placements to the rows already held. Returns the count
// of all products then in the store, not just the new ones.
int BackOffice::generateProducts(int n, int placementCount)
{
    Json &products = m_store.rows(QStringLiteral("Product"));
    // Ids start at 100000 or one above the highest whole-number id held, whichever is greater, so
    // a second call goes on after the first.
    int nextId = 100000;
    for (const Json &p : products) {
        if (p.contains("id") && p["id"].is_number_integer())
            nextId = std::max(nextId, p["id"].get<int>() + 1);
    }
    std::vector<int> subMenus;
    for (const Json &m : m_store.collectionRows(QStringLiteral("Menu"))) {
        // Top menus have a null parent_id and are passed over; products go on the menus below
        // them.
        if (m.contains("parent_id") && !m["parent_id"].is_null() && m.contains("id"))
            subMenus.push_back(m["id"].get<int>());
    }
    // The placement loop takes a remainder by the size of this list, so it must hold at least one
    // menu.
    if (subMenus.empty())
        subMenus.push_back(1);

    Json &placements = m_store.rows(QStringLiteral("ProductMenu"));
    for (int i = 0; i < n; ++i) {
        const int id = nextId + i;
        Json p = Json::object();
        p["id"] = id;
        p["product_code"] = QStringLiteral("G%1").arg(id).toStdString();
        p["product_name_en"] = QStringLiteral("Generated Dish %1").arg(id).toStdString();
        p["product_name_kh"] = QStringLiteral("ម្ហូប %1").arg(id).toStdString();
        p["product_category_id"] = 1 + i % 4;
        p["product_group_id"] = 1;
        p["product_category_en"] = "Generated";
        p["product_category_kh"] = "បង្កើត";
        p["product_tax_value"] = nullptr;
        p["kitchen_group_sort_order"] = 1;
        p["kitchen_group_name"] = "Kitchen";
        p["keyword"] = QStringLiteral("generated dish %1").arg(id).toStdString();
        p["photo"] = nullptr;
        p["note"] = nullptr;
        p["is_allow_discount"] = true;
        p["is_allow_free"] = true;
        p["is_allow_change_price"] = false;
        p["is_open_product"] = false;
        p["is_inventory_product"] = false;
        p["allow_append_quantity"] = true;
        p["revenue_group_name"] = "Food";
        p["block_to_business_branch_ids"] = "";
        Json portions = Json::array();
        // Prices climb in steps of 0.25 from 1.00 to 10.75 and start again after 40 products.
        const double price = 1.0 + (i % 40) * 0.25;
        // Products 0, 3, 6 and so on get two portions, the rest one. Portion ids are the product
        // id times ten plus 1 or 2, so product 100000 has 1000001 and 1000002 and cannot run into
        // product 100001.
        if (i % 3 == 0) {
            portions.push_back(portion(id * 10 + 1, "Small", price * 0.3, price, 1));
            portions.push_back(portion(id * 10 + 2, "Large", price * 0.4, price + 1.0, 1));
        } else {
            portions.push_back(portion(id * 10 + 1, "Normal", price * 0.3, price, 1));
        }
        p["product_portions"] = std::move(portions);
        p["product_modifiers"] = i % 5 == 0 ? Json::array({ modifierGroup(id) }) : Json::array();
        Json printer = Json::object();
        printer["product_id"] = id;
        printer["port"] = 9101;
        printer["printer_name"] = "Kitchen Printer";
        printer["ip_address"] = "127.0.0.1";
        printer["group_item_type_id"] = 1;
        p["product_printers"] = Json::array({ printer });
        products.push_back(std::move(p));
    }
    // Product i's k-th placement goes on the k-th sub-menu after its own, so no menu holds it twice.
    const int total = std::max(placementCount, n);
    // The total is never below n, so each product is placed at least once; the test on n keeps the
    // division and remainder below from using zero.
    for (int p = 0; p < total && n > 0; ++p) {
        const int i = p % n;
        const int round = p / n;
        Json placement = Json::object();
        // With 3 products, 5 placements and 2 sub-menus, p = 0 puts product 0 on the first
        // sub-menu, and p = 3 gives i = 0 and round = 1, which puts it on the second.
        placement["menu_id"] = subMenus[size_t(i + round) % subMenus.size()];
        placement["sort_order"] = 1000 + p;
        placement["product_id"] = nextId + i;
        placements.push_back(std::move(placement));
    }
    return int(m_store.rows(QStringLiteral("Product")).size());
}
