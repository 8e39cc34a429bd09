/*
 * Converts the branch header to and from a JSON object, with the same eleven optional texts in
 * both directions, and forms the single phone line from the two stored numbers.
 */
#include "core/models/organisation_models/business_branch_model.h"

BusinessBranchModel BusinessBranchModel::fromJson(const Json &j)
{
    json::requireObject(j, "BusinessBranchModel");
    BusinessBranchModel m;
    m.id = json::optString(j, "id");
    m.business_branch_name_en = json::optString(j, "business_branch_name_en");
    m.business_branch_name_kh = json::optString(j, "business_branch_name_kh");
    m.address_en = json::optString(j, "address_en");
    m.address_kh = json::optString(j, "address_kh");
    m.email = json::optString(j, "email");
    m.phone_1 = json::optString(j, "phone_1");
    m.phone_2 = json::optString(j, "phone_2");
    m.website = json::optString(j, "website");
    m.other = json::optString(j, "other");
    m.logo = json::optString(j, "logo");
    return m;
}

Json BusinessBranchModel::toJson() const
{
    Json j;
    json::put(j, "id", json::write(id));
    json::put(j, "business_branch_name_en", json::write(business_branch_name_en));
    json::put(j, "business_branch_name_kh", json::write(business_branch_name_kh));
    json::put(j, "address_en", json::write(address_en));
    json::put(j, "address_kh", json::write(address_kh));
    json::put(j, "email", json::write(email));
    json::put(j, "phone_1", json::write(phone_1));
    json::put(j, "phone_2", json::write(phone_2));
    json::put(j, "website", json::write(website));
    json::put(j, "other", json::write(other));
    json::put(j, "logo", json::write(logo));
    return j;
}

QString BusinessBranchModel::phoneNumber() const
{
    const QString first = phone_1.value_or(QString());
    const QString second = phone_2.value_or(QString());
    if (!first.isEmpty() && !second.isEmpty())
        return first + QStringLiteral(" \\ ") + second;
    // At most one of the two is non-empty here, so plain joining yields that one, or an empty text
    // when neither is set.
    return first + second;
}
