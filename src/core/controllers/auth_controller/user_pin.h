#pragma once

#include "core/models/auth_models/user_model.h"

#include <QString>
#include <vector>

// The PIN rule shared by the sign-in and the authorization dialog: the text is one or more ASCII
// digits, the user's code immediately followed by the user's PIN, and the first such user counts.
namespace user_pin {

// The message key that refuses the text before any user is looked at: "pin_code_cannot_be_empty",
// "invalid_pin_code", or "" when the text is a well-formed PIN.
QString formatRefusal(const QString &pin);

// The first user, in list order, whose code followed by PIN is the text; null when there is none.
// A user without a code or without a PIN never matches.
const UserModel *findUser(const std::vector<UserModel> &users, const QString &pin);

} // namespace user_pin
