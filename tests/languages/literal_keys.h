#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// Finds, in the program's sources, every key written as a literal where it reaches the translation
// lookup: translate("key"), a literal in either branch of a condition given to it, and literals given to
// the helpers that hand one of their own text parameters straight to translate (a local lambda such as
// t("key"), or a function such as saleAppBarAction("more_options", ...)).
namespace literal_keys {

// Key -> the files that use it, for every .cpp and .h under the folder.
QMap<QString, QStringList> scan(const QString &sourceRoot);

} // namespace literal_keys
