#pragma once

#include <QValidator>

// Lets a line edit take only a decimal number: other characters are dropped, a change that leaves
// something that is not a number (a second ".", a lone ".") is refused.
class NumericTextValidator : public QValidator
{
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};
