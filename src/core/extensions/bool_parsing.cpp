/*
 * Matches a lower-cased copy of the text, so "TRUE" is accepted, but blanks are not trimmed and "
 * true" throws, quoting the text as given.
 */
#include "core/extensions/bool_parsing.h"

BoolParseError::BoolParseError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message)
{
}

bool BoolParsing::parseBool(const QString &text)
{
    const QString lower = text.toLower();
    if (lower == QLatin1String("true"))
        return true;
    if (lower == QLatin1String("false"))
        return false;
    throw BoolParseError(QLatin1Char('"') + text + QLatin1Char('"') + QStringLiteral(" can not be parsed to boolean."));
}
