#pragma once

#include <QString>
#include <optional>

// The rule of a field that only takes a decimal number: characters other than digits and "." are
// dropped from the new text; the change is refused (nullopt) when the rest is neither empty nor a
// decimal number, so a second "." or a lone "." is refused.
std::optional<QString> filterNumericInput(const QString &newText);
bool isDecimalText(const QString &text);
