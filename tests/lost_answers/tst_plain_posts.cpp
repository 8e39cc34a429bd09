// A close, a delete, a customer's edit or a guest count whose answer is lost (or whose 2xx is not its answer) ends as
// the server did it: done when it did (found on the check's first read, or on the second when the server commits
// late), a failure only when it did not (it did not reach the server), and never a failure said for a post that went
// through. A check that cannot read says what its read
// answered; the next press reads back first and posts nothing again when the post held.

#include "core/services/api_service/api.h"
#include "lost_answer_pages.h"
#include "lost_answer_test.h"
#include "models/test_registry.h"
#include "plain_post_pages.h"
#include "server_like.h"

#include <memory>

using namespace lost_answer_pages;
using namespace std::chrono_literals;

namespace {
// What the page said, for a failure's message.
QByteArray shown(const FakeUi &ui)
{
    QStringList out;
    for (const FakeUi::Snack &s : ui.snackbars)
        out << QString::number(int(s.kind)) + u' ' + s.title + QStringLiteral(": ") + s.message;
    return out.join(QStringLiteral(" | ")).toUtf8();
}
} // namespace

class TstPlainPosts : public LostAnswerTest
{
    Q_OBJECT
private Q_SLOTS:
    void aPlainPostEndsAsTheServerDidIt_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("loss");
        for (const char *kind : { "close working day", "close cashier shift", "delete a cash in", "delete a voucher",
                 "delete a note", "delete a customer", "edit a customer", "guest cover" }) {
            QTest::addRow("%s, done, answer lost", kind) << QString::fromLatin1(kind) << QStringLiteral("late");
            QTest::addRow("%s, done, then the connection dropped", kind)
                << QString::fromLatin1(kind) << QStringLiteral("kept-dropped");
            QTest::addRow("%s, done, answer cut", kind) << QString::fromLatin1(kind) << QStringLiteral("cut");
            QTest::addRow("%s, done after the check's first read", kind)
                << QString::fromLatin1(kind) << QStringLiteral("committed-late");
            QTest::addRow("%s, done, check cannot read, pressed again", kind)
                << QString::fromLatin1(kind) << QStringLiteral("unreadable");
            QTest::addRow("%s, dropped before the server took it", kind)
                << QString::fromLatin1(kind) << QStringLiteral("dropped");
        }
        for (const char *kind : { "close working day", "close cashier shift", "edit a customer" })
            QTest::addRow("%s, done, answered with a page that is not the record", kind)
                << QString::fromLatin1(kind) << QStringLiteral("not-the-record");
        // A 2xx in JSON that is not what the post answers (the record it saved, or `true` for a delete or a count)
        // is not known either: read back, never taken for done.
        for (const char *kind : { "close working day", "close cashier shift", "delete a cash in", "delete a voucher",
                 "delete a note", "delete a customer", "edit a customer", "guest cover" }) {
            QTest::addRow("%s, done, answered {}", kind) << QString::fromLatin1(kind) << QStringLiteral("empty");
            QTest::addRow("%s, not done, answered with a JSON message", kind)
                << QString::fromLatin1(kind) << QStringLiteral("queued");
        }
    }
    void aPlainPostEndsAsTheServerDidIt()
    {
        QFETCH(QString, kind);
        QFETCH(QString, loss);
        std::unique_ptr<PlainPage> page = opened(plainPageFor(kind, *station));
        QVERIFY(page);
        BackOffice &bo = *station->bo;
        FakeUi &ui = station->fakeUi();
        ServerLike server(bo, page->entities(), page->savePath(), page->checkPath());
        server.commitLate(loss == u"committed-late");
        bo.clear();
        ui.finishSnackbars();
        ui.snackbars.clear();

        API::setTimeout(600ms);
        const auto post = BackOffice::Method::Post;
        if (loss == u"late")
            bo.failNext(page->savePath(), BackOffice::Fault::delay(4000), post);
        else if (loss == u"cut")
            bo.failNext(page->savePath(), BackOffice::Fault::cutBody(), post);
        else if (loss == u"not-the-record")
            bo.failNext(page->savePath(), BackOffice::Fault::keepNotTheRecord(), post);
        else if (loss == u"dropped")
            bo.failNext(page->savePath(), BackOffice::Fault::drop(), post);
        else if (loss == u"empty")
            bo.failNext(page->savePath(), BackOffice::Fault::keepThenStatus(200, "{}"), post);
        else if (loss == u"queued")
            bo.failNext(page->savePath(), BackOffice::Fault::withStatus(200, R"({"message":"queued"})"), post);
        else
            bo.failNext(page->savePath(), BackOffice::Fault::keepThenDrop(), post);
        server.unreadableAfterPost(loss == u"unreadable");
        if (loss != u"unreadable")
            bo.setFault(QStringLiteral("*"), BackOffice::Fault::delay(150));

        page->press();
        QVERIFY2(waitUntil([&] { return said(ui, "save_outcome_unknown"); }, 8000), shown(ui));
        page->press();
        QVERIFY(station->settle());
        // Posted once: the second press waits for the check.
        QCOMPARE(server.posts(), 1);
        const auto errors = [&ui] {
            return std::count_if(ui.snackbars.cbegin(), ui.snackbars.cend(),
                [](const FakeUi::Snack &s) { return s.kind == SnackbarKind::Error; });
        };

        if (loss == u"dropped" || loss == u"queued") {
            QVERIFY(!page->done());
            QVERIFY(!page->endedAsSaved());
            // Read back not there: it did not reach the server (or did not hold), and may be pressed again.
            QVERIFY2(errors() == 1 && said(ui, page->notThereKey()), shown(ui));
            bo.clearFaults();
            ui.finishSnackbars();
            page->press();
            QVERIFY(station->settle());
            QCOMPARE(server.posts(), 2);
            QVERIFY(page->done());
            QVERIFY2(page->endedAsSaved(), "the next press did not end as a save");
            return;
        }
        if (loss == u"unreadable") {
            QVERIFY(page->done());
            QVERIFY(!page->endedAsSaved());
            // What the check's own read answered, not that the server could not be reached; no failure.
            QVERIFY(!said(ui, "save_outcome_still_unknown"));
            const QString couldNotRead = translate(QStringLiteral("save_check_could_not_read"));
            const auto told = std::count_if(ui.snackbars.cbegin(), ui.snackbars.cend(), [&](const FakeUi::Snack &s) {
                return s.kind == SnackbarKind::Error
                    && s.message.startsWith(couldNotRead.left(couldNotRead.indexOf(u'@')))
                    && s.message.contains(QStringLiteral("(503 "));
            });
            QVERIFY2(told >= 1 && told == errors(), shown(ui));
            server.unreadableAfterPost(false);
            bo.clearFaults();
            ui.finishSnackbars();
            ui.snackbars.clear();
            page->press();
            QVERIFY(station->settle());
            QCOMPARE(server.posts(), 1);
            QVERIFY2(page->endedAsSaved(), shown(ui));
            QVERIFY2(errors() == 0, shown(ui));
            return;
        }
        QVERIFY(page->done());
        QVERIFY2(page->endedAsSaved(), "the page did not end as after a save");
        // Never a failure for a post that went through.
        QVERIFY2(errors() == 0, shown(ui));
    }
};

ORLIX_REGISTER_GUI_TEST(TstPlainPosts)
#include "tst_plain_posts.moc"
