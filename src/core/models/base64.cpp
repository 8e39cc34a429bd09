/*
 * Wraps Qt's Base64 codec for bytes and text; text passes through UTF-8, and a failed decode
 * reaches the caller as an empty optional, not as partial data.
 */
#include "core/models/base64.h"

namespace base64 {

QString encode(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

std::optional<QByteArray> decode(const QString &text)
{
    // Surrounding whitespace is removed first, because the strict decoder below would reject it.
    const QByteArray latin = text.trimmed().toLatin1();
    auto result = QByteArray::fromBase64Encoding(latin, QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return *result;
}

std::optional<QString> decodeText(const QString &text)
{
    const auto bytes = decode(text);
    if (!bytes)
        return std::nullopt;
    return QString::fromUtf8(*bytes);
}

} // namespace base64
