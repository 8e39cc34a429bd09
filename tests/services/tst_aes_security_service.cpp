/*
 * Checks that text encrypted with AES-256 in counter mode comes out exactly as expected, decrypts
 * back, and is refused when damaged or read with an unsuitable key. The raw cipher function is
 * tested on its own; the service puts block padding and Base64 around it and takes its key and IV
 * from its constructor or from AesSettings. Those settings are shared by the whole process, so
 * tests that change them rely on the reset that follows each test function and data row.
 */
#include "core/services/aes_security_service/aes_security_service.h"
#include "core/services/aes_security_service/aes_settings.h"

#include <QTest>

namespace {
// Cross-checked with: openssl enc -aes-256-ctr -K <key hex> -iv <iv hex> -nopad | base64, on the padded text.
const char kStationSetting[]
    = "{\"local_api\":\"http://127.0.0.1:1111/api/\",\"station_id\":\"\xe1\x9e\x9f\xe1\x9f\x92\xe1\x9e\x90\xe1\x9e\xb6"
      "\xe1\x9e\x93\xe1\x9e\xb8\xe1\x9e\x99 \xe1\x9f\xa1\"}";
// The setting is 83 bytes of UTF-8 (a Khmer character takes three), padded with 13 bytes to 96,
// which is six 16-byte blocks and 128 Base64 characters without a trailing equals sign.
const char kStationSettingEncrypted[]
    = "T0uV0sPmspGqf0bOdE1EFdg+3Dqx2MbC4y4qvCV1YNKJH2vUFxrxsgM1J/momNvdf7NkKF+sZSrbtIF3"
      "zE2Ir13GZvB47T1D2AnKprlGMD2u69Pkqn+G5vILu55g5mWG";
} // namespace

class TstAesSecurityService : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs this after each test function and data row, also after a failed check, so a key
    // set by one test cannot change the expected texts of the next.
    void cleanup() { AesSettings::resetToDefaults(); }

    void counterModeKnownAnswer();
    void defaultSettingsKnownAnswer();
    void counterCarriesAcross64Bits();
    void roundTrip_data();
    void roundTrip();
    void rejects_data();
    void rejects();
    void settings();
    void settingsFromEnvironment_data();
    void settingsFromEnvironment();
};

void TstAesSecurityService::counterModeKnownAnswer()
{
    // NIST SP 800-38A, F.5.5 CTR-AES256.Encrypt
    const QByteArray key = QByteArray::fromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    // The last counter byte starts at ff, so the second of the four blocks already needs a carry:
    // fdfeff is followed by fdff00.
    const QByteArray counter = QByteArray::fromHex("f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff");
    const QByteArray plain = QByteArray::fromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                                                 "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    const QByteArray cipher = QByteArray::fromHex("601ec313775789a5b7a7f504bbf3d228f443e3ca4d62b59aca84e990cacaf5c5"
                                                  "2b0930daa23de94ce87017ba2d84988ddfc9c58db67aada613c2dd08457941a6");
    QCOMPARE(AESSecurityService::ctr(key, counter, plain), std::optional<QByteArray>(cipher));
    // Counter mode XORs the text with a key stream, so the same call turns the cipher text back.
    // No padding is involved: 64 bytes in, 64 bytes out.
    QCOMPARE(AESSecurityService::ctr(key, counter, cipher), std::optional<QByteArray>(plain));
}

void TstAesSecurityService::defaultSettingsKnownAnswer()
{
    // texts stored with the default key and IV must keep decrypting
    const AESSecurityService service;
    const QString plain = QString::fromUtf8(kStationSetting);
    QCOMPARE(service.encryptText(plain), QString::fromLatin1(kStationSettingEncrypted));
    QCOMPARE(service.decryptText(QString::fromLatin1(kStationSettingEncrypted)), plain);
}

void TstAesSecurityService::counterCarriesAcross64Bits()
{
    // The low 64 bits of the IV are all ones. The 20-byte text is padded to 32 bytes, so its
    // second block needs the counter 0000000000000001 0000000000000000; a counter that wraps
    // within its low half would encrypt that block differently.
    const AESSecurityService service(
        QByteArray::fromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"),
        QByteArray::fromHex("0000000000000000ffffffffffffffff"));
    QCOMPARE(service.encryptText(QStringLiteral("Orlix station, 20 B.")),
        QStringLiteral("6Ym3NYXADm85iV9OGZDf7WE9l8GWZCdxqJOdxGBDds8="));
}

void TstAesSecurityService::roundTrip_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<int>("encryptedLength");

    // Padding is added even when the text fills its last block, so n bytes become (n / 16 + 1) *
    // 16 in whole-number division: 15 bytes give 16 and 24 Base64 characters, 16 bytes give 32 and
    // 44.
    QTest::newRow("empty: one block of padding") << QString() << 24;
    QTest::newRow("15 bytes") << QStringLiteral("123456789012345") << 24;
    QTest::newRow("16 bytes: a full padding block") << QStringLiteral("1234567890123456") << 44;
    QTest::newRow("English JSON") << QStringLiteral("{\"local_api\":\"http://127.0.0.1:1111/api/\","
                                                    "\"business_branch_id\":\"5f0c\",\"outlet_id\":\"a1\"}")
                                  << -1;
    QTest::newRow("Khmer JSON") << QStringLiteral("{\"name\":\"ភោជនីយដ្ឋាន Orlix\",\"note\":\"ក្រុមហ៊ុន ១២៣\"}") << -1;
    QTest::newRow("emoji") << QStringLiteral("Table 🍜 5") << -1;
}

void TstAesSecurityService::roundTrip()
{
    QFETCH(QString, plain);
    QFETCH(int, encryptedLength);
    const AESSecurityService service;
    const QString encrypted = service.encryptText(plain);
    if (encryptedLength >= 0)
        QCOMPARE(encrypted.size(), encryptedLength);
    // The strict option makes a stray character an error; by default Qt skips it and damaged text
    // could pass.
    const auto bytes = QByteArray::fromBase64Encoding(encrypted.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    QVERIFY(bytes);
    QCOMPARE(bytes.decoded.size() % 16, 0);
    // Every string contains the empty string, so this check only makes sense for a non-empty text.
    if (!plain.isEmpty())
        QVERIFY(!encrypted.contains(plain));
    QCOMPARE(service.encryptText(plain), encrypted); // the same text always gives the same result
    QCOMPARE(service.decryptText(encrypted), plain);
}

void TstAesSecurityService::rejects_data()
{
    QTest::addColumn<QString>("encrypted");
    QTest::addColumn<QByteArray>("key");

    const QByteArray defaultKey = AesSettings::key();
    const QString good = QString::fromLatin1(kStationSettingEncrypted);
    QTest::newRow("empty") << QString() << defaultKey;
    QTest::newRow("not Base64") << QStringLiteral("not base64!") << defaultKey;
    QTest::newRow("Khmer text") << QStringLiteral("ស្ថានីយ") << defaultKey;
    // Four characters less is still valid Base64 but decodes to 93 bytes, which is not a whole
    // number of 16-byte blocks.
    QTest::newRow("truncated") << good.left(good.size() - 4) << defaultKey;
    QTest::newRow("cut inside a character") << good.left(good.size() - 3) << defaultKey;
    QTest::newRow("15 bytes") << QString::fromLatin1(QByteArray(15, 'a').toBase64()) << defaultKey;
    // Encrypting with ctr() directly leaves out the padding that encryptText() adds, so the
    // decrypted bytes are exactly these 16 zeros. The last byte must be a padding length from 1 to
    // 16, and 0 is not.
    QTest::newRow("padding byte out of range") << QString::fromLatin1(
        AESSecurityService::ctr(defaultKey, AesSettings::iv(), QByteArray(16, char(0)))->toBase64())
                                               << defaultKey;
    // The last byte, 2, calls for two padding bytes of value 2, but the one before it is 1.
    QTest::newRow("padding bytes differ") << QString::fromLatin1(
        AESSecurityService::ctr(defaultKey, AesSettings::iv(), QByteArray(14, 'x') + QByteArray("\x01\x02", 2))
            ->toBase64()) << defaultKey;
    // counter mode cannot tell a wrong key; the padding check catches most (this one), and the reader of
    // the decrypted JSON the rest
    QTest::newRow("wrong key") << good << QByteArray("Orlix-wrong-key-for-the-test-000");
    QTest::newRow("short key") << good << QByteArray("0123456789abcdef");
}

void TstAesSecurityService::rejects()
{
    QFETCH(QString, encrypted);
    QFETCH(QByteArray, key);
    const AESSecurityService service(key, AesSettings::iv());
    // A refusal shows as an empty string. An encrypted empty text decrypts to an empty string too,
    // so comparing the text does not tell the two cases apart.
    QCOMPARE(service.decryptText(encrypted), QString());
}

void TstAesSecurityService::settings()
{
    const QString plain = QStringLiteral("{\"station_id\":\"7\"}");
    const QString withDefaults = AESSecurityService().encryptText(plain);

    QVERIFY(!AesSettings::setKey(QStringLiteral("too short")));
    QVERIFY(!AesSettings::setIv(QByteArray(15, 'x')));
    QVERIFY(!AesSettings::setIvHex(QStringLiteral("zz7bae6a0dff96a0b1b7d1182f45b13a")));
    QCOMPARE(AESSecurityService().encryptText(plain), withDefaults); // refused values change nothing

    QVERIFY(AesSettings::setKey(QStringLiteral("0123456789abcdef0123456789abcdef")));
    QVERIFY(AesSettings::setIvHex(QStringLiteral("00112233445566778899aabbccddeeff")));
    const AESSecurityService site;
    const QString withSiteValues = site.encryptText(plain);
    QVERIFY(withSiteValues != withDefaults);
    QCOMPARE(site.decryptText(withSiteValues), plain);
    QCOMPARE(site.decryptText(withDefaults), QString()); // caught by the padding check

    AesSettings::resetToDefaults();
    QCOMPARE(AESSecurityService().decryptText(withDefaults), plain);
}

void TstAesSecurityService::settingsFromEnvironment_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("iv");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("defaults"); // the values in force afterwards are the defaults

    QTest::newRow("nothing set") << QByteArray() << QByteArray() << true << true;
    QTest::newRow("site key and iv") << QByteArray("0123456789abcdef0123456789abcdef")
                                     << QByteArray("00112233445566778899aabbccddeeff") << true << false;
    QTest::newRow("short key") << QByteArray("short") << QByteArray() << false << true;
    // The key in this row is valid, yet the defaults stay in force: a refused IV keeps the key
    // from being applied as well.
    QTest::newRow("iv not hex") << QByteArray("0123456789abcdef0123456789abcdef")
                                << QByteArray("zz112233445566778899aabbccddeeff") << false << true;
    QTest::newRow("iv too long") << QByteArray() << QByteArray("00112233445566778899aabbccddeeff00") << false << true;
}

void TstAesSecurityService::settingsFromEnvironment()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, iv);
    QFETCH(bool, accepted);
    QFETCH(bool, defaults);
    const QString plain = QStringLiteral("{\"station_id\":\"7\"}");
    const QString withDefaults = AESSecurityService().encryptText(plain);
    // Null removes the variable, so a value inherited from the calling shell does not reach the
    // rows that expect it unset.
    const auto set = [](const char *name, const QByteArray &value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    set("ORLIX_AES_KEY", key);
    set("ORLIX_AES_IV", iv);
    QString error;
    const bool ok = AesSettings::loadFromEnvironment(&error);
    // Removed before the first check, because a failed QCOMPARE leaves the function at once and
    // the variables would stay set.
    qunsetenv("ORLIX_AES_KEY");
    qunsetenv("ORLIX_AES_IV");

    QCOMPARE(ok, accepted);
    QCOMPARE(error.isEmpty(), accepted);
    if (!key.isEmpty())
        QVERIFY(!error.contains(QString::fromLatin1(key))); // the reason never shows the secret
    QCOMPARE(AESSecurityService().encryptText(plain) == withDefaults, defaults);
}

QTEST_GUILESS_MAIN(TstAesSecurityService)
#include "tst_aes_security_service.moc"
