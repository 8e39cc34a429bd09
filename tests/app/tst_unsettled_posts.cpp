// Posts whose outcome is not known: kept in the station's own store across a restart, settled by a read that a
// second read must confirm before "not there" counts, and matched by one rule for times and money.

#include "core/app/local_store.h"
#include "core/app/post_match.h"
#include "core/app/unsettled_posts.h"
#include "core/languages/language.h"
#include "fake_ui.h"
#include "models/test_registry.h"

#include <QLocalServer>

#include <QCoroTask>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;
using Answer = save_check::Answer<int>;

class TstUnsettledPosts : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    void restart()
    {
        LocalStore::closeAll();
        LocalStore::openAll(dir.path());
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(dir.isValid());
        restart();
        unsettled::setSecondReadDelay(0ms);
    }
    void cleanup()
    {
        for (const QString &kind : { QStringLiteral("sale"), QStringLiteral("cash_drawer") }) {
            for (const unsettled::Post &p : unsettled::all(kind))
                unsettled::drop(p.kind, p.key);
        }
        LocalStore::closeAll();
        unsettled::setSecondReadDelay(1500ms);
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

        unsettled::drop(QStringLiteral("sale"), QStringLiteral("table:4"));
        restart();
        QVERIFY(!unsettled::find(QStringLiteral("sale"), QStringLiteral("table:4")));
        QCOMPARE(unsettled::all(QStringLiteral("cash_drawer")).size(), std::size_t(1));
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
        unsettled::drop(post.kind, post.key);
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
    }

    // A server keeping 1/300 s gives back .000, .003 or .007 for what the terminal stamped to the millisecond.
    void timesMatchAtAServersPrecision_data()
    {
        QTest::addColumn<int>("postedMs");
        QTest::addColumn<int>("heldMs");
        QTest::addColumn<bool>("same");
        QTest::newRow("rounded down") << 1 << 0 << true;
        QTest::newRow("rounded up") << 5 << 7 << true;
        QTest::newRow("next second") << 998 << 1000 << true;
        QTest::newRow("another save") << 0 << 10 << false;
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
