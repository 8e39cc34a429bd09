/*
 * Passes each edit through filterNumericInput: no result refuses the edit, and a different result
 * replaces the input.
 */
#include "ui/widgets/text_input/numeric_text_validator.h"

#include "core/controllers/widget_controllers/numeric_text_filter.h"

QValidator::State NumericTextValidator::validate(QString &input, int &pos) const
{
    const std::optional<QString> kept = filterNumericInput(input);
    if (!kept)
        return Invalid;
    if (*kept != input) {
        // keep the cursor after the same accepted characters
        int dropped = 0;
        // Counts only dropped characters before the cursor: "1a2" with the cursor at 3 becomes
        // "12" with the cursor at 2.
        for (int i = 0; i < pos && i < input.size(); ++i) {
            const QChar c = input.at(i);
            if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.')))
                ++dropped;
        }
        pos -= dropped;
        input = *kept;
    }
    return Acceptable;
}
