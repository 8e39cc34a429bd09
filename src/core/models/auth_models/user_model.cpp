/*
 * Converts users and their permissions between JSON objects and structs of optional fields.
 * fromJson checks for an object before it reads the fields, and toJson writes the same names back,
 * so a renamed key has to change in both. The permission list stays JSON text inside the user
 * until permissions() decodes it.
 */
#include "core/models/auth_models/user_model.h"

PermissionOptionModel PermissionOptionModel::fromJson(const Json &j)
{
    json::requireObject(j, "PermissionOptionModel");
    PermissionOptionModel m;
    m.option_name = json::optString(j, "option_name");
    return m;
}

Json PermissionOptionModel::toJson() const
{
    Json j;
    json::put(j, "option_name", json::write(option_name));
    return j;
}

UserModel UserModel::fromJson(const Json &j)
{
    json::requireObject(j, "UserModel");
    UserModel m;
    m.id = json::optInt(j, "id");
    m.username = json::optString(j, "username");
    // No Base64 step is done in this method, so whether the password is encoded depends on the
    // JSON it was read from.
    m.password = json::optString(j, "password");
    m.full_name = json::optString(j, "full_name");
    m.pin_code = json::optString(j, "pin_code");
    m.user_code = json::optString(j, "user_code");
    m.date_of_birth = json::optString(j, "date_of_birth");
    m.permission_options = json::optJsonText(j, "permission_options");
    m.role_name = json::optString(j, "role_name");
    m.photo = json::optString(j, "photo");
    m.is_default = json::optBool(j, "is_default");
    m.build_in = json::optBool(j, "build_in");
    m.email = json::optString(j, "email");
    return m;
}

Json UserModel::toJson() const
{
    Json j;
    json::put(j, "id", json::write(id));
    json::put(j, "username", json::write(username));
    json::put(j, "password", json::write(password));
    json::put(j, "full_name", json::write(full_name));
    json::put(j, "pin_code", json::write(pin_code));
    json::put(j, "user_code", json::write(user_code));
    json::put(j, "date_of_birth", json::write(date_of_birth));
    json::put(j, "permission_options", json::write(permission_options));
    json::put(j, "role_name", json::write(role_name));
    json::put(j, "photo", json::write(photo));
    json::put(j, "is_default", json::write(is_default));
    json::put(j, "build_in", json::write(build_in));
    json::put(j, "email", json::write(email));
    return j;
}

std::vector<PermissionOptionModel> UserModel::permissions() const
{
    // Absent text is replaced by "[]", which decodes to an empty list, so a user without the field
    // holds no permission. Text that is present, even an empty string, goes to the decoder as it
    // stands.
    return json::listFromText<PermissionOptionModel>(permission_options.value_or(QStringLiteral("[]")));
}
