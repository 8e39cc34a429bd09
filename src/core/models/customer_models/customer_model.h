#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <optional>
#include <vector>

struct CustomerCardModel;

// A customer with group, English and Khmer names, contacts, photo and membership cards.
struct CustomerModel
{
    std::optional<QString> id;
    std::optional<int> customer_group_id;
    std::optional<QString> customer_group_name;
    std::optional<QString> business_branch_id;
    std::optional<QString> customer_code = QStringLiteral("New");
    std::optional<QString> customer_name_en;
    std::optional<QString> customer_name_kh;
    std::optional<QString> gender;
    std::optional<QString> email;
    std::optional<QString> address;
    std::optional<QString> phone_1;
    std::optional<QString> phone_2;
    std::optional<QString> photo;
    std::optional<QString> nationality;
    std::optional<DateTime> date_of_birth;
    std::optional<QString> note;
    std::optional<QString> created_by;
    std::optional<DateTime> created_date;
    std::optional<bool> is_deleted;
    std::optional<QString> deleted_by;
    std::optional<DateTime> deleted_date;
    std::optional<bool> status = true;
    std::optional<bool> is_new;
    std::optional<QString> last_modified_by;
    std::optional<DateTime> last_modified_date;
    std::optional<bool> is_synced;
    std::optional<double> total_receivable;
    std::optional<QString> last_update_business_branch_id;
    std::optional<std::vector<CustomerCardModel>> customer_cards;

    static CustomerModel fromJson(const Json &j);
    Json toJson() const;

    // The telephone text of lists and cards: one number, or both joined by " / ".
    QString phone() const;
    // The display name: the Khmer name with the English one in brackets, or the one name there is.
    QString getCustomerName() const;
    // Both names as the pages show them, the English first or the Khmer first, the other in brackets; a name that
    // is not set (or the same as the other) is left out with its brackets.
    QString bothNames(bool englishFirst) const;
};

// A card names its customer and a customer lists its cards; the card type is completed here so that every
// user of this header can copy and destroy a customer.
#include "core/models/customer_models/customer_card_model.h" // IWYU pragma: export
