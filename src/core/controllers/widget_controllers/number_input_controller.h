#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"

#include <QCoroTask>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

// The entry of the number pad. It knows nothing of what the number means: the caller gives the
// preset text and receives the number.
class NumberInputController : public Controller
{
    Q_OBJECT
public:
    using Controller::Controller;

    Observable<QString> entry;
    bool isFirstKey = false; // the next key replaces the entry instead of extending it

    // Each showing of the pad: the preset becomes the entry and the next key replaces it.
    void onInitState(const QString &preset);
    // One of "0".."9", "00" and ".".
    void onKeypress(const QString &key);
    void onClearPressed() { entry = QString(); }

    // The entry as a number: "" reads as 0, a trailing point is accepted ("12." is 12), leading zeros
    // count for nothing; nothing for text that is not a number (a preset can be) or is past the range.
    std::optional<double> entryValue() const;
    // Closes the dialog when the number is above 0 (unless the caller closes it itself), then hands
    // the number, whatever its value, to onAccept. An entry that is no number is refused with a warning.
    void onAcceptPressed(bool isUseGetBack, const std::function<void(double)> &onAccept);
    void onCancelPressed();
};

// The number pad as a named dialog. Arguments: "title" (already translated), "text" (the preset),
// "isUseGetBack" and "onAccept" (a UiValueCallback receiving the number as a double).
namespace number_input_dialog {
inline const QString name = QStringLiteral("number_input");
inline const QString argTitle = QStringLiteral("title");
inline const QString argText = QStringLiteral("text");
inline const QString argIsUseGetBack = QStringLiteral("isUseGetBack");
inline const QString argOnAccept = QStringLiteral("onAccept");
} // namespace number_input_dialog

// Opens the number pad dialog; completes when the dialog closes. A tap beside it does not close it.
QCoro::Task<QVariant> showNumberInputDialog(
    QString title, QString preset, std::function<void(double)> onAccept, bool isUseGetBack = false);
