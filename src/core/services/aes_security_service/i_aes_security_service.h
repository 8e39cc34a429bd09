#pragma once

#include <QString>

// Encrypts the stored station setting so that the store file does not show it in the clear.
class IAESSecurityService
{
public:
    virtual ~IAESSecurityService() = default;
    // The Base64 text of the encrypted UTF-8 bytes of the text.
    virtual QString encryptText(const QString &text) const = 0;
    // The plain text, or "" when the text cannot be decrypted.
    virtual QString decryptText(const QString &encrypted) const = 0;
};
