#pragma once

#include <QList>
#include <QPair>
#include <QString>

// How the English texts are made, written out independently of the tables under test.
namespace language_rules {

// Every key of the Khmer table, in order; the English table has all but khmerOnlyKeys().
QList<QString> allKeys();
QList<QString> khmerOnlyKeys();
// Keys whose English text is given letter for letter.
QList<QPair<QString, QString>> explicitTexts();
// Keys shown as their words with only the first letter in upper case.
QList<QString> sentenceCaseKeys();
// Sale-type names that are their own text.
QList<QString> selfNamedKeys();

} // namespace language_rules
