// Scales the customer list for paging tests: generated customers spread over the customer groups.

#include "back_office.h"

// Appends n customers and returns the size of the whole collection, not the number added. A
// non-zero groupId puts them all in that group; zero deals them out over the configured groups in
// turn.
int BackOffice::generateCustomers(int n, int groupId)
{
    using Json = nlohmann::ordered_json;
    std::vector<std::pair<int, std::string>> groups;
    const Json configured = configData(QStringLiteral("customer_group"));
    if (configured.is_array()) {
        for (const Json &g : configured) {
            if (g.contains("id") && g["id"].is_number_integer())
                groups.emplace_back(g["id"].get<int>(), g.value("customer_group_name_en", std::string()));
        }
    }
    // At least one group must exist, since the index below is taken modulo their number.
    if (groups.empty())
        groups.emplace_back(1, "General");

    Json &customers = m_store.rows(QStringLiteral("Customer"));
    // Numbering goes on from the rows held, so repeated calls continue the series: with 12
    // customers stored, the next one is 13 and gets the code GEN-0013. Removing customers in
    // between would make numbers come up again.
    const int first = int(customers.size()) + 1;
    for (int i = 0; i < n; ++i) {
        const int number = first + i;
        const QString digits = QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
        Json c = Json::object();
        // "c1" and six digits make up the first eight-character group of a UUID: number 13 gives
        // c1000013. The form holds up to 999999.
        c["id"] = QStringLiteral("c1%1-0000-4000-8000-000000000000").arg(number, 6, 10, QLatin1Char('0')).toStdString();
        if (groupId != 0) {
            c["customer_group_id"] = groupId;
            c["customer_group_name"] = nullptr;
        } else {
            const auto &g = groups[size_t(i) % groups.size()];
            c["customer_group_id"] = g.first;
            c["customer_group_name"] = g.second;
        }
        c["business_branch_id"] = "bb000001-0000-4000-8000-000000000001";
        c["customer_code"] = QString(QStringLiteral("GEN-") + digits).toStdString();
        c["customer_name_en"] = QString(QStringLiteral("Guest ") + digits).toStdString();
        c["customer_name_kh"] = QString(QStringLiteral("ភ្ញៀវ ") + digits).toStdString();
        c["gender"] = i % 2 == 0 ? "Male" : "Female";
        c["email"] = nullptr;
        c["address"] = nullptr;
        c["phone_1"] = QStringLiteral("010 %1").arg(number, 6, 10, QLatin1Char('0')).toStdString();
        c["phone_2"] = nullptr;
        c["photo"] = nullptr;
        c["nationality"] = "Cambodian";
        c["date_of_birth"] = nullptr;
        c["note"] = nullptr;
        c["created_by"] = "admin";
        c["created_date"] = "2024-02-01T09:00:00.000";
        c["is_deleted"] = false;
        c["deleted_by"] = nullptr;
        c["deleted_date"] = nullptr;
        // The flags follow fixed patterns, so each run gives the same mix: status is false at i =
        // 3, 10, 17 and is_synced at i = 4, 9, 14. The count restarts with every call.
        c["status"] = i % 7 != 3;
        c["is_new"] = false;
        c["last_modified_by"] = "admin";
        c["last_modified_date"] = "2024-02-01T09:00:00.000";
        c["is_synced"] = i % 5 != 4;
        c["total_receivable"] = 0.0;
        c["last_update_business_branch_id"] = "bb000001-0000-4000-8000-000000000001";
        customers.push_back(std::move(c));
    }
    return int(customers.size());
}
