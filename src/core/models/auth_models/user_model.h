#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <optional>
#include <vector>

// One permission of a user; held when option_name equals the asked key exactly.
struct PermissionOptionModel
{
    std::optional<QString> option_name;

    static PermissionOptionModel fromJson(const Json &j);
    Json toJson() const;
};

// A user who may sign in.
struct UserModel
{
    std::optional<int> id;
    std::optional<QString> username;
    std::optional<QString> password; // Base64 in the reference list; plain only in the signed-in copy
    std::optional<QString> full_name;
    std::optional<QString> pin_code;
    std::optional<QString> user_code;
    std::optional<QString> date_of_birth;
    std::optional<QString> permission_options; // JSON text of a list of PermissionOptionModel
    std::optional<QString> role_name;
    std::optional<QString> photo;
    std::optional<bool> is_default;
    std::optional<bool> build_in;
    std::optional<QString> email;

    static UserModel fromJson(const Json &j);
    Json toJson() const;

    // The user's permissions, decoded anew on every call; absent text means none.
    // Throws JsonError when the text is not a JSON list of objects.
    std::vector<PermissionOptionModel> permissions() const;
};
