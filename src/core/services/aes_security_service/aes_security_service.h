#pragma once

#include "core/services/aes_security_service/i_aes_security_service.h"

#include <QByteArray>
#include <QString>
#include <optional>

// AES-256 in counter mode over the PKCS #7 padded UTF-8 text, Base64 outside. The same text always
// gives the same encrypted text, on every station with the same key and IV. A new cipher is set up for
// every call. Plain texts are never logged.
class AESSecurityService : public IAESSecurityService
{
public:
    // Key and IV from AesSettings at construction.
    AESSecurityService();
    // A key of 32 bytes and an IV of 16; with other sizes every call gives "".
    AESSecurityService(QByteArray key, QByteArray iv);

    QString encryptText(const QString &text) const override;
    QString decryptText(const QString &encrypted) const override;

    // The counter-mode transform itself (encryption and decryption are the same); empty on a failure.
    static std::optional<QByteArray> ctr(const QByteArray &key, const QByteArray &iv, const QByteArray &data);
    static QByteArray pkcs7Pad(const QByteArray &data);
    static std::optional<QByteArray> pkcs7Unpad(const QByteArray &data);

private:
    QByteArray m_key;
    QByteArray m_iv;
};
