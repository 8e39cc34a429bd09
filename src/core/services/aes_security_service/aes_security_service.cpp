/*
 * Turns text into Base64 cipher text and back with OpenSSL. encryptText pads the UTF-8 bytes, runs
 * them through ctr and encodes the result; decryptText takes the same steps in reverse, with ctr
 * again in the middle. The static steps report failure as nullopt, which the two text methods turn
 * into an empty string.
 */
#include "core/services/aes_security_service/aes_security_service.h"

#include "core/models/base64.h"
#include "core/services/aes_security_service/aes_settings.h"

#include <openssl/evp.h>

#include <limits>
#include <memory>

namespace {
constexpr int kBlock = 16;
} // namespace

AESSecurityService::AESSecurityService() : AESSecurityService(AesSettings::key(), AesSettings::iv())
{
}

AESSecurityService::AESSecurityService(QByteArray key, QByteArray iv) : m_key(std::move(key)), m_iv(std::move(iv))
{
}

QByteArray AESSecurityService::pkcs7Pad(const QByteArray &data)
{
    // Five bytes get eleven bytes of value 11; sixteen bytes get sixteen more of value 16, so
    // there is always a last byte that tells the length to remove.
    const int pad = kBlock - int(data.size() % kBlock); // 1..16, a whole block when already aligned
    return data + QByteArray(pad, char(pad));
}

std::optional<QByteArray> AESSecurityService::pkcs7Unpad(const QByteArray &data)
{
    if (data.isEmpty() || data.size() % kBlock != 0)
        return std::nullopt;
    const int pad = static_cast<unsigned char>(data.back());
    if (pad < 1 || pad > kBlock)
        return std::nullopt;
    // Each padding byte must repeat the length: a block ending in 3, 3, 3 loses three bytes, one
    // ending in 3, 2, 3 is refused.
    for (qsizetype i = data.size() - pad; i < data.size(); ++i) {
        if (static_cast<unsigned char>(data[i]) != pad)
            return std::nullopt;
    }
    return data.left(data.size() - pad);
}

std::optional<QByteArray> AESSecurityService::ctr(const QByteArray &key, const QByteArray &iv, const QByteArray &data)
{
    if (key.size() != AesSettings::keySize || iv.size() != AesSettings::ivSize)
        return std::nullopt;
    // OpenSSL takes the length as an int, and the output buffer below is one block longer than the
    // data.
    if (data.size() > std::numeric_limits<int>::max() - kBlock)
        return std::nullopt;
    // The deleter frees the context on every return below.
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx)
        return std::nullopt;
    const auto *k = reinterpret_cast<const unsigned char *>(key.constData());
    const auto *v = reinterpret_cast<const unsigned char *>(iv.constData());
    if (EVP_EncryptInit_ex2(ctx.get(), EVP_aes_256_ctr(), k, v, nullptr) != 1)
        return std::nullopt;
    QByteArray out(data.size() + kBlock, Qt::Uninitialized);
    int written = 0;
    int finalWritten = 0;
    auto *o = reinterpret_cast<unsigned char *>(out.data());
    if (EVP_EncryptUpdate(
            ctx.get(), o, &written, reinterpret_cast<const unsigned char *>(data.constData()), int(data.size()))
        != 1)
        return std::nullopt;
    if (EVP_EncryptFinal_ex(ctx.get(), o + written, &finalWritten) != 1)
        return std::nullopt;
    // The buffer was made a block too long and uninitialised, so it is cut to the bytes really
    // written.
    out.resize(written + finalWritten);
    return out;
}

QString AESSecurityService::encryptText(const QString &text) const
{
    const auto cipher = ctr(m_key, m_iv, pkcs7Pad(text.toUtf8()));
    return cipher ? base64::encode(*cipher) : QString();
}

QString AESSecurityService::decryptText(const QString &encrypted) const
{
    const auto bytes = base64::decode(encrypted);
    // encryptText yields whole blocks and at least one, so any other length is refused before
    // decrypting.
    if (!bytes || bytes->isEmpty() || bytes->size() % kBlock != 0)
        return QString();
    const auto plain = ctr(m_key, m_iv, *bytes);
    if (!plain)
        return QString();
    const auto unpadded = pkcs7Unpad(*plain);
    return unpadded ? QString::fromUtf8(*unpadded) : QString();
}
