// A record's post that never left: the server went away once it had answered what the page reads before the post,
// so the post finds nobody listening. Nothing was saved, so it is neither the server's refusal nor a save that may
// have gone through: the cashier is told the server could not be reached, nothing is kept to be checked, and the
// next press, the server back, saves the record once.

#include "lost_answer_pages.h"
#include "lost_answer_test.h"
#include "models/test_registry.h"
#include "plain_post_pages.h"

#include <memory>

using namespace lost_answer_pages;

namespace {

std::unique_ptr<Page> anyPageFor(const QString &kind, Station &s)
{
    if (std::unique_ptr<Page> page = pageFor(kind, s))
        return page;
    return plainPageFor(kind, s);
}

// What the page holds saved: its records, or for a close or an edit, whether the server holds it done.
int savedOf(const Page &page)
{
    if (const auto *plain = dynamic_cast<const PlainPage *>(&page))
        return plain->done() ? 1 : 0;
    return page.isEdit() ? 0 : page.made();
}

} // namespace

class TstPostsNeverLeft : public LostAnswerTest
{
    Q_OBJECT

    // How many requests the page sends before its post, on a station of its own: the post refused there.
    int requestsBeforeThePost(const QString &kind)
    {
        std::unique_ptr<Page> page = opened(anyPageFor(kind, *station));
        if (!page)
            return -1;
        BackOffice &bo = *station->bo;
        bo.clear();
        bo.failNext(page->savePath(),
            BackOffice::Fault::withStatus(400, QByteArrayLiteral("{\"message\":\"Not now.\"}")),
            BackOffice::Method::Post);
        page->press();
        if (!station->settle())
            return -1;
        const QList<BackOffice::Request> sent = bo.requests();
        for (int i = 0; i < sent.size(); ++i) {
            if (sent[i].method == BackOffice::Method::Post
                && sent[i].path.compare(page->savePath(), Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }

private Q_SLOTS:
    void aPostThatNeverLeftSavedNothing_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : { "working day", "cashier shift", "counted cash", "cash in", "cash out", "expense",
                 "customer by code", "note", "top-up", "refund", "close working day", "close cashier shift",
                 "expense edit, its amount", "cash in edit, its amount", "edit a customer", "delete a cash in" })
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void aPostThatNeverLeftSavedNothing()
    {
        QFETCH(QString, kind);
        const int before = requestsBeforeThePost(kind);
        QVERIFY2(before >= 0, "the page's post was not found");
        // A station started afresh over the same data: the page reads the same before its post.
        station.reset();
        station = realServerStation();
        std::unique_ptr<Page> page = opened(anyPageFor(kind, *station));
        QVERIFY(page);
        BackOffice &bo = *station->bo;
        FakeUi &ui = station->fakeUi();
        const int saved = savedOf(*page);
        bo.clear();
        ui.finishSnackbars();
        ui.snackbars.clear();
        bo.goAwayAfter(before);
        QTest::qWait(50);

        page->press();
        QVERIFY(station->settle());
        QVERIFY2(bo.isAway(), "the server did not go away before the post");
        QVERIFY(bo.requestsTo(page->savePath()).isEmpty());
        QCOMPARE(savedOf(*page), saved);
        QVERIFY2(said(ui, "server_could_not_be_reached"), shownOn(ui));
        QVERIFY2(!said(ui, "save_outcome_unknown"), shownOn(ui));
        QVERIFY(!page->endedAsSaved());

        // The server back: the next press saves it, once, and nothing earlier is settled first.
        QVERIFY(bo.listenAgain());
        ui.finishSnackbars();
        ui.snackbars.clear();
        page->retry();
        QVERIFY(station->settle());
        QCOMPARE(bo.requestsTo(page->savePath()).size(), 1);
        if (!page->isEdit())
            QCOMPARE(savedOf(*page), saved + 1);
        QVERIFY2(page->endedAsSaved(), shownOn(ui));
        QVERIFY2(!saidKeptNotThere(ui), shownOn(ui));
    }
};

ORLIX_REGISTER_TEST(TstPostsNeverLeft)
#include "tst_posts_never_left.moc"
