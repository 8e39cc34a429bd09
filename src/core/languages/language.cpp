/*
 * Keeps the current language as one flag and looks texts up in the matching table. setCurrent sets
 * the flag, translate reads the table and adds word breaks to Khmer, and the overload with
 * parameters fills placeholders into that result. buildTable makes tables from arrays of
 * alternating keys and texts.
 */
#include "core/languages/language.h"

#include "core/languages/khmer_word_breaks.h"

#include <QMutex>

namespace {
bool g_english = false; // the first start shows Khmer
} // namespace

const QHash<QString, QHash<QString, QString>> &Language::keys()
{
    static const QHash<QString, QHash<QString, QString>> tables {
        { englishLocale, enLanguage() },
        { khmerLocale, khLanguage() },
    };
    return tables;
}

void Language::setCurrent(const QString &languageCode)
{
    g_english = languageCode == QLatin1String("en");
}

QString Language::currentLocale()
{
    return g_english ? englishLocale : khmerLocale;
}

const QHash<QString, QString> &Language::currentTable()
{
    return g_english ? enLanguage() : khLanguage();
}

QString translate(const QString &key)
{
    const auto &table = Language::currentTable();
    const auto it = table.constFind(key);
    if (it == table.constEnd())
        return key;
    if (g_english)
        return it.value();
    // Khmer texts carry their word boundaries so that a wrapped label breaks between words; the table
    // is fixed, so each text is broken once.
    static QHash<QString, QString> broken;
    // The hash of broken texts is shared by all callers, so the lock covers the lookup, the insert
    // and the copy of the result.
    static QMutex guard;
    const QMutexLocker lock(&guard);
    auto done = broken.constFind(key);
    if (done == broken.constEnd())
        done = broken.insert(key, khmerWordBreaks(it.value()));
    return done.value();
}

QString translateAsData(const QString &key)
{
    return Language::currentTable().value(key, key);
}

QString translate(const QString &key, const TranslationParams &params)
{
    // Replacement is by plain text, one name after another: "@bill" also matches the start of
    // "@bills", so the longer name has to come first in params when a text holds both.
    QString text = translate(key);
    for (const auto &[name, value] : params)
        text.replace(QLatin1Char('@') + name, value);
    return text;
}

QHash<QString, QString> language_detail::buildTable(const char *const *items, std::size_t count)
{
    QHash<QString, QString> table;
    table.reserve(qsizetype(count / 2));
    for (std::size_t i = 0; i + 1 < count; i += 2)
        table.insert(QString::fromUtf8(items[i]), QString::fromUtf8(items[i + 1]));
    return table;
}
