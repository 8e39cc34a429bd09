#pragma once

#include <QByteArray>
#include <QString>

// The AES key and initialisation vector of the stored station setting. They are settings rather than
// constants of the code so that a site can use its own; the defaults are the values every station has
// always used, so texts stored with them still decrypt. Both must be the same wherever the station
// setting is written and read.
class AesSettings
{
public:
    static constexpr int keySize = 32; // bytes of an AES-256 key
    static constexpr int ivSize = 16;

    static QByteArray key();
    static QByteArray iv();

    // A key text of exactly 32 UTF-8 bytes; anything else is refused and the key stays as it was.
    static bool setKey(const QString &keyText);
    // Exactly 16 bytes; anything else is refused.
    static bool setIv(const QByteArray &iv);
    // The IV as 32 hex digits.
    static bool setIvHex(const QString &hex);

    static void resetToDefaults();

    // Takes the site's values from ORLIX_AES_KEY (the 32-character key text) and ORLIX_AES_IV
    // (32 hex digits) when they are set. A value that is set but unusable is refused with a reason
    // that never contains the value; the defaults then stay.
    static bool loadFromEnvironment(QString *error = nullptr);
};
