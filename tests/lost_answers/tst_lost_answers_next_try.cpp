// The next try on the form of a kept post, and a record keyed in a form opened afresh while one is kept.

#include "core/writes/records/customer_check.h"
#include "core/writes/records/drawer_check.h"
#include "core/writes/records/expense_check.h"
#include "core/writes/records/voucher_check.h"
#include "lost_answer_table.h"
#include "models/test_registry.h"

using namespace lost_answer_pages;

using namespace std::chrono_literals;

class TstLostAnswersNextTry : public LostAnswerTable
{
    Q_OBJECT
private Q_SLOTS:
    // While the check cannot read, the cashier tries again on the same form (it stays while its post is not known;
    // a refund's dialog goes, and the next scan reads the refund back). The kept post is settled first and compared
    // with what was posted: found, the cashier is told it went through, the page goes on as after its success and
    // nothing else is posted. When the cashier corrected the form first (another amount, text or name), the form
    // takes the saved record and keeps the correction, unsaved, and says so; the next press saves it over that record:
    // one record on the server, holding what the cashier typed last.
    void theNextTrySettlesWhatWasPosted_data()
    {
        QTest::addColumn<QString>("kind");
        // What the cashier corrected on the same form: a field of the kind's field list, "*" the page's own correction
        // (a note's text, a top-up), empty: nothing.
        QTest::addColumn<QString>("corrected");
        for (const char *kind : { "counted cash", "cash in", "cash out", "expense", "customer by code",
                 "numbered customer", "note", "open item name", "top-up", "refund" })
            QTest::newRow(kind) << QString::fromLatin1(kind) << QString();
        const auto typed = [](const auto &fields) {
            QStringList names;
            for (const auto &f : fields) {
                if (f.writer == record_fields::Writer::Typed)
                    names << f.name;
            }
            return names;
        };
        const auto corrected = [](const char *kind, const QStringList &fields) {
            for (const QString &field : fields)
                QTest::addRow("%s, %s corrected on the same form", kind, qPrintable(field))
                    << QString::fromLatin1(kind) << field;
        };
        corrected("expense", typed(expense_check::fields()));
        corrected("cash deposit", typed(drawer_check::movementFields()));
        corrected("counted cash", typed(drawer_check::countFields()));
        corrected("working day", typed(drawer_check::countFields()));
        QStringList onTheRow;
        for (const QString &field : typed(voucher_check::topUpFields())) {
            if (field != u"is_deleted") // a top-up taken off is no correction of it
                onTheRow << field;
        }
        corrected("top-up", onTheRow);
        QStringList onTheForm;
        for (const QString &field : typed(customer_check::fields())) {
            if (CustomerPage::onTheForm().contains(field))
                onTheForm << field;
        }
        corrected("customer by code", onTheForm);
        for (const char *kind :
            { "numbered customer", "note", "top-up", "expense edit, its amount", "cash in edit, its amount" })
            QTest::addRow("%s, corrected on the same form", kind) << QString::fromLatin1(kind) << QStringLiteral("*");
    }
    void theNextTrySettlesWhatWasPosted()
    {
        QFETCH(QString, kind);
        QFETCH(QString, corrected);
        const bool isCorrected = !corrected.isEmpty();
        std::unique_ptr<Page> page = opened(pageFor(kind, *station));
        QVERIFY(page);
        BackOffice &bo = *station->bo;
        FakeUi &ui = station->fakeUi();
        ServerLike server(bo, page->entities(), page->savePath(), page->checkPath());
        const int before = page->records();
        const int madeOnce = page->made() + (page->isEdit() ? 0 : 1);
        ui.finishSnackbars();
        ui.snackbars.clear();

        bo.failNext(page->savePath(), BackOffice::Fault::keepThenDrop(), BackOffice::Method::Post);
        QVERIFY2(pressWhileUnreadable(*page, server), "the page did not say so");
        const std::vector<unsettled::Post> kept = keptPosts();
        QCOMPARE(kept.size(), std::size_t(1));
        server.unreadableAfterPost(false);
        bo.clearFaults();
        ui.finishSnackbars();
        ui.snackbars.clear();

        if (isCorrected) {
            QVERIFY(corrected == u"*" ? page->correct() : page->correctField(corrected));
            page->tryAgain();
            QVERIFY(station->settle());
            // The earlier save went through and nothing was sent; what was typed since stays, unsaved, and is told.
            QCOMPARE(server.posts(), 1);
            QVERIFY2(saidKeptSaved(ui, kept.front()), shownOn(ui));
            QVERIFY2(said(ui, "kept_post_changed_here_unsaved"), shownOn(ui));
            QVERIFY(!page->endedAsSaved());
            ui.finishSnackbars();
            page->tryAgain();
            QVERIFY(station->settle());
            QCOMPARE(server.posts(), 2);
        } else {
            page->tryAgain();
            QVERIFY(station->settle());
            QCOMPARE(server.posts(), 1);
        }
        QCOMPARE(page->records(), isCorrected ? 1 : before + 1);
        QVERIFY2(page->holdsCorrection(), shownOn(ui));
        QVERIFY2(page->made() == madeOnce, shownOn(ui));
        QVERIFY2(page->endedAsSaved(), shownOn(ui));
        QVERIFY(!said(ui, "coupon_voucher_was_changed"));
        QVERIFY(keptPosts().empty());
    }

    // A kept post blocks only the next post of its own form. The cashier leaves the form of a post the check could
    // not read and keys a different record in a form opened afresh: the kept post is read back and told (it went
    // through), and the new record is posted at once. Both are on the server once, each told truly. A post still on
    // its way when the next form opens (a slow server that commits after the check's second read would have come)
    // is waited for, never read back meanwhile: its own page tells its outcome, and the next form is left open.
    void aRecordKeyedAfreshIsNeverTakenForTheKeptOne_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("onItsWay");
        for (const char *kind : { "cash in", "cash out", "cash deposit", "expense", "customer by code",
                 "numbered customer", "note", "open item name", "top-up", "refund" })
            QTest::newRow(kind) << QString::fromLatin1(kind) << false;
        // An open item's accept and a refund's dialog take one post at a time: no next form opens meanwhile.
        for (const char *kind : { "cash in", "cash out", "cash deposit", "expense", "customer by code",
                 "numbered customer", "note", "top-up" })
            QTest::addRow("%s, the next form opened while the first post is on its way", kind)
                << QString::fromLatin1(kind) << true;
    }
    void aRecordKeyedAfreshIsNeverTakenForTheKeptOne()
    {
        QFETCH(QString, kind);
        QFETCH(bool, onItsWay);
        // A refund of part of the voucher, so that another can follow.
        std::unique_ptr<Page> page = opened(
            kind == u"refund" ? std::make_unique<RefundPage>(*station, QStringLiteral("20")) : pageFor(kind, *station));
        QVERIFY(page);
        BackOffice &bo = *station->bo;
        FakeUi &ui = station->fakeUi();
        ServerLike server(bo, page->entities(), page->savePath(), page->checkPath());
        const int before = page->records();
        const int othersBefore = page->otherRecords();
        ui.finishSnackbars();
        ui.snackbars.clear();

        if (onItsWay) {
            // The server commits 2.3 s after the post came and answers at 2.6 s.
            bo.failNext(page->savePath(), BackOffice::Fault::commitThenAnswer(2300, 2600), BackOffice::Method::Post);
            page->press();
            QVERIFY(waitUntil([&] { return server.posts() == 1; }, 8000));
            page->openAnotherAfresh();
            // The cashier keys the next record while the first is still on its way.
            QTest::qWait(1800);
            page->pressOther();
            QVERIFY(station->settle());
            QVERIFY2(server.posts() == 2, shownOn(ui));
            QCOMPARE(page->records(), before + 1);
            QCOMPARE(page->otherRecords(), othersBefore + 1);
            QVERIFY2(!said(ui, "save_not_reached_server") && !saidKeptNotThere(ui), shownOn(ui));
            QVERIFY2(page->endedAsSavedOther(), shownOn(ui));
            QVERIFY(keptPosts().empty());
            return;
        }
        bo.failNext(page->savePath(), BackOffice::Fault::keepThenDrop(), BackOffice::Method::Post);
        QVERIFY2(pressWhileUnreadable(*page, server), "the page did not say so");
        const std::vector<unsettled::Post> kept = keptPosts();
        QCOMPARE(kept.size(), std::size_t(1));
        server.unreadableAfterPost(false);
        bo.clearFaults();
        API::setTimeout(std::chrono::seconds(20));
        ui.finishSnackbars();
        ui.snackbars.clear();

        page->pressAnotherAfresh();
        QVERIFY(station->settle());
        QVERIFY2(server.posts() == 2, shownOn(ui));
        QCOMPARE(page->records(), before + 1);
        QCOMPARE(page->otherRecords(), othersBefore + 1);
        QVERIFY2(saidKeptSaved(ui, kept.front()), "the cashier was not told the kept post went through");
        QVERIFY2(page->endedAsSavedOther(), shownOn(ui));
        QVERIFY(keptPosts().empty());
    }
};

ORLIX_REGISTER_GUI_TEST(TstLostAnswersNextTry)
#include "tst_lost_answers_next_try.moc"
