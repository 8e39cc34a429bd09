#pragma once

#include <QString>

// The park confirmation: a dialog titled "title" (translated) without a footer of its own, which a tap
// outside does not close, over ConfirmParkWidget. Arguments: "parkExpiredDate" (ISO-8601 text of the
// proposed expiry) and "onConfirm" (a UiValueCallback given a QVariantMap with "parkExpiredDate", the
// chosen expiry as ISO-8601 text, and "parkNote"). Its accept calls onConfirm and then closes the dialog;
// its cancel only closes it.
namespace confirm_park_dialog {
inline const QString name = QStringLiteral("ConfirmParkWidget");
inline const QString argTitle = QStringLiteral("title");
inline const QString argParkExpiredDate = QStringLiteral("parkExpiredDate");
inline const QString argOnConfirm = QStringLiteral("onConfirm");
inline const QString argParkNote = QStringLiteral("parkNote");
} // namespace confirm_park_dialog
