#pragma once

#include <QString>
#include <stdexcept>

class BoolParseError : public std::runtime_error
{
public:
    explicit BoolParseError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

namespace BoolParsing {
// "true" or "false" in any letter case; any other text throws BoolParseError with the message
// "\"<text>\" can not be parsed to boolean.".
bool parseBool(const QString &text);
} // namespace BoolParsing
