// The fast readers of the menu and placement replies against the library's own parser and the records'
// readers: whatever the text, both accept it with the same records, or both refuse it for the same reason
// (text that is not a readable query reply, or readable JSON whose records have the wrong shape). Checked on
// a table of broken texts and on mutations of the back office's real replies.

#include "back_office.h"

#include "core/models/json_depth.h"
#include "core/models/product_models/menu_model.h"
#include "core/models/product_models/product_fast_reader.h"
#include "core/models/product_models/product_menu_model.h"
#include "core/services/load_data_service/load_data_service.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

#include <array>
#include <random>

namespace {

// The table below passes these as ints, so a failed comparison in brokenTexts prints them by
// position: Records is 0, Unreadable 1, BadRecords 2.
enum class Verdict { Records, Unreadable, BadRecords };

// What one reader made of one text. Two refusals are equal when their verdicts are, since the
// records stay empty then; two readings are equal only when the records written back match byte
// for byte. A difference in something the writer does not put out would therefore go unnoticed.
struct Outcome
{
    Verdict verdict = Verdict::Unreadable;
    QByteArray records; // the records as written back, when read

    bool operator==(const Outcome &) const = default;
};

// Text for failure messages only. It shows at most the first 300 bytes of the records, so two
// outcomes that differ further on get the same description; equality has to be tested on the
// Outcome itself.
QString describe(const Outcome &o)
{
    switch (o.verdict) {
    case Verdict::Records:
        return QStringLiteral("records ") + QString::fromUtf8(o.records.left(300));
    case Verdict::Unreadable:
        return QStringLiteral("unreadable");
    case Verdict::BadRecords:
        return QStringLiteral("records of the wrong shape");
    }
    return {};
}

template <class T> QByteArray written(const std::vector<T> &list)
{
    return json::dumpUtf8(json::writeList(list));
}

// What the library's parser and T::fromJson make of a reply, with the client's nesting bound.
template <class T> Outcome byLibrary(const QByteArray &body)
{
    // Text nested too deeply is refused before the parser sees it, and counts as unreadable rather
    // than as records of the wrong shape.
    if (!json::depthWithin(std::string_view(body.constData(), size_t(body.size()))))
        return { Verdict::Unreadable, {} };
    Json reply;
    try {
        reply = Json::parse(body.cbegin(), body.cend());
    } catch (const nlohmann::json::exception &) {
        // The base class is caught because the parser has more than one way to refuse: bad syntax
        // is a parse error, while a number such as 1e999 is reported as out of range.
        return { Verdict::Unreadable, {} };
    }
    if (!reply.is_object())
        return { Verdict::Unreadable, {} };
    // When the key is repeated, the parsed object holds the last value given, so an earlier list
    // has no say here. A reply with no list, or with null in its place, is unreadable.
    const auto value = reply.find("value");
    if (value == reply.end() || value->is_null())
        return { Verdict::Unreadable, {} };
    try {
        return { Verdict::Records, written(json::toList<T>(*value, "value")) };
    } catch (const JsonError &) {
        // Only JsonError stands for a wrong shape. An exception of another kind leaves the
        // function instead of being turned into a verdict.
        return { Verdict::BadRecords, {} };
    }
}

template <class T> Outcome byFastReader(const QByteArray &body, std::vector<T> (*read)(const QByteArray &))
{
    try {
        return { Verdict::Records, written(read(body)) };
    } catch (const json::MalformedJson &) {
        // This handler stands before the one for JsonError because the first that matches is
        // taken; unreadable text must not end up as BadRecords should the one type derive from the
        // other.
        return { Verdict::Unreadable, {} };
    } catch (const JsonError &) {
        return { Verdict::BadRecords, {} };
    }
}

Outcome menusByLibrary(const QByteArray &body)
{
    return byLibrary<MenuModel>(body);
}
Outcome menusByFastReader(const QByteArray &body)
{
    return byFastReader<MenuModel>(body, product_reader::menusFromReply);
}
Outcome placementsByLibrary(const QByteArray &body)
{
    return byLibrary<ProductMenuModel>(body);
}
Outcome placementsByFastReader(const QByteArray &body)
{
    return byFastReader<ProductMenuModel>(body, product_reader::productMenusFromReply);
}

// Waits up to 20 seconds while events are processed, which the request needs in order to progress.
// Returns an empty array on a timeout or a network error, and leaves it to the caller to notice.
QByteArray fetch(QNetworkAccessManager &nam, const QString &url)
{
    std::unique_ptr<QNetworkReply> reply(nam.get(QNetworkRequest(QUrl(url))));
    if (!QTest::qWaitFor([&]() { return reply->isFinished(); }, 20000) || reply->error() != QNetworkReply::NoError)
        return {};
    return reply->readAll();
}

// One random change to a text: a byte replaced, dropped or put in, a snippet put in, the text cut short or a
// piece of it repeated elsewhere. Half the changes fall on the brackets, commas, colons and quotes.
QByteArray mutate(const QByteArray &text, std::mt19937 &random, QString &how)
{
    // Bytes that matter to a JSON reader: quotes, escapes, brackets, the letters of numbers and
    // literals, blanks, a control character, and bytes that break UTF-8 when they stand alone.
    static const QByteArray kBytes("\"\\{}[],:0-.eE+tfnul \t\x01\x7f\xff\xc3");
    static const std::array<QByteArray, 20> kSnippets { "\"", "\\", "\\u", "\\ud800", "\\u12G4", ",", ":", "]", "}",
        "[", "{", "tru", "nul", "1e999", "-", "01", "18446744073709551615", "\"x\":1,", "\xff", "\"\\x\"" };
    // A plain remainder instead of a standard distribution: the generator's numbers are fixed by
    // the C++ standard, a distribution's are not, so one seed gives the same picks with every
    // library. The argument must not be 0, hence the text given to mutate must not be empty.
    const auto pick = [&](std::size_t n) { return std::size_t(random() % n); };
    std::vector<qsizetype> structural;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (QByteArrayView("{}[],:\"").contains(text[i]))
            structural.push_back(i);
    }
    // The position is always that of an existing byte. Insertions thus go before a byte and never
    // after the last one, and a cut always removes at least one byte, or the whole text at 0.
    const qsizetype at = (random() % 2 && !structural.empty()) ? structural[pick(structural.size())]
                                                               : qsizetype(pick(size_t(text.size())));
    QByteArray out = text;
    // The order of the draws is part of what the seed reproduces: one more or one fewer call to
    // the generator changes every later mutation of the run.
    switch (random() % 6) {
    case 0: {
        const char c = kBytes[qsizetype(pick(size_t(kBytes.size())))];
        out[at] = c;
        // The cast to uchar keeps a byte such as 0xff from being taken as a negative number where
        // char is signed.
        how = QStringLiteral("byte %1 replaced by 0x%2").arg(at).arg(uchar(c), 2, 16, QLatin1Char('0'));
        break;
    }
    case 1:
        out.remove(at, 1);
        how = QStringLiteral("byte %1 dropped").arg(at);
        break;
    case 2: {
        const char c = kBytes[qsizetype(pick(size_t(kBytes.size())))];
        out.insert(at, c);
        how = QStringLiteral("0x%2 put in at %1").arg(at).arg(uchar(c), 2, 16, QLatin1Char('0'));
        break;
    }
    case 3: {
        const QByteArray &snippet = kSnippets[pick(kSnippets.size())];
        out.insert(at, snippet);
        // Latin-1 maps each byte to one character, so a snippet that is not valid UTF-8 can still
        // be shown.
        how = QStringLiteral("\"%2\" put in at %1").arg(at).arg(QString::fromLatin1(snippet));
        break;
    }
    case 4:
        out.truncate(at);
        how = QStringLiteral("cut at %1").arg(at);
        break;
    default: {
        const qsizetype from = qsizetype(pick(size_t(text.size())));
        const qsizetype length = qsizetype(1 + pick(40));
        // Near the end of the text mid() gives only what is left, so fewer bytes than the length
        // in the description may be repeated.
        out.insert(at, text.mid(from, length));
        how = QStringLiteral("%1 bytes from %2 repeated at %3").arg(length).arg(from).arg(at);
        break;
    }
    }
    return out;
}

// A well-formed record, so that in the rows using it the verdict comes from what surrounds it.
const QByteArray kMenu = "{\"id\":2,\"parent_id\":1,\"menu_name_en\":\"Food\",\"sort_order\":1}";

} // namespace

// The back office is asked once, in initTestCase; the tests then only read the two stored replies,
// so they can run in any order or alone.
class TstMenuReplyAgreement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_backOffice.listen() != 0);
        QNetworkAccessManager nam;
        m_menus = fetch(nam, m_backOffice.baseUrl() + QStringLiteral("Menu"));
        m_placements = fetch(nam, m_backOffice.baseUrl() + LoadDataService::productMenuQuery());
        // A failed fetch gives an empty array and stops here. Qt Test runs no test function after
        // a failed initTestCase, so mutate never gets an empty text.
        QVERIFY(m_menus.contains("\"value\""));
        QVERIFY(m_placements.contains("\"product_modifiers\""));
    }

    void brokenTexts_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("verdict"); // what both readers make of it as a menu reply

        // The count stays 1 however many records are passed; the last row puts in two and still
        // expects them to be read.
        const auto menus = [](const QByteArray &records) -> QByteArray {
            return "{\"@odata.count\":1,\"value\":[" + records + "]}";
        };
        const int records = int(Verdict::Records);
        const int unreadable = int(Verdict::Unreadable);
        const int badRecords = int(Verdict::BadRecords);

        // Members no record reads are still part of the text.
        QTest::newRow("a bad word in an unread member")
            << QByteArray("{\"value\":[{\"id\":1,\"x\":tru}]}") << unreadable;
        QTest::newRow("a bad \\u escape in an unread member") << menus("{\"id\":1,\"x\":\"\\u12G4\"}") << unreadable;
        QTest::newRow("a bad escape in an unread member") << menus("{\"id\":1,\"x\":\"\\x\"}") << unreadable;
        QTest::newRow("a lone surrogate in an unread member") << menus("{\"id\":1,\"x\":\"\\ud800\"}") << unreadable;
        QTest::newRow("a control character in an unread member") << menus("{\"id\":1,\"x\":\"a\tb\"}") << unreadable;
        // 0xc3 opens a two-byte sequence, and the quote after it cannot be its second byte.
        QTest::newRow("bad UTF-8 in an unread member") << menus("{\"id\":1,\"x\":\"\xc3\"}") << unreadable;
        QTest::newRow("a missing comma in an unread list") << menus("{\"id\":1,\"x\":[1 2]}") << unreadable;
        QTest::newRow("a trailing comma in an unread list") << menus("{\"id\":1,\"x\":[1,]}") << unreadable;
        QTest::newRow("a missing colon in an unread object") << menus("{\"id\":1,\"x\":{\"a\" 1}}") << unreadable;
        QTest::newRow("a key that is no text in an unread object") << menus("{\"id\":1,\"x\":{1:2}}") << unreadable;
        QTest::newRow("a leading zero in an unread number") << menus("{\"id\":1,\"x\":01}") << unreadable;
        QTest::newRow("a bare minus in an unread member") << menus("{\"id\":1,\"x\":-}") << unreadable;
        QTest::newRow("a bad escape in a key") << menus("{\"id\":1,\"\\q\":1}") << unreadable;
        // The members around the list.
        QTest::newRow("a bad word in the count")
            << QByteArray("{\"@odata.count\":tru,\"value\":[" + kMenu + "]}") << unreadable;
        QTest::newRow("a bad escape in the context")
            << QByteArray("{\"@odata.context\":\"\\x\",\"value\":[" + kMenu + "]}") << unreadable;
        QTest::newRow("bad UTF-8 in the context")
            << QByteArray("{\"@odata.context\":\"\xff\",\"value\":[" + kMenu + "]}") << unreadable;
        QTest::newRow("a control character in a key around the list")
            << QByteArray("{\"a\x01\":1,\"value\":[" + kMenu + "]}") << unreadable;
        QTest::newRow("a broken list given before the last value")
            << QByteArray("{\"value\":[{\"id\":tru}],\"value\":[" + kMenu + "]}") << unreadable;
        // Differs from the row above in that the earlier list is valid JSON. A reader may not
        // report a wrong shape until it knows that no later list replaces this one.
        QTest::newRow("records of the wrong shape given before the last value")
            << QByteArray("{\"value\":[{\"id\":\"x\"}],\"value\":[" + kMenu + "]}") << records;
        // Cut short: unreadable, whatever the records read before the cut.
        QTest::newRow("cut inside a record") << QByteArray("{\"value\":[" + kMenu + ",{\"id\":") << unreadable;
        // The wrong shape comes first in the text, yet the cut decides: a reader that meets a bad
        // record must still check the rest before choosing its reason.
        QTest::newRow("cut after a record of the wrong shape")
            << QByteArray("{\"value\":[{\"id\":\"x\"},{\"id\":") << unreadable;
        QTest::newRow("cut after the list") << QByteArray("{\"value\":[" + kMenu + "],\"@odata.count\":") << unreadable;
        QTest::newRow("cut before the last brace") << QByteArray("{\"value\":[" + kMenu + "]") << unreadable;
        // Numbers.
        QTest::newRow("an id of 2^64-1") << menus("{\"id\":18446744073709551615}") << badRecords;
        QTest::newRow("an id of 2^63") << menus("{\"id\":9223372036854775808}") << badRecords;
        // 18446744073709551616 is 2^64, one more than an unsigned 64-bit integer holds. The
        // library keeps it as a floating-point number, which is no id but does no harm in an
        // unread member, as a row below shows.
        QTest::newRow("an id beyond 64 bits") << menus("{\"id\":18446744073709551616}") << badRecords;
        QTest::newRow("an id of -0") << menus("{\"id\":-0}") << records;
        // Valid by the JSON grammar, but the library refuses a number too large for a finite
        // double, even where no record reads it.
        QTest::newRow("a number beyond a double in an unread member") << menus("{\"id\":1,\"x\":1e999}") << unreadable;
        QTest::newRow("an integer beyond 64 bits in an unread member")
            << menus("{\"id\":1,\"x\":18446744073709551616}") << records;
        // Texts the fast reader may leave to the library, read all the same.
        QTest::newRow("a key twice, first of the wrong type") << menus("{\"id\":\"x\",\"id\":1}") << records;
        QTest::newRow("a byte order mark") << QByteArray("\xef\xbb\xbf{\"value\":[" + kMenu + "]}") << records;
        QTest::newRow("an escaped key spelling value, a bad record")
            << QByteArray("{\"valu\\u0065\":[{\"id\":\"x\"}]}") << badRecords;
        // The length is given because the constructor would otherwise stop at the NUL: 12 bytes of
        // text and the NUL make 13.
        QTest::newRow("a NUL after the reply")
            << QByteArray("{\"value\":[]}\0", 13) << records; // the end, to the library
        // Some C functions count a vertical tab as white space; JSON allows only space, tab, line
        // feed and carriage return.
        QTest::newRow("a vertical tab between records")
            << QByteArray("{\"value\":[" + kMenu + ",\v" + kMenu + "]}") << unreadable;
        QTest::newRow("plain") << menus(kMenu + "," + kMenu) << records;
    }
    void brokenTexts()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, verdict);
        const Outcome expected = menusByLibrary(body);
        // The library is held to the table first, so a wrong expectation in a row shows up apart
        // from a disagreement between the readers.
        QCOMPARE(int(expected.verdict), verdict);
        const Outcome got = menusByFastReader(body);
        // Descriptions are compared first for a readable message, then the whole outcomes, for
        // records longer than a description shows.
        QCOMPARE(describe(got), describe(expected));
        QVERIFY(got == expected);
        // The table's verdict is for menus, so for placements only the agreement of the two
        // readers is checked.
        QCOMPARE(describe(placementsByFastReader(body)), describe(placementsByLibrary(body)));
    }

    void realRepliesReadAlike_data()
    {
        QTest::addColumn<bool>("placements");
        QTest::newRow("menus") << false;
        QTest::newRow("placements") << true;
    }
    void realRepliesReadAlike()
    {
        QFETCH(bool, placements);
        const QByteArray body = placements ? m_placements : m_menus;
        const auto library = placements ? placementsByLibrary : menusByLibrary;
        const auto fast = placements ? placementsByFastReader : menusByFastReader;
        const Outcome expected = library(body);
        QCOMPARE(int(expected.verdict), int(Verdict::Records));
        QVERIFY(fast(body) == expected);

        // A fixed seed, so a failure comes back on every run.
        std::mt19937 random(placements ? 5701 : 5702);
        int refused = 0;
        for (int i = 0; i < kMutations; ++i) {
            QString how;
            // Every mutation starts from the real reply, not from the one before, so each text has
            // a single change and the message describes it fully.
            const QByteArray mutated = mutate(body, random, how);
            const Outcome want = library(mutated);
            const Outcome got = fast(mutated);
            if (!(got == want)) {
                // The three texts go into one arg() call, so a percent sign and digit within the
                // records are not taken for a place marker. QFAIL returns, so the first
                // disagreement ends the run.
                QFAIL(qPrintable(QStringLiteral("mutation %1 (%2): the library gives %3, the fast reader %4")
                                     .arg(i)
                                     .arg(how, describe(want), describe(got))));
            }
            // Both kinds of refusal count. With 1500 mutations, at least 751 must be refused.
            refused += want.verdict != Verdict::Records;
        }
        // Most mutations break the text; the comparison must not be between two readers that accept all.
        QVERIFY2(refused > kMutations / 2, qPrintable(QString::number(refused)));
    }

private:
    static constexpr int kMutations = 1500;
    BackOffice m_backOffice;
    QByteArray m_menus;
    QByteArray m_placements;
};

// Runs without a GUI, but with the core application object that the network classes need for their
// events.
QTEST_GUILESS_MAIN(TstMenuReplyAgreement)
#include "tst_menu_reply_agreement.moc"
