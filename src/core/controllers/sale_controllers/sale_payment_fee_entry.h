#pragma once

#include <QString>
#include <optional>

// The state of the manual fee entry: percent or amount mode and the fee being keyed on the sale keypad. It
// lives as long as its dialog.
struct SalePaymentFeeEntry
{
    struct Accepted
    {
        bool isPercent = true;
        double value = 0.0;
    };

    bool isPercent = true;
    bool isFirstInput = true;
    QString feeText = QStringLiteral("0");

    // A keypad key: the first one replaces the text; later ones are appended as they come.
    void onValueChanged(const QString &key);
    // The back key: the text goes back to "0" and the next key replaces it.
    void onClearValuePressed();
    // The fee when it may be taken; otherwise the refusal's warning has been shown and nothing is given.
    std::optional<Accepted> accept() const;
};
