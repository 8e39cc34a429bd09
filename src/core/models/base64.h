#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace base64 {

QString encode(const QByteArray &bytes);
inline QString encodeText(const QString &text) { return encode(text.toUtf8()); }
// Strict: any character outside the alphabet, or bad padding, gives nothing.
std::optional<QByteArray> decode(const QString &text);
std::optional<QString> decodeText(const QString &text);

} // namespace base64
