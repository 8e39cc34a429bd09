/*
 * Checks the English and Khmer text tables, the lookup that picks between them and the word breaks
 * put into Khmer text. The expected English is rebuilt from language_rules, while the Khmer table
 * is checked for its keys, script, placeholders and outer blanks. The lookup tests set the current
 * language and then call translate. Another test scans the program's sources for literal keys and
 * requires both tables to hold them. The current language is shared state, so cleanup puts it back
 * to Khmer between tests.
 */
#include "core/languages/khmer_word_breaks.h"
#include "core/languages/language.h"
#include "language_rules.h"
#include "literal_keys.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// Tries the rules from most to least specific: a text given in full, a key that is its own text,
// sentence case, then a capital on every word. A key listed under two rules follows the earlier
// one.
QString expectedEnglish(const QString &key)
{
    // Built on the first call and kept, as this function runs for each key of the table.
    static const QHash<QString, QString> explicitTexts = [] {
        QHash<QString, QString> h;
        for (const auto &[k, v] : language_rules::explicitTexts())
            h.insert(k, v);
        return h;
    }();
    if (explicitTexts.contains(key))
        return explicitTexts.value(key);
    if (language_rules::selfNamedKeys().contains(key))
        return key;
    QStringList words = key.split(QLatin1Char('_'));
    // Just the first word is raised: under this rule "receipt_list" would give "Receipt list",
    // under the next one "Receipt List".
    if (language_rules::sentenceCaseKeys().contains(key)) {
        words.first()[0] = words.first()[0].toUpper();
        return words.join(QLatin1Char(' '));
    }
    // Each word needs at least one letter, so a key that gets here must not start or end with an
    // underscore or have two in a row.
    for (QString &w : words)
        w[0] = w[0].toUpper();
    return words.join(QLatin1Char(' '));
}

// Returns the placeholders sorted, because a translation may name them in another order. Repeats
// are kept, so a placeholder used twice in one language must be used twice in the other.
QStringList placeholders(const QString &text)
{
    // A name ends at the first character that is not a small Latin letter: "#@number" gives
    // "@number".
    static const QRegularExpression re(QStringLiteral("@[a-z]+"));
    QStringList found;
    for (auto it = re.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    found.sort();
    return found;
}

// True as soon as one character lies in the Khmer Unicode block, so mixed Khmer and Latin text
// passes.
bool hasKhmerScript(const QString &text)
{
    return std::any_of(
        text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x1780 && c.unicode() <= 0x17FF; });
}

} // namespace

class TstLanguage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after every test function and every data row, also after a failed one, so
    // a language set by one does not reach the next.
    void cleanup() { Language::setCurrent(QStringLiteral("kh")); }

    void englishTableFollowsTheRules();
    void khmerTableHasEveryKeyWithTheSamePlaceholders();
    void tablesByLocaleName();
    void languageCodeChoosesTheTable_data();
    void languageCodeChoosesTheTable();
    void lookup_data();
    void lookup();
    void everyLiteralKeyHasATextInBothTables();
    void khmerBreaksBetweenWords_data();
    void khmerBreaksBetweenWords();
    void khmerLabelsCarryTheirWordBreaks();
};

void TstLanguage::englishTableFollowsTheRules()
{
    const QStringList all = language_rules::allKeys();
    // A set drops duplicates, so equal sizes mean that no key is listed twice. The size checks on
    // both tables depend on this.
    QCOMPARE(QSet<QString>(all.cbegin(), all.cend()).size(), all.size());
    // Pins the length of the list, so adding or removing a sentence-case key means changing this
    // number too.
    QCOMPARE(language_rules::sentenceCaseKeys().size(), 44);

    const auto &en = enLanguage();
    // Together with the contains check on each key, the equal size shows that the table has no key
    // beyond the listed ones.
    QCOMPARE(en.size(), all.size() - language_rules::khmerOnlyKeys().size());
    for (const QString &key : all) {
        if (language_rules::khmerOnlyKeys().contains(key)) {
            QVERIFY2(!en.contains(key), qPrintable(key));
            continue;
        }
        QVERIFY2(en.contains(key), qPrintable(key));
        QCOMPARE(en.value(key), expectedEnglish(key));
    }
}

void TstLanguage::khmerTableHasEveryKeyWithTheSamePlaceholders()
{
    const auto &kh = khLanguage();
    const auto &en = enLanguage();
    const QStringList all = language_rules::allKeys();
    // As above, the size rules out extra keys and the loop rules out missing ones.
    QCOMPARE(kh.size(), all.size());
    // Latin words that a Khmer screen shows as they are
    const QSet<QString> latinOnly { QStringLiteral("english"), QStringLiteral("orlix"), QStringLiteral("pos"),
        QStringLiteral("wifi") };
    for (const QString &key : all) {
        QVERIFY2(kh.contains(key), qPrintable(key));
        const QString text = kh.value(key);
        QVERIFY2(!text.trimmed().isEmpty(), qPrintable(key));
        QVERIFY2(latinOnly.contains(key) || hasKhmerScript(text), qPrintable(key + QStringLiteral(": ") + text));
        // Empty for a key that only the Khmer table has. The checks below then require its Khmer
        // text to have no placeholder and no blank at either end.
        const QString english = en.value(key);
        QVERIFY2(placeholders(text) == placeholders(english), qPrintable(key));
        // callers rely on the blanks at either end
        QCOMPARE(text.startsWith(QLatin1Char(' ')), english.startsWith(QLatin1Char(' ')));
        QCOMPARE(text.endsWith(QLatin1Char(' ')), english.endsWith(QLatin1Char(' ')));
    }
    // the status keys of failed calls are keys of both tables
    for (const char *status :
        { "success", "created", "no_content", "bad_request", "unauthorized", "forbidden", "not_found",
            "connection_timeout", "conflict", "internal_server_error", "you_are_no_internet_connection", "error" }) {
        // These keys are spelled out here, apart from the rules' key list, so dropping one from
        // the list and the tables together still fails.
        QVERIFY(en.contains(QLatin1String(status)));
        QVERIFY(kh.contains(QLatin1String(status)));
    }
}

void TstLanguage::tablesByLocaleName()
{
    const auto &keys = Language::keys();
    // The size check makes sure there is no third locale beside the two compared below.
    QCOMPARE(keys.size(), 2);
    QCOMPARE(keys.value(QStringLiteral("en_US")), enLanguage());
    QCOMPARE(keys.value(QStringLiteral("kh_KHM")), khLanguage());
}

void TstLanguage::languageCodeChoosesTheTable_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("locale");
    QTest::newRow("en") << "en"
                        << "en_US";
    QTest::newRow("kh") << "kh"
                        << "kh_KHM";
    // Just the exact code "en" selects English. An unknown code, an empty one and one in capitals
    // are all expected to give the Khmer table.
    QTest::newRow("fr") << "fr"
                        << "kh_KHM";
    QTest::newRow("empty") << ""
                           << "kh_KHM";
    QTest::newRow("EN is not en") << "EN"
                                  << "kh_KHM";
}

void TstLanguage::languageCodeChoosesTheTable()
{
    QFETCH(QString, code);
    QFETCH(QString, locale);
    Language::setCurrent(code);
    QCOMPARE(Language::currentLocale(), locale);
    // One lookup shows that translate follows the chosen locale. The Khmer rows compare with the
    // table's plain text, so they need a word for "yes" that takes no breaks.
    QCOMPARE(translate(QStringLiteral("yes")), Language::keys().value(locale).value(QStringLiteral("yes")));
}

void TstLanguage::lookup_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("withParams");
    QTest::addColumn<TranslationParams>("params");
    QTest::addColumn<QString>("expected");

    const TranslationParams none;
    // A key missing from the current table comes back as it is, even when the other table has it;
    // there is no fallback from English to Khmer.
    QTest::newRow("khmer-only key under English shows the key") << "en"
                                                                << "add_tip" << false << none << "add_tip";
    QTest::newRow("khmer-only key under Khmer")
        << "kh"
        << "add_tip" << false << none << khmerWordBreaks(khLanguage().value("add_tip"));
    // Text that is no key passes through unchanged, so a message can be handed to translate
    // without knowing whether it is a key.
    QTest::newRow("unknown key, English") << "en"
                                          << "Server is busy" << false << none << "Server is busy";
    QTest::newRow("unknown key, Khmer") << "kh"
                                        << "Server is busy" << false << none << "Server is busy";
    QTest::newRow("sale-type name as key") << "en"
                                           << "Dine in" << false << none << "Dine in";
    QTest::newRow("leading blank kept") << "en"
                                        << "clear_all" << false << none << " Clear All";
    QTest::newRow("trailing blank kept") << "en"
                                         << "coupon_can_not_top_up_over" << false << none
                                         << "Coupon not allow top-up over amount ";
    // Without parameters the placeholder stays visible in the text.
    QTest::newRow("placeholder without params") << "en"
                                                << "sale_number" << false << none << "Sale Number #@number";
    QTest::newRow("placeholder filled") << "en"
                                        << "sale_number" << true << TranslationParams { { "number", "S-0042" } }
                                        << "Sale Number #S-0042";
    // The breaks fall between the Khmer words, and the blank, the "#" and the number get none.
    QTest::newRow("Khmer placeholder filled")
        << "kh"
        << "sale_number" << true << TranslationParams { { "number", "42" } }
        << QStringLiteral("លេខ") + QChar(0x200B) + QStringLiteral("ការ") + QChar(0x200B) + QStringLiteral("លក់ #42");
    // A parameter with no placeholder in the text is ignored and not appended.
    QTest::newRow("text without placeholder unchanged")
        << "en"
        << "cash_cannot_greater_than_current_balance" << true << TranslationParams { { "amount", "5" } }
        << "Case cannot greater than current balance";
    QTest::newRow("two lines") << "en"
                               << "please_close_working_day_if_you_want_to_start_new_working_day" << true
                               << TranslationParams { { "date", "2024-01-05" }, { "continue", "Continue?" } }
                               << "Report will be save on 2024-01-05 \n Continue?";
    // A placeholder without an entry is left standing; it is neither emptied nor removed.
    QTest::newRow("unnamed placeholder stays")
        << "en"
        << "closed_by_on" << true << TranslationParams { { "by", "Dara" } } << "Closed : by Dara on @on";
    // The first entry turns "by @by on @on" into "by @on on @on", and the second then replaces
    // both. A value that itself contains a placeholder is thus filled by a later entry.
    QTest::newRow("entries apply in order")
        << "en"
        << "closed_by_on" << true << TranslationParams { { "by", "@on" }, { "on", "Monday" } }
        << "Closed : by Monday on Monday";
    QTest::newRow("two placeholders") << "en"
                                      << "membership_card_apply" << true
                                      << TranslationParams { { "code", "M1" }, { "discount", "10" } }
                                      << "Membership Card M1 has been applied. Discount 10 %";
}

void TstLanguage::lookup()
{
    QFETCH(QString, code);
    QFETCH(QString, key);
    QFETCH(bool, withParams);
    QFETCH(TranslationParams, params);
    QFETCH(QString, expected);
    Language::setCurrent(code);
    // The flag picks the overload, so the lookup without parameters is tested as its own call and
    // not as one with an empty list.
    QCOMPARE(withParams ? translate(key, params) : translate(key), expected);
}

void TstLanguage::everyLiteralKeyHasATextInBothTables()
{
    // The folder is a macro that the build has to define. The minimum count and the sample keys
    // below guard against a scan that finds little or nothing, since the loop over the keys would
    // then pass without checking much.
    const QMap<QString, QStringList> keys = literal_keys::scan(QStringLiteral(ORLIX_SOURCE_DIR));
    // The scan reaches each form a key is written in: a plain lookup, a condition's branches, a helper
    // function's parameter and a local lambda's.
    QVERIFY(keys.size() > 400);
    for (const char *key :
        { "receipt_list", "synced", "more_options", "remaining_amount_cannot_more_than_zero", "view_sale_product" }) {
        QVERIFY2(keys.contains(QLatin1String(key)), key);
    }
    // Failures are gathered and reported together, so one run lists every key that lacks a text
    // and the files that use it.
    QStringList missing;
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        const bool inEnglish = enLanguage().contains(it.key());
        const bool inKhmer = khLanguage().contains(it.key());
        if (!inEnglish || !inKhmer) {
            missing << QStringLiteral("\"%1\" (%2%3) in %4")
                           .arg(it.key(), inEnglish ? QString() : QStringLiteral("no English "),
                               inKhmer ? QString() : QStringLiteral("no Khmer"), it.value().join(QStringLiteral(", ")));
        }
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u'\n')));
}

void TstLanguage::khmerBreaksBetweenWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The zero-width space shows nothing but lets a line wrap at that point, which Khmer needs
    // because it writes words without blanks between them.
    const QString zw(QChar(0x200B));
    // "kitchen message", "payment with print", "hold the bill": each word stays whole.
    QTest::newRow("kitchen message") << QStringLiteral(
        "សារទៅផ្ទះបាយ") << QStringLiteral("សារ") + zw + QStringLiteral("ទៅផ្ទះ") + zw + QStringLiteral("បាយ");
    QTest::newRow("words and a blank") << QStringLiteral(
        "លេខការលក់ #42") << QStringLiteral("លេខ") + zw + QStringLiteral("ការ") + zw + QStringLiteral("លក់ #42");
    // "change" and "password" (one word), then Latin.
    QTest::newRow("Latin next to Khmer") << QStringLiteral("ប្តូរលេខសម្ងាត់ WIFI")
                                         << QStringLiteral("ប្តូរ") + zw + QStringLiteral("លេខសម្ងាត់ WIFI");
    // Text without Khmer letters, and empty text, must come back unchanged.
    QTest::newRow("English") << QStringLiteral("Kitchen Message") << QStringLiteral("Kitchen Message");
    QTest::newRow("empty") << QString() << QString();
}

void TstLanguage::khmerBreaksBetweenWords()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The given text must hold no zero-width space of its own, since the next check removes them
    // all before it compares.
    QCOMPARE(khmerWordBreaks(text), expected);
    // Only zero-width spaces are added: the letters are those given.
    QCOMPARE(khmerWordBreaks(text).remove(QChar(0x200B)), text);
}

void TstLanguage::khmerLabelsCarryTheirWordBreaks()
{
    const QString key = QStringLiteral("kitchen_message");
    Language::setCurrent(QStringLiteral("kh"));
    QCOMPARE(translate(key), khmerWordBreaks(khLanguage().value(key)));
    QVERIFY(translate(key).contains(QChar(0x200B)));
    // The expected text is broken first and filled in afterwards, so the breaks come from the
    // table's text and not from the value put in.
    QCOMPARE(translate(QStringLiteral("sale_number"), { { QStringLiteral("number"), QStringLiteral("42") } }),
        khmerWordBreaks(khLanguage().value(QStringLiteral("sale_number")))
            .replace(QStringLiteral("@number"), QStringLiteral("42")));
    // A text that becomes part of a record keeps the table's letters only.
    QCOMPARE(translateAsData(key), khLanguage().value(key));
    // Under English, translate must return the table's text exactly, with no breaks added.
    Language::setCurrent(QStringLiteral("en"));
    QCOMPARE(translate(key), enLanguage().value(key));
}

// Runs on a core application without a window system, so the test needs no display. The moc file
// is included because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TstLanguage)
#include "tst_language.moc"
