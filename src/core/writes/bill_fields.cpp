/*
 * Decides field by field whether two copies of a bill, or of one of its lines, agree, and copies a
 * changed field from one to the other. Each table row joins a name and a By mark to a comparison
 * and, for Edit rows, a copy function. Callers walk the rows through header() and lines(), or ask
 * sameAll about one By group at once. In bill_post_changes.cpp the comparisons run over the held,
 * posted and earlier or typed copies first, and take runs only when no conflict was found. The
 * tables are constant, so nothing is remembered between calls.
 */
#include "core/writes/bill_fields.h"

#include "core/models/uuid.h"
#include "core/writes/post_match.h"

#include <algorithm>
#include <vector>

namespace bill_fields {

namespace {

using post_match::sameAmount;
using post_match::sameId;
using post_match::sameMoment;
using post_match::sameText;

// Stands in for a line's missing discount type, so a line without a type and one that says Percent
// compare alike.
const QString kPercent = QStringLiteral("Percent");

// Reads a missing text as an empty one, so the comparisons built on it see no difference between
// the two.
QString textOf(const std::optional<QString> &value)
{
    return value.value_or(QString());
}

bool isNone(const std::optional<QString> &id)
{
    return uuid::isEmpty(textOf(id));
}

// No customer (or coupon) is the all-zero id as much as none at all.
bool sameReference(const std::optional<QString> &a, const std::optional<QString> &b)
{
    // Two missing references agree, and one missing against one present differ; the ids themselves
    // are compared only when both are present.
    const bool none = isNone(b);
    return isNone(a) == none && (none || sameId(a, b));
}

// Both name it and differ: a field only one copy carries (an older station's line) tells nothing.
bool differWhereBothSay(const std::optional<QString> &a, const std::optional<QString> &b)
{
    return !isNone(a) && !isNone(b) && !sameId(a, b);
}

// The live modifiers of a line, each one matched by its modifier and price. A read that did not expand the
// modifiers (a list of bills) has none to compare.
bool sameModifiers(const SaleProductModel &held, const SaleProductModel &posted)
{
    // Answering true here means "no difference seen", so callers skip the field. A list that is
    // present but empty is still compared: against one live modifier it differs. The check must
    // also come first, as the lambda below dereferences both lists.
    if (!held.sale_product_modifiers || !posted.sale_product_modifiers)
        return true;
    const auto live = [](const SaleProductModel &line) {
        std::vector<SaleProductModifierModel> out;
        for (const SaleProductModifierModel &m : *line.sale_product_modifiers) {
            // A modifier with no deleted flag counts as live, since an empty optional is not equal
            // to true.
            if (m.is_deleted != true)
                out.push_back(m);
        }
        return out;
    };
    const std::vector<SaleProductModifierModel> heldModifiers = live(held);
    const std::vector<SaleProductModifierModel> postedModifiers = live(posted);
    // With equal counts it is enough to find a partner for each posted modifier: as no held one is
    // used twice, none can be left over.
    if (heldModifiers.size() != postedModifiers.size())
        return false;
    // Marks the held modifiers already paired, so a repeated modifier needs as many partners. With
    // A and B held and A, A posted, the first A takes index 0; the second finds it taken and B
    // different, so the lists differ. Without the marks both would match index 0 and the lists
    // would pass as alike.
    std::vector<bool> taken(heldModifiers.size(), false);
    for (const SaleProductModifierModel &p : postedModifiers) {
        bool found = false;
        for (std::size_t i = 0; i < heldModifiers.size() && !found; ++i) {
            const SaleProductModifierModel &h = heldModifiers[i];
            if (!taken[i] && sameId(h.product_modifier_id, p.product_modifier_id)
                && sameId(h.modifier_id, p.modifier_id) && sameAmount(h.price, p.price)) {
                taken[i] = true;
                found = true;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

using L = SaleProductModel;
using H = SaleModel;

// An Edit row must have a take function: carryTypedSince calls it without checking for null.
// Creation and Press rows pass nullptr because that function skips them. The lambdas capture
// nothing, as the rows hold plain function pointers. Names are read as Latin-1 when a conflict is
// reported, and some, such as "note", also appear in the header table, so the name alone does not
// tell a line's field from the bill's.
const Line kLines[] = {
    // What this station gave the line as it made it: an id of its own and its station only where both copies carry
    // them, as an older station's lines have neither.
    { "made as", By::Creation, [](const L &a, const L &b) { return !differWhereBothSay(a.generateId, b.generateId); },
        nullptr },
    { "station", By::Creation, [](const L &a, const L &b) { return !differWhereBothSay(a.station_id, b.station_id); },
        nullptr },
    { "product", By::Creation, [](const L &a, const L &b) { return a.product_id == b.product_id; }, nullptr },
    { "made at", By::Creation, [](const L &a, const L &b) { return sameMoment(a.created_date, b.created_date); },
        nullptr },
    { "made by", By::Creation, [](const L &a, const L &b) { return textOf(a.created_by) == textOf(b.created_by); },
        nullptr },

    { "void", By::Edit,
        [](const L &a, const L &b) { return a.is_deleted.value_or(false) == b.is_deleted.value_or(false); },
        [](L &to, const L &from) {
            // Only the flag is compared, but who, when, why and the status travel with it, so the
            // line does not end up voided with the details of its earlier state.
            to.is_deleted = from.is_deleted;
            to.deleted_by = from.deleted_by;
            to.deleted_date = from.deleted_date;
            to.deleted_note = from.deleted_note;
            to.status_id = from.status_id;
            to.status_name = from.status_name;
            // The void's kitchen ticket goes with it.
            to.sale_product_print_queues = from.sale_product_print_queues;
        },
        true },
    { "quantity", By::Edit, [](const L &a, const L &b) { return sameAmount(a.quantity, b.quantity); },
        [](L &to, const L &from) { to.quantity = from.quantity; } },
    { "price", By::Edit, [](const L &a, const L &b) { return sameAmount(a.price, b.price); },
        [](L &to, const L &from) { to.price = from.price; } },
    // A portion brings its own price, cost and unit.
    { "portion", By::Edit, [](const L &a, const L &b) { return a.portion_id == b.portion_id; },
        [](L &to, const L &from) {
            // Only portion_id is compared; the rest follows it. Price also has a row of its own,
            // but both rows copy from the same line, so the order they are applied in does not
            // change the result.
            to.portion_id = from.portion_id;
            to.portion_name = from.portion_name;
            to.cost = from.cost;
            to.unit = from.unit;
            to.multiplier = from.multiplier;
            to.reqular_price = from.reqular_price;
            to.price = from.price;
        } },
    { "note", By::Edit, [](const L &a, const L &b) { return sameText(a.note, b.note); },
        [](L &to, const L &from) { to.note = from.note; } },
    { "seat", By::Edit, [](const L &a, const L &b) { return sameText(a.seat_number, b.seat_number); },
        [](L &to, const L &from) { to.seat_number = from.seat_number; } },
    { "free", By::Edit, [](const L &a, const L &b) { return a.is_free.value_or(false) == b.is_free.value_or(false); },
        [](L &to, const L &from) { to.is_free = from.is_free; } },
    { "discount", By::Edit,
        [](const L &a, const L &b) {
            // The type counts as well as the amount: 10 as Percent and 10 of another type differ.
            // The code and note are not compared, so a change to them alone is not seen as a
            // change of this field.
            return a.sale_product_discount_type.value_or(kPercent) == b.sale_product_discount_type.value_or(kPercent)
                && sameAmount(a.sale_product_discount_value, b.sale_product_discount_value);
        },
        [](L &to, const L &from) {
            to.sale_product_discount_type = from.sale_product_discount_type;
            to.sale_product_discount_value = from.sale_product_discount_value;
            to.discount_code = from.discount_code;
            to.discount_note = from.discount_note;
        } },
    { "park", By::Edit,
        [](const L &a, const L &b) {
            return a.is_park.value_or(false) == b.is_park.value_or(false)
                && sameMoment(a.park_expired_date, b.park_expired_date) && sameText(a.park_note, b.park_note);
        },
        [](L &to, const L &from) {
            to.is_park = from.is_park;
            to.park_expired_date = from.park_expired_date;
            to.park_note = from.park_note;
            // Carried with the park but not compared: a difference in this id alone does not count
            // as a change.
            to.park_sale_product_id = from.park_sale_product_id;
        } },
    { "modifiers", By::Edit, sameModifiers,
        [](L &to, const L &from) {
            // Replaces the whole list rather than merging it, deleted modifiers included, and
            // brings the matching name text along.
            to.sale_product_modifiers = from.sale_product_modifiers;
            to.sale_product_modifier_name = from.sale_product_modifier_name;
        } },
};

// Edit and Press rows are both read when a post is checked against the server's bill, but only
// Edit rows are carried onto it. Marking a row with the wrong By therefore changes what identifies
// a bill or what a cashier's copy may overwrite.
const Header kHeader[] = {
    // The check-in date is not among them: a check-out on any station may correct it.
    { "station", By::Creation, [](const H &a, const H &b) { return sameId(a.station_id, b.station_id); }, nullptr },
    { "made by", By::Creation, [](const H &a, const H &b) { return textOf(a.created_by) == textOf(b.created_by); },
        nullptr },
    { "made at", By::Creation, [](const H &a, const H &b) { return sameMoment(a.created_date, b.created_date); },
        nullptr },
    { "checked in by", By::Creation,
        [](const H &a, const H &b) { return textOf(a.check_in_by) == textOf(b.check_in_by); }, nullptr },

    { "table", By::Edit, [](const H &a, const H &b) { return a.table_id == b.table_id; },
        [](H &to, const H &from) {
            // The names are copies that go with the id, so they must move together or the bill
            // would show one table and belong to another.
            to.table_id = from.table_id;
            to.table_name = from.table_name;
            to.table_group_name = from.table_group_name;
        } },
    { "sale type", By::Edit, [](const H &a, const H &b) { return textOf(a.sale_type) == textOf(b.sale_type); },
        [](H &to, const H &from) { to.sale_type = from.sale_type; } },
    { "guests", By::Edit, [](const H &a, const H &b) { return a.guest_cover == b.guest_cover; },
        [](H &to, const H &from) { to.guest_cover = from.guest_cover; } },
    { "note", By::Edit, [](const H &a, const H &b) { return sameText(a.sale_note, b.sale_note); },
        [](H &to, const H &from) { to.sale_note = from.sale_note; } },
    { "seat", By::Edit, [](const H &a, const H &b) { return sameText(a.sale_seat, b.sale_seat); },
        [](H &to, const H &from) { to.sale_seat = from.sale_seat; } },
    { "kitchen message", By::Edit,
        [](const H &a, const H &b) { return sameText(a.kitchen_message_text, b.kitchen_message_text); },
        [](H &to, const H &from) { to.kitchen_message_text = from.kitchen_message_text; } },
    { "customer", By::Edit, [](const H &a, const H &b) { return sameReference(a.customer_id, b.customer_id); },
        [](H &to, const H &from) {
            to.customer_id = from.customer_id;
            to.customer_code = from.customer_code;
            to.customer_name = from.customer_name;
            to.phone_number = from.phone_number;
            to.customer = from.customer;
        } },
    // A membership card's discount is known by its code.
    { "discount", By::Edit,
        [](const H &a, const H &b) {
            // Unlike a line's discount, the type is compared as it stands: a missing type and
            // Percent differ here.
            return a.sale_discount_type == b.sale_discount_type
                && sameAmount(a.sale_discount_value, b.sale_discount_value)
                && sameText(a.discount_code, b.discount_code);
        },
        [](H &to, const H &from) {
            to.sale_discount_type = from.sale_discount_type;
            to.sale_discount_value = from.sale_discount_value;
            to.discount_code = from.discount_code;
            to.discount_note = from.discount_note;
        } },
    { "coupon", By::Edit,
        [](const H &a, const H &b) {
            // A missing amount counts as 0, so no coupon on one copy agrees with an empty
            // reference and a zero amount on the other.
            return sameReference(a.coupon_voucher_id, b.coupon_voucher_id)
                && sameAmount(a.coupon_voucher_amount.value_or(0.0), b.coupon_voucher_amount.value_or(0.0));
        },
        [](H &to, const H &from) {
            to.coupon_voucher_id = from.coupon_voucher_id;
            to.coupon_voucher_amount = from.coupon_voucher_amount;
            to.coupon_number = from.coupon_number;
        } },
    // The bill's taxes apply to every line alike.
    { "taxes", By::Edit,
        [](const H &a, const H &b) {
            // A missing flag means the tax applies: missing against true agrees, missing against
            // false differs.
            return a.is_sale_use_tax_1.value_or(true) == b.is_sale_use_tax_1.value_or(true)
                && a.is_sale_use_tax_2.value_or(true) == b.is_sale_use_tax_2.value_or(true)
                && a.is_sale_use_tax_3.value_or(true) == b.is_sale_use_tax_3.value_or(true);
        },
        [](H &to, const H &from) {
            to.is_sale_use_tax_1 = from.is_sale_use_tax_1;
            to.is_sale_use_tax_2 = from.is_sale_use_tax_2;
            to.is_sale_use_tax_3 = from.is_sale_use_tax_3;
            // Writes the flags on the lines of the receiving bill, voided ones included, so that
            // they do not keep the old taxes while the header has the new. The flags are copied as
            // they are, a missing one staying missing.
            for (SaleProductModel &line : to.get_sale_products()) {
                line.is_sale_use_tax_1 = from.is_sale_use_tax_1;
                line.is_sale_use_tax_2 = from.is_sale_use_tax_2;
                line.is_sale_use_tax_3 = from.is_sale_use_tax_3;
            }
        } },
    { "check-out", By::Edit,
        [](const H &a, const H &b) {
            return a.is_checked_out.value_or(false) == b.is_checked_out.value_or(false)
                && sameMoment(a.check_out_date, b.check_out_date);
        },
        [](H &to, const H &from) {
            to.is_checked_out = from.is_checked_out;
            to.check_out_date = from.check_out_date;
            to.check_out_by = from.check_out_by;
        } },
    { "checked in at", By::Edit, [](const H &a, const H &b) { return sameMoment(a.check_in_date, b.check_in_date); },
        [](H &to, const H &from) { to.check_in_date = from.check_in_date; } },

    { "status", By::Press, [](const H &a, const H &b) { return a.status_id == b.status_id; }, nullptr },
    { "closed", By::Press,
        [](const H &a, const H &b) { return a.is_closed.value_or(false) == b.is_closed.value_or(false); }, nullptr },
    { "deleted", By::Press,
        [](const H &a, const H &b) { return a.is_deleted.value_or(false) == b.is_deleted.value_or(false); }, nullptr },
    { "printed", By::Press,
        [](const H &a, const H &b) { return a.is_print_invoice.value_or(false) == b.is_print_invoice.value_or(false); },
        nullptr },
};

} // namespace

// The span views the static table, so pointers to its rows stay valid; carryTypedSince keeps such
// pointers until it applies the changes.
std::span<const Header> header()
{
    return kHeader;
}

// Rows come in table order, which is also the order in which carryTypedSince names a line's
// conflicts and applies its changes.
std::span<const Line> lines()
{
    return kLines;
}

bool sameAll(By by, const SaleModel &a, const SaleModel &b)
{
    // A row of another group passes without being compared, and the search stops at the first
    // difference.
    return std::all_of(
        std::begin(kHeader), std::end(kHeader), [&](const Header &f) { return f.by != by || f.same(a, b); });
}

bool sameAll(By by, const SaleProductModel &a, const SaleProductModel &b)
{
    // The void row is left out, so a voided line and a live one that are otherwise alike give true
    // for Edit. Callers that care compare the deleted flag themselves, as sameState does. No line
    // row is marked Press, so asking for that group gives true.
    return std::all_of(
        std::begin(kLines), std::end(kLines), [&](const Line &f) { return f.by != by || f.voids || f.same(a, b); });
}

} // namespace bill_fields
