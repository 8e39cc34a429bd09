/*
 * Converts a customer to and from JSON and builds the phone and name texts shown to the user. The
 * two JSON methods mirror each other key by key, and the card list travels with the customer. The
 * display methods treat an unset text and an empty one alike and leave the object unchanged;
 * getCustomerName() adds its own ending to what bothNames() returns.
 */
#include "core/models/customer_models/customer_model.h"

CustomerModel CustomerModel::fromJson(const Json &j)
{
    json::requireObject(j, "CustomerModel");
    // Only customer_code ("New") and status (true) have initial values, and both are assigned
    // below, so a customer read from JSON does not inherit them.
    CustomerModel m;
    m.id = json::optString(j, "id");
    m.customer_group_id = json::optInt(j, "customer_group_id");
    m.customer_group_name = json::optString(j, "customer_group_name");
    m.business_branch_id = json::optString(j, "business_branch_id");
    m.customer_code = json::optString(j, "customer_code");
    m.customer_name_en = json::optString(j, "customer_name_en");
    m.customer_name_kh = json::optString(j, "customer_name_kh");
    m.gender = json::optString(j, "gender");
    m.email = json::optString(j, "email");
    m.address = json::optString(j, "address");
    m.phone_1 = json::optString(j, "phone_1");
    m.phone_2 = json::optString(j, "phone_2");
    m.photo = json::optString(j, "photo");
    m.nationality = json::optString(j, "nationality");
    m.date_of_birth = json::optDateTime(j, "date_of_birth");
    m.note = json::optString(j, "note");
    m.created_by = json::optString(j, "created_by");
    m.created_date = json::optDateTime(j, "created_date");
    m.is_deleted = json::optBool(j, "is_deleted");
    m.deleted_by = json::optString(j, "deleted_by");
    m.deleted_date = json::optDateTime(j, "deleted_date");
    m.status = json::optBool(j, "status");
    m.is_new = json::optBool(j, "is_new");
    m.last_modified_by = json::optString(j, "last_modified_by");
    m.last_modified_date = json::optDateTime(j, "last_modified_date");
    m.is_synced = json::optBool(j, "is_synced");
    m.total_receivable = json::optDouble(j, "total_receivable");
    m.last_update_business_branch_id = json::optString(j, "last_update_business_branch_id");
    m.customer_cards = json::optList<CustomerCardModel>(j, "customer_cards");
    return m;
}

Json CustomerModel::toJson() const
{
    Json j;
    json::put(j, "id", json::write(id));
    json::put(j, "customer_group_id", json::write(customer_group_id));
    json::put(j, "customer_group_name", json::write(customer_group_name));
    json::put(j, "business_branch_id", json::write(business_branch_id));
    json::put(j, "customer_code", json::write(customer_code));
    json::put(j, "customer_name_en", json::write(customer_name_en));
    json::put(j, "customer_name_kh", json::write(customer_name_kh));
    json::put(j, "gender", json::write(gender));
    json::put(j, "email", json::write(email));
    json::put(j, "address", json::write(address));
    json::put(j, "phone_1", json::write(phone_1));
    json::put(j, "phone_2", json::write(phone_2));
    json::put(j, "photo", json::write(photo));
    json::put(j, "nationality", json::write(nationality));
    json::put(j, "date_of_birth", json::write(date_of_birth));
    json::put(j, "note", json::write(note));
    json::put(j, "created_by", json::write(created_by));
    json::put(j, "created_date", json::write(created_date));
    json::put(j, "is_deleted", json::write(is_deleted));
    json::put(j, "deleted_by", json::write(deleted_by));
    json::put(j, "deleted_date", json::write(deleted_date));
    json::put(j, "status", json::write(status));
    json::put(j, "is_new", json::write(is_new));
    json::put(j, "last_modified_by", json::write(last_modified_by));
    json::put(j, "last_modified_date", json::write(last_modified_date));
    json::put(j, "is_synced", json::write(is_synced));
    json::put(j, "total_receivable", json::write(total_receivable));
    json::put(j, "last_update_business_branch_id", json::write(last_update_business_branch_id));
    // The optional list is passed as it is, so writing a customer does not alter it, whereas
    // writing a voucher may store an empty transaction list in the voucher.
    json::put(j, "customer_cards", json::writeList(customer_cards));
    return j;
}

// Returns the other number when one is empty, and so an empty text when both are. With "012" and
// "098" the result is "012 / 098". Two equal numbers are not merged, unlike equal names in
// bothNames().
QString CustomerModel::phone() const
{
    const QString first = phone_1.value_or(QString());
    const QString second = phone_2.value_or(QString());
    if (first.isEmpty())
        return second;
    if (second.isEmpty())
        return first;
    return first + QStringLiteral(" / ") + second;
}

// Picks the order first, so that one set of rules serves both languages. With English "A" and
// Khmer "B", true gives "A (B)" and false gives "B (A)".
QString CustomerModel::bothNames(bool englishFirst) const
{
    const QString en = customer_name_en.value_or(QString());
    const QString kh = customer_name_kh.value_or(QString());
    const QString &first = englishFirst ? en : kh;
    const QString &second = englishFirst ? kh : en;
    // This test also covers two empty names, since the result is then the empty first one.
    // Equality is exact, so names that differ only in case or spacing are both shown.
    if (second.isEmpty() || second == first)
        return first;
    // Without this case a customer who lacks the leading name would be shown as " (A)".
    if (first.isEmpty())
        return second;
    return first + QStringLiteral(" (") + second + u')';
}

// Joins the names with the Khmer one first and adds a blank when only one is set. English "A"
// alone gives "A ", both names give "B (A)", the same name twice gives "A" without a blank, and no
// name gives an empty text. Code that compares or searches by this text has to allow for the
// blank.
QString CustomerModel::getCustomerName() const
{
    // Comparing the two emptiness tests with != acts as an exclusive or: it is true when exactly
    // one name is empty.
    const bool oneName
        = customer_name_en.value_or(QString()).isEmpty() != customer_name_kh.value_or(QString()).isEmpty();
    // Exactly one name is set; the trailing blank is part of the display form.
    return oneName ? bothNames(false) + u' ' : bothNames(false);
}
