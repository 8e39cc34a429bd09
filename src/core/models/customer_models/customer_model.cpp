#include "core/models/customer_models/customer_model.h"

CustomerModel CustomerModel::fromJson(const Json &j)
{
    json::requireObject(j, "CustomerModel");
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
    j["id"] = json::write(id);
    j["customer_group_id"] = json::write(customer_group_id);
    j["customer_group_name"] = json::write(customer_group_name);
    j["business_branch_id"] = json::write(business_branch_id);
    j["customer_code"] = json::write(customer_code);
    j["customer_name_en"] = json::write(customer_name_en);
    j["customer_name_kh"] = json::write(customer_name_kh);
    j["gender"] = json::write(gender);
    j["email"] = json::write(email);
    j["address"] = json::write(address);
    j["phone_1"] = json::write(phone_1);
    j["phone_2"] = json::write(phone_2);
    j["photo"] = json::write(photo);
    j["nationality"] = json::write(nationality);
    j["date_of_birth"] = json::write(date_of_birth);
    j["note"] = json::write(note);
    j["created_by"] = json::write(created_by);
    j["created_date"] = json::write(created_date);
    j["is_deleted"] = json::write(is_deleted);
    j["deleted_by"] = json::write(deleted_by);
    j["deleted_date"] = json::write(deleted_date);
    j["status"] = json::write(status);
    j["is_new"] = json::write(is_new);
    j["last_modified_by"] = json::write(last_modified_by);
    j["last_modified_date"] = json::write(last_modified_date);
    j["is_synced"] = json::write(is_synced);
    j["total_receivable"] = json::write(total_receivable);
    j["last_update_business_branch_id"] = json::write(last_update_business_branch_id);
    j["customer_cards"] = json::writeList(customer_cards);
    return j;
}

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

QString CustomerModel::getCustomerName() const
{
    const QString en = customer_name_en.value_or(QString());
    const QString kh = customer_name_kh.value_or(QString());
    if (en == kh)
        return en;
    if (!en.isEmpty() && !kh.isEmpty())
        return kh + QStringLiteral(" (") + en + QStringLiteral(")");
    // Exactly one name is set; the trailing blank is part of the display form.
    return (en.isEmpty() ? kh : en) + QStringLiteral(" ");
}
