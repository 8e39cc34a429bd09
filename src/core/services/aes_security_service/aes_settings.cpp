/*
 * Keeps one key and one IV for the whole process, starting from the defaults. The setters check a
 * value before storing it, and loadFromEnvironment goes through them. A default-constructed
 * AESSecurityService copies both at construction, so a change reaches only services built after
 * it.
 */
#include "core/services/aes_security_service/aes_settings.h"

#include <QtGlobal>

namespace {

const char kDefaultKey[] = "e641LP9u174KL83MiuRMIXqUdaglyjfB";
const char kDefaultIvHex[] = "047bae6a0dff96a0b1b7d1182f45b13a";

struct Values
{
    QByteArray key = QByteArray(kDefaultKey);
    QByteArray iv = QByteArray::fromHex(kDefaultIvHex);
};

Values &values()
{
    static Values v;
    return v;
}

} // namespace

QByteArray AesSettings::key()
{
    return values().key;
}

QByteArray AesSettings::iv()
{
    return values().iv;
}

bool AesSettings::setKey(const QString &keyText)
{
    // The size is counted in UTF-8 bytes, so a character outside ASCII takes more than one of the
    // 32.
    const QByteArray bytes = keyText.toUtf8();
    if (bytes.size() != keySize)
        return false;
    values().key = bytes;
    return true;
}

bool AesSettings::setIv(const QByteArray &iv)
{
    if (iv.size() != ivSize)
        return false;
    values().iv = iv;
    return true;
}

bool AesSettings::setIvHex(const QString &hex)
{
    const QByteArray latin = hex.toLatin1();
    // QByteArray::fromHex skips characters that are not hex digits instead of failing, so they
    // must be refused here.
    for (const char c : latin) {
        const bool isHex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!isHex)
            return false;
    }
    if (latin.size() != ivSize * 2)
        return false;
    return setIv(QByteArray::fromHex(latin));
}

void AesSettings::resetToDefaults()
{
    values() = Values {};
}

bool AesSettings::loadFromEnvironment(QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        // The key may already have been replaced when the IV is refused; resetting both avoids a
        // site key paired with the default IV.
        resetToDefaults();
        return false;
    };
    // A variable that is set but empty is not skipped: setKey refuses its 0 bytes and the load
    // fails.
    if (qEnvironmentVariableIsSet("ORLIX_AES_KEY") && !setKey(qEnvironmentVariable("ORLIX_AES_KEY")))
        return fail(QStringLiteral("ORLIX_AES_KEY must be exactly 32 bytes of text."));
    if (qEnvironmentVariableIsSet("ORLIX_AES_IV") && !setIvHex(qEnvironmentVariable("ORLIX_AES_IV")))
        return fail(QStringLiteral("ORLIX_AES_IV must be exactly 32 hex digits."));
    return true;
}
