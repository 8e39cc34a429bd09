#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <cstddef>
#include <utility>

// Placeholder name (without "@") and value, applied in list order.
using TranslationParams = QList<std::pair<QString, QString>>;

// The two fixed translation tables and the one current choice between them.
class Language
{
public:
    static inline const QString englishLocale = QStringLiteral("en_US");
    static inline const QString khmerLocale = QStringLiteral("kh_KHM");

    // Locale name to table: "en_US" -> English, "kh_KHM" -> Khmer.
    static const QHash<QString, QHash<QString, QString>> &keys();

    // "en" selects English; any other code, the empty one included, selects Khmer.
    static void setCurrent(const QString &languageCode);
    static QString currentLocale(); // "kh_KHM" until a language is set
    static const QHash<QString, QString> &currentTable();
};

const QHash<QString, QString> &enLanguage();
const QHash<QString, QString> &khLanguage();

// The text of a key in the current table, as drawn: Khmer carries a zero-width space at each word
// boundary so that a wrapped label breaks between words. A key the table lacks shows as itself (no
// fallback to the other table). A text that becomes data (saved on a record, sent, printed, or compared
// with data) takes translateAsData instead.
QString translate(const QString &key);
// The same, then every "@name" of each entry replaced by its value, entry by entry.
QString translate(const QString &key, const TranslationParams &params);
// The text of a key as the table holds it, without the word breaks drawn Khmer carries.
QString translateAsData(const QString &key);

namespace language_detail {
// Builds a table from alternating key and text items (UTF-8).
QHash<QString, QString> buildTable(const char *const *items, std::size_t count);
// The texts of the terminal's own checks and warnings, per language (check_texts.cpp), and a base table with them.
QHash<QString, QString> englishCheckTexts();
QHash<QString, QString> khmerCheckTexts();
QHash<QString, QString> withCheckTexts(QHash<QString, QString> base, const QHash<QString, QString> &checks);
} // namespace language_detail
