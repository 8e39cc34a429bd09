// Posts whose outcome is not known: kept in the station's own store across a restart, settled by a read that a
// second read must confirm before "not there" counts, and matched by one rule for times and money. A store damaged
// on disk keeps every post it can read and names the rest; settling a post never drops a newer one.

#include "core/app/local_store.h"
#include "core/languages/language.h"
#include "core/writes/post_match.h"
#include "core/writes/unsettled_posts.h"
#include "fake_ui.h"
#include "models/test_registry.h"

#include <QLocalServer>

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;
using Answer = server_read::Answer<int>;

class TstUnsettledPosts : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    void restart()
    {
        LocalStore::closeAll();
        LocalStore::openAll(dir.path());
    }

    QString storePath() const { return dir.filePath(QString::fromUtf16(unsettled::kStoreName) + u".json"); }

    void writeStore(const QByteArray &bytes)
    {
        QFile f(storePath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // The start-up of a station over the store as it is on disk: what it says of the store.
    QString startUp()
    {
        LocalStore::closeAll();
        LocalStore::openAll(dir.path());
        std::optional<LocalStore::Unread> file;
        for (const LocalStore::Unread &u : LocalStore::takeUnread()) {
            if (u.file == QString::fromUtf16(unsettled::kStoreName) + u".json")
                file = u;
        }
        return unsettled::takeDamageNotice(file);
    }

    static Json entry(const char *kind, const char *key, const char *body, const char *id)
    {
        Json j = Json::object();
        j["kind"] = kind;
        j["key"] = key;
        j["body"] = body;
        j["context"] = Json::object();
        j["id"] = id;
        j["label"] = "cash_in";
        j["amount"] = "7.25";
        j["kept"] = 1717200000000000LL;
        return j;
    }

private Q_SLOTS:
    void initTestCase() { Language::setCurrent(QStringLiteral("en")); }
    void init()
    {
        QVERIFY(dir.isValid());
        restart();
        unsettled::setSecondReadDelay(0ms);
    }
    void cleanup()
    {
        for (const QString &kind :
            { QStringLiteral("sale"), QStringLiteral("cash_drawer"), QStringLiteral("expense") }) {
            for (const unsettled::Post &p : unsettled::all(kind))
                unsettled::drop(p);
        }
        LocalStore::closeAll();
        unsettled::setSecondReadDelay(1500ms);
        // What a damaged store set aside goes with it.
        for (const QString &kept : QDir(dir.path()).entryList({ QStringLiteral("*.bad*") }, QDir::Files))
            QFile::remove(dir.filePath(kept));
        unsettled::takeDamageNotice(std::nullopt);
    }

    // Leaving the page, signing out or a restart never forgets a kept post; each record has one.
    void aKeptPostOutlivesARestart()
    {
        unsettled::Post post { QStringLiteral("sale"), QStringLiteral("table:4"), QStringLiteral("{\"id\":1}") };
        post.context["known_ids"] = Json::array({ "a" });
        QVERIFY(unsettled::keep(post));
        QVERIFY(unsettled::keep({ QStringLiteral("cash_drawer"), QStringLiteral("drawer:1"), QStringLiteral("{}") }));
        // The same record posted again replaces the earlier one.
        post.body = QStringLiteral("{\"id\":2}");
        QVERIFY(unsettled::keep(post));
        restart();

        const std::optional<unsettled::Post> found = unsettled::find(QStringLiteral("sale"), QStringLiteral("table:4"));
        QVERIFY(found);
        QCOMPARE(found->body, QStringLiteral("{\"id\":2}"));
        QVERIFY(found->context["known_ids"] == Json::array({ "a" }));
        QCOMPARE(unsettled::all(QStringLiteral("sale")).size(), std::size_t(1));
        QVERIFY(!unsettled::find(QStringLiteral("sale"), QStringLiteral("table:5")));

        unsettled::drop(*found);
        restart();
        QVERIFY(!unsettled::find(QStringLiteral("sale"), QStringLiteral("table:4")));
        QCOMPARE(unsettled::all(QStringLiteral("cash_drawer")).size(), std::size_t(1));
    }

    // A post is kept as the text its tree dumps to, whatever its texts hold, and reads back the same after a restart.
    // A long text kept again (a road keeps its intent after each step) is written as it now is, even when only one
    // byte of it changed.
    void aKeptPostIsWrittenAsItsDump_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("copy"); // a text of its context
        const QString bill = QStringLiteral("{\"id\":\"b-1\",\"note\":\"a \\\"quoted\\\" word\\n\",\"n\":1.5}");
        QString longBill = bill;
        while (longBill.size() < 6000)
            longBill += QStringLiteral(" ") + bill;
        QTest::newRow("plain") << QStringLiteral("{\"id\":1}") << QStringLiteral("x");
        QTest::newRow("quotes, backslashes and control characters")
            << QStringLiteral("{\"note\":\"a \\\"b\\\" \\\\ \\t\"}\n\t\x01") << bill;
        QTest::newRow("Khmer and an emoji") << QStringLiteral("{\"name\":\"ផលិតផល 😀\"}") << QStringLiteral("ម្ហូប");
        QTest::newRow("a long text") << longBill << longBill;
    }
    void aKeptPostIsWrittenAsItsDump()
    {
        QFETCH(QString, body);
        QFETCH(QString, copy);
        unsettled::Post post { QStringLiteral("sale"), QStringLiteral("bill:1"), body };
        post.context["read_before"] = copy.toStdString();
        post.context["known_ids"] = Json::array({ "a", 2, nullptr, 1.25 });
        QVERIFY(unsettled::keep(post));
        // Kept again with its copy changed in its last byte only.
        QString changed = copy;
        changed[changed.size() - 1] = QChar(u'#');
        post.context["read_before"] = changed.toStdString();
        QVERIFY(unsettled::keep(post));
        QFile f(storePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QCOMPARE(bytes, json::dumpUtf8(json::parse(bytes)));
        restart();
        const std::optional<unsettled::Post> found = unsettled::find(QStringLiteral("sale"), QStringLiteral("bill:1"));
        QVERIFY(found);
        QCOMPARE(found->body, body);
        QVERIFY(found->context == post.context);
        QVERIFY(!found->id.isEmpty());
    }

    // A store damaged on disk: one entry of a wrong shape, or the file cut short. Every post that can be read is
    // kept and settles as any other; what cannot be read is set aside beside the store, named at the start-up with
    // the posts still kept, and never reaches a page (nothing throws, nothing blocks the record it was filed under).
    void aDamagedStoreKeepsEveryReadablePost_data()
    {
        QTest::addColumn<QString>("field"); // the field of the counter's entry made wrong; "cut" cuts the file
        QTest::addColumn<QByteArray>("valueText"); // as JSON text
        QTest::newRow("a body that is a number") << "body" << QByteArray("5");
        QTest::newRow("a kept that is text") << "kept" << QByteArray("\"yesterday\"");
        QTest::newRow("a kind that is a number") << "kind" << QByteArray("3");
        QTest::newRow("a key that is a list") << "key" << QByteArray("[]");
        QTest::newRow("a context that is text") << "context" << QByteArray("\"x\"");
        QTest::newRow("an id that is a number") << "id" << QByteArray("7");
        QTest::newRow("a body that is missing") << "-body" << QByteArray("null");
        QTest::newRow("an entry that is not an object") << "*" << QByteArray("\"sale\"");
        QTest::newRow("filed under another record") << "kind" << QByteArray("\"expense\"");
        QTest::newRow("the file cut short") << "cut" << QByteArray("null");
        QTest::newRow("the file cut short, an earlier copy kept") << "cut again" << QByteArray("null");
    }
    void aDamagedStoreKeepsEveryReadablePost()
    {
        QFETCH(QString, field);
        QFETCH(QByteArray, valueText);
        const Json value = json::parse(valueText);
        const Json drawer = entry("cash_drawer", "d1", "{\"amount\":7.25}", "a1");
        Json counter = entry("sale", "counter", "{\"id\":1}", "b1");
        Json file = Json::object();
        file["cash_drawer/d1"] = drawer;
        const bool cut = field.startsWith(u"cut");
        if (field == u"*")
            counter = value;
        else if (field.startsWith(u'-'))
            counter.erase(field.mid(1).toStdString());
        else if (!cut)
            counter[field.toStdString()] = value;
        file["sale/counter"] = counter;
        QByteArray bytes = json::dumpUtf8(file);
        if (cut) {
            // A third entry, cut in the middle: the two before it are whole.
            file["expense/new"] = entry("expense", "new", "{}", "c1");
            bytes = json::dumpUtf8(file);
            bytes.chop(40);
        }
        if (field == u"cut again") {
            QFile earlier(storePath() + u".bad");
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("an earlier copy");
        }
        writeStore(bytes);
        const QString keptAs
            = QString::fromUtf16(unsettled::kStoreName) + (field == u"cut again" ? u".json.bad.1" : u".json.bad");

        const QString notice = startUp();
        // Every readable post stays kept, and is the one read back; nothing in the store throws.
        const std::optional<unsettled::Post> kept
            = unsettled::find(QStringLiteral("cash_drawer"), QStringLiteral("d1"));
        QVERIFY(kept);
        QCOMPARE(kept->body, QStringLiteral("{\"amount\":7.25}"));
        QCOMPARE(kept->id, QStringLiteral("a1"));
        const std::vector<unsettled::Post> sales = unsettled::all(QStringLiteral("sale"));
        QCOMPARE(sales.size(), std::size_t(cut ? 1 : 0));
        QVERIFY(unsettled::all(QStringLiteral("expense")).empty());
        QCOMPARE(unsettled::find(QStringLiteral("sale"), QStringLiteral("counter")).has_value(), cut);

        // The start-up says saves may have gone through, names what was set aside and lists what is still kept.
        QVERIFY2(notice.contains(unsettled::describe(*kept)), qPrintable(notice));
        QVERIFY2(notice.contains(keptAs), qPrintable(notice));
        if (!cut)
            QVERIFY2(notice.contains(QStringLiteral("sale/counter")), qPrintable(notice));
        QFile aside(dir.filePath(keptAs));
        QVERIFY(aside.open(QIODevice::ReadOnly));
        const QByteArray asideBytes = aside.readAll();
        if (cut)
            QCOMPARE(asideBytes, bytes);
        else
            QVERIFY(json::parse(asideBytes)["sale/counter"] == counter);
        QVERIFY(unsettled::takeDamageNotice(std::nullopt).isEmpty());

        // The record the entry was filed under is free: its next post is kept and settled as any other.
        const unsettled::Post next { QStringLiteral("sale"), QStringLiteral("counter"), QStringLiteral("{\"id\":2}") };
        QVERIFY(unsettled::keep(next));
        QVERIFY(unsettled::find(next.kind, next.key));
        const Answer answer
            = QCoro::waitFor(unsettled::readBack<int>(next, []() -> QCoro::Task<Answer> { co_return Answer::of(1); }));
        QVERIFY(answer.found);
        QVERIFY(!unsettled::find(next.kind, next.key));

        // The next start finds the store whole again, with the readable post.
        QVERIFY(startUp().isEmpty());
        QVERIFY(unsettled::find(QStringLiteral("cash_drawer"), QStringLiteral("d1")));
    }

    // A check that ends after a newer post of the same record was kept settles its own post only: the newer one, whose
    // answer may be lost as well, stays kept for its own check.
    void settlingDropsOnlyThatPost_data()
    {
        QTest::addColumn<QString>("answer"); // f found, n not there, u unreadable
        QTest::addColumn<bool>("newer");
        QTest::newRow("found, a newer post kept meanwhile") << "f" << true;
        QTest::newRow("not there, a newer post kept meanwhile") << "n" << true;
        QTest::newRow("cannot read, a newer post kept meanwhile") << "u" << true;
        QTest::newRow("found, nothing newer") << "f" << false;
    }
    void settlingDropsOnlyThatPost()
    {
        QFETCH(QString, answer);
        QFETCH(bool, newer);
        const unsettled::Post older = unsettled::identified(
            { QStringLiteral("expense"), QStringLiteral("new"), QStringLiteral("{\"amount\":1}") });
        QVERIFY(unsettled::keep(older));
        const unsettled::Post later { QStringLiteral("expense"), QStringLiteral("new"),
            QStringLiteral("{\"amount\":2}") };
        save_check::Check<int> check = [&]() -> QCoro::Task<Answer> {
            if (newer)
                unsettled::keep(later);
            co_return answer == u"f" ? Answer::of(1) : answer == u"n" ? Answer::notThere() : Answer::unreadable();
        };
        QCoro::waitFor(unsettled::readBack<int>(older, check));
        const std::optional<unsettled::Post> left = unsettled::find(older.kind, older.key);
        if (newer) {
            QVERIFY(left);
            QCOMPARE(left->body, later.body);
            QVERIFY(left->id != older.id);
        } else {
            QVERIFY(!left);
        }
        // A post handed back without its id is still told from the newer one by what was posted.
        unsettled::Post anonymous = older;
        anonymous.id.clear();
        unsettled::drop(anonymous);
        QCOMPARE(unsettled::find(older.kind, older.key).has_value(), newer);
    }

    // A post the station cannot write down is still kept for this run, and the cashier is told that a restart
    // before the check ends would forget it.
    void aPostTheStationCannotKeepIsTold()
    {
        QTemporaryDir blockedDir;
        QLocalServer blocker;
        QVERIFY(blocker.listen(blockedDir.filePath(QString::fromUtf16(unsettled::kStoreName) + u".json")));
        LocalStore::closeAll();
        LocalStore::openAll(blockedDir.path());
        ScopedFakeUi fake;
        const unsettled::Post post { QStringLiteral("sale"), QStringLiteral("counter"), QStringLiteral("{}") };
        QVERIFY(!unsettled::keep(post));
        QVERIFY(unsettled::find(post.kind, post.key));
        QCOMPARE(fake.ui.snackbars.size(), 1);
        QCOMPARE(fake.ui.snackbars[0].kind, SnackbarKind::Error);
        QCOMPARE(fake.ui.snackbars[0].message, translate(QStringLiteral("unsettled_post_not_kept")));
        unsettled::drop(post);
    }

    // What the reads answer in turn, what the settling comes to, how many reads it made, and whether the post
    // is still kept afterwards.
    void settlingReadsAgainBeforeNotThere_data()
    {
        QTest::addColumn<QString>("answers"); // f found, n not there, u unreadable
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<int>("reads");
        QTest::addColumn<bool>("kept");
        QTest::newRow("found at once") << "f"
                                       << "f" << 1 << false;
        QTest::newRow("committed after the first read") << "nf"
                                                        << "f" << 2 << false;
        QTest::newRow("not there twice") << "nn"
                                         << "n" << 2 << false;
        QTest::newRow("cannot read") << "u"
                                     << "u" << 1 << true;
        QTest::newRow("not there, then cannot read") << "nu"
                                                     << "u" << 2 << true;
    }
    void settlingReadsAgainBeforeNotThere()
    {
        QFETCH(QString, answers);
        QFETCH(QString, outcome);
        QFETCH(int, reads);
        QFETCH(bool, kept);
        const unsettled::Post post { QStringLiteral("sale"), QStringLiteral("counter"), QStringLiteral("{}") };
        unsettled::keep(post);
        int made = 0;
        save_check::Check<int> check = [&]() -> QCoro::Task<Answer> {
            const QChar a = answers.at(std::min<int>(made++, answers.size() - 1));
            co_return a == u'f' ? Answer::of(7) : a == u'n' ? Answer::notThere() : Answer::unreadable();
        };
        const Answer answer = QCoro::waitFor(unsettled::readBack<int>(post, check));
        const QString got = answer.found ? QStringLiteral("f")
            : answer.read                ? QStringLiteral("n")
                                         : QStringLiteral("u");
        QCOMPARE(got, outcome);
        QCOMPARE(made, reads);
        QCOMPARE(unsettled::find(post.kind, post.key).has_value(), kept);
    }

    void oneRuleForTimesAndMoney_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("same");
        QTest::newRow("cents kept of an unrounded total") << 12.3456 << 12.35 << "#,##0.00" << true;
        QTest::newRow("half a cent rounds up") << 10.005 << 10.01 << "#,##0.00" << true;
        QTest::newRow("a cent apart") << 10.00 << 10.01 << "#,##0.00" << false;
        QTest::newRow("no pattern counts cents") << 7.004 << 7.0 << "" << true;
        QTest::newRow("a currency of whole units") << 4100.4 << 4100.0 << "#,##0" << true;
        QTest::newRow("whole units apart") << 4101.0 << 4100.0 << "#,##0" << false;
        QTest::newRow("four shown decimals, two kept") << 1.5 << 1.5049 << "#,##0.00##" << true;
        QTest::newRow("tenths, within half of one") << 1.04 << 1.0 << "#,##0.0" << true;
        QTest::newRow("tenths apart") << 1.1 << 1.0 << "#,##0.0" << false;
        QTest::newRow("a malformed pattern counts cents") << 7.004 << 7.0 << "0.0.0" << true;
        QTest::newRow("a malformed pattern, a cent apart") << 7.01 << 7.0 << "0.0.0" << false;
    }
    void oneRuleForTimesAndMoney()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(QString, format);
        QFETCH(bool, same);
        const std::optional<QString> f = format.isEmpty() ? std::nullopt : std::optional<QString>(format);
        QCOMPARE(post_match::sameAmount(a, b, f), same);
        QCOMPARE(post_match::sameAmount(b, a, f), same);
        // What a currency's pattern gives is kept: the same answer after every other currency has been asked of.
        for (const char *other : { "#,##0", "#,##0.0", "#,##0.00", "#,##0.00##", "0.0.0", "" })
            post_match::sameAmount(0.0, 0.0, QString::fromLatin1(other));
        post_match::sameAmount(0.0, 0.0, std::nullopt);
        QCOMPARE(post_match::sameAmount(a, b, f), same);
    }

    // A server keeping 1/300 s gives back .000, .003 or .007 for what the terminal stamped to the millisecond; one
    // keeping whole seconds rounds or cuts the fraction away.
    void timesMatchAtAServersPrecision_data()
    {
        QTest::addColumn<int>("postedMs");
        QTest::addColumn<int>("heldMs");
        QTest::addColumn<bool>("same");
        QTest::newRow("rounded down") << 1 << 0 << true;
        QTest::newRow("rounded up") << 5 << 7 << true;
        QTest::newRow("next second") << 998 << 1000 << true;
        QTest::newRow("whole seconds, rounded up") << 600 << 1000 << true;
        QTest::newRow("whole seconds, cut") << 999 << 0 << true;
        QTest::newRow("a second later") << 0 << 1000 << false;
        QTest::newRow("another save") << 250 << 1900 << false;
    }
    void timesMatchAtAServersPrecision()
    {
        QFETCH(int, postedMs);
        QFETCH(int, heldMs);
        QFETCH(bool, same);
        const DateTime base = DateTime::fromMicrosSinceEpoch(1717200000000000LL, true);
        const auto at = [&](int ms) {
            return std::optional<DateTime>(DateTime::fromMicrosSinceEpoch(base.microsSinceEpoch() + ms * 1000LL, true));
        };
        QCOMPARE(post_match::sameMoment(at(postedMs), at(heldMs)), same);
        QVERIFY(post_match::sameMoment(std::nullopt, std::nullopt));
        QVERIFY(!post_match::sameMoment(at(0), std::nullopt));
    }
};

ORLIX_REGISTER_TEST(TstUnsettledPosts)
#include "tst_unsettled_posts.moc"
