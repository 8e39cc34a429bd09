#pragma once

#include <QString>
#include <string>

// Text between the JSON library's UTF-8 strings and Qt's.
namespace std_text {

inline QString toQ(const std::string &s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

inline std::string toStd(const QString &s)
{
    return s.toStdString();
}

} // namespace std_text
