#include "core/controllers/auth_controller/user_pin.h"

namespace user_pin {

QString formatRefusal(const QString &pin)
{
    if (pin.isEmpty())
        return QStringLiteral("pin_code_cannot_be_empty");
    // ASCII digits only: other scripts' digits (Khmer, Arabic-Indic) are not a PIN.
    for (const QChar c : pin) {
        if (c < u'0' || c > u'9')
            return QStringLiteral("invalid_pin_code");
    }
    return {};
}

const UserModel *findUser(const std::vector<UserModel> &users, const QString &pin)
{
    for (const UserModel &u : users) {
        if (!u.user_code || !u.pin_code)
            continue;
        if (*u.user_code + *u.pin_code == pin)
            return &u;
    }
    return nullptr;
}

} // namespace user_pin
