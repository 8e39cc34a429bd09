#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// The business branch header of receipts, reports and the setup wizard.
struct BusinessBranchModel
{
    std::optional<QString> id;
    std::optional<QString> business_branch_name_en;
    std::optional<QString> business_branch_name_kh;
    std::optional<QString> address_en;
    std::optional<QString> address_kh;
    std::optional<QString> email;
    std::optional<QString> phone_1;
    std::optional<QString> phone_2;
    std::optional<QString> website;
    std::optional<QString> other;
    std::optional<QString> logo;

    static BusinessBranchModel fromJson(const Json &j);
    Json toJson() const;

    // Both numbers joined by " \\ ", else the one that is set, else "".
    QString phoneNumber() const;
};
