// A post kept with its outcome unknown, and another station at work on the same record before the check could read
// it, through the terminal's own pages (other_station.h): whatever that station's save stamps or deletes, the kept post
// is found by what no other station rewrites, never posted a second time, and what this station typed since never
// writes over the other station's change.

#include "lost_answer_pages.h"
#include "lost_answer_test.h"
#include "models/test_registry.h"
#include "other_station.h"
#include "server_like.h"

#include <memory>
#include <utility>

using namespace lost_answer_pages;
using namespace std::chrono_literals;

class TstKeptRecordsElsewhere : public LostAnswerTest
{
    Q_OBJECT
private Q_SLOTS:
    // A new record whose post was kept (committed, answer lost, the check unable to read) is edited or deleted on
    // another station sharing the drawer. The next try posts nothing again. Deleted, or on a server that kept the
    // millisecond it was made at, it finds the earlier save and tells it. Edited on a server of whole seconds, the
    // record differs from what was typed here and may as well be another made alike by the same user in that second:
    // the cashier is told that cannot be told, and it stays kept until set aside.
    void aKeptRecordChangedElsewhereIsFound_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("elsewhere"); // "note", "amount": edited there; "deleted"
        QTest::addColumn<BackOffice::TimePrecision>("precision");
        const struct
        {
            const char *name;
            const char *kind;
            const char *elsewhere;
        } rows[] = {
            { "expense, its note edited on another station", "expense", "note" },
            { "expense, its amount edited on another station", "expense", "amount" },
            { "cash in, its note edited on another station", "cash in", "note" },
            { "cash in, deleted on another station", "cash in", "deleted" },
            { "cash out, deleted on another station", "cash out", "deleted" },
        };
        for (const auto &[name, precision] : { std::pair { "1/300 s", BackOffice::TimePrecision::SqlDatetime },
                 std::pair { "whole seconds", BackOffice::TimePrecision::WholeSeconds } }) {
            for (const auto &r : rows)
                QTest::addRow("%s, %s", name, r.name)
                    << QString::fromLatin1(r.kind) << QString::fromLatin1(r.elsewhere) << precision;
        }
    }
    void aKeptRecordChangedElsewhereIsFound()
    {
        QFETCH(QString, kind);
        QFETCH(QString, elsewhere);
        QFETCH(BackOffice::TimePrecision, precision);
        station->bo->setTimePrecision(precision);
        std::unique_ptr<Page> page = opened(pageFor(kind, *station));
        QVERIFY(page);
        BackOffice &bo = *station->bo;
        FakeUi &ui = station->fakeUi();
        ServerLike server(bo, page->entities(), page->savePath(), page->checkPath());
        const int before = page->madeEver();
        keep(*page, server);

        QVERIFY(elsewhere == u"deleted" ? page->deleteElsewhere() : page->changeElsewhere(elsewhere));
        ui.finishSnackbars();
        ui.snackbars.clear();
        page->tryAgain();
        QVERIFY(station->settle());
        QVERIFY2(!saidKeptNotThere(ui) && !said(ui, "save_not_reached_server"), shownOn(ui));
        // Made once, whatever the other station did with it since.
        QCOMPARE(page->madeEver(), before + 1);
        if (elsewhere != u"deleted" && !keepsItsMillisecond(precision)) {
            const ConfirmRequest *asked = askedCannotTell(ui);
            QVERIFY2(asked, shownOn(ui));
            QVERIFY(!saidSaved(ui, "save_success") && !saidSaved(ui, "success"));
            QVERIFY(!unsettled::all(page->keptKind()).empty());
            pressAction(*asked, "set_aside");
            QVERIFY(station->settle());
            QVERIFY(unsettled::all(page->keptKind()).empty());
            QCOMPARE(page->madeEver(), before + 1);
            return;
        }
        QVERIFY2(!askedCannotTell(ui), shownOn(ui));
        QVERIFY2(said(ui, "save_success") || said(ui, "success") || saidSaved(ui, "kept_post_saved"), shownOn(ui));
        QVERIFY(unsettled::all(page->keptKind()).empty());
    }

    // A new expense kept with its outcome unknown while its creator's later expenses are more than one read of the
    // newest lists (a login shared by stations, a busy evening): it is found by the moment it was made, never told
    // "not there" and keyed a second time.
    void aKeptExpenseIsFoundBeyondItsCreatorsNewest()
    {
        std::unique_ptr<Page> page = opened(pageFor(QStringLiteral("expense"), *station));
        QVERIFY(page);
        FakeUi &ui = station->fakeUi();
        ServerLike server(*station->bo, page->entities(), page->savePath(), page->checkPath());
        // The creator's later expenses, keyed first on the same page with the clock an hour on.
        const DateTime start = station->clock.now();
        station->clock.set(start.addSecs(3600));
        for (int i = 0; i < 55; ++i) {
            station->clock.advance(1s);
            page->openAnotherAfresh();
            page->pressOther();
            QVERIFY(station->settle());
        }
        station->clock.set(start);
        const int before = page->madeEver();
        page->openAnotherAfresh();
        keep(*page, server);

        page->tryAgain();
        QVERIFY(station->settle());
        QVERIFY2(!saidKeptNotThere(ui) && !said(ui, "save_not_reached_server"), shownOn(ui));
        QCOMPARE(page->madeEver(), before + 1);
        QVERIFY(unsettled::all(page->keptKind()).empty());
    }

    // What the cashier corrected on the form of a kept post is carried onto the record found, field by field, and its
    // next press posts it as an edit compared with the record as this station posted it: a field another station
    // changed since refuses that press as a change on another device, as any fresh read does, and the other station's
    // change stays. On a server of whole seconds a record another station changed since differs from what was typed
    // here and is not taken for it without a word: whether the save went through cannot be told, nothing is posted,
    // and the other station's change stays.
    void aCorrectionNeverWritesOverAChangeElsewhere_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("changedElsewhere");
        QTest::addColumn<BackOffice::TimePrecision>("precision");
        for (const auto &[name, precision] : { std::pair { "1/300 s", BackOffice::TimePrecision::SqlDatetime },
                 std::pair { "whole seconds", BackOffice::TimePrecision::WholeSeconds } }) {
            for (const char *kind : { "expense", "cash in" }) {
                QTest::addRow("%s, %s, its note changed on another station", name, kind)
                    << QString::fromLatin1(kind) << true << precision;
                QTest::addRow("%s, %s, nobody else", name, kind) << QString::fromLatin1(kind) << false << precision;
            }
        }
    }
    void aCorrectionNeverWritesOverAChangeElsewhere()
    {
        QFETCH(QString, kind);
        QFETCH(bool, changedElsewhere);
        QFETCH(BackOffice::TimePrecision, precision);
        station->bo->setTimePrecision(precision);
        std::unique_ptr<Page> page = opened(pageFor(kind, *station));
        QVERIFY(page);
        BackOffice &bo = *station->bo;
        FakeUi &ui = station->fakeUi();
        ServerLike server(bo, page->entities(), page->savePath(), page->checkPath());
        const int made = page->made() + 1;
        keep(*page, server);
        if (changedElsewhere)
            QVERIFY(page->changeElsewhere(QStringLiteral("note")));
        const QString noteThere = page->noteHeld();

        int posted = -1;
        if (changedElsewhere && !keepsItsMillisecond(precision)) {
            const qsizetype saves = bo.requestsTo(page->savePath()).size();
            QVERIFY(page->correct());
            ui.finishSnackbars();
            ui.snackbars.clear();
            page->tryAgain();
            QVERIFY(station->settle());
            QVERIFY2(askedCannotTell(ui), shownOn(ui));
            posted = int(bo.requestsTo(page->savePath()).size() - saves);
        } else {
            correctAndTryTwice(*page, posted);
            if (QTest::currentTestFailed())
                return;
            if (changedElsewhere)
                QVERIFY2(said(ui, "record_was_modified_on_other_devices"), shownOn(ui));
        }
        QCOMPARE(posted, changedElsewhere ? 0 : 1);
        // The correction is on the server only where nobody else changed the record.
        QCOMPARE(page->records(), changedElsewhere ? 0 : 1);
        // What the other station wrote, or what was there, is what the server holds.
        QCOMPARE(page->noteHeld(), noteThere);
        QCOMPARE(page->made(), made);
    }

    // A delete pressed while an edit of the same record is kept (its edit kept under the record's kind, or under
    // another than its delete's): the edit is read back first (it went through), and then the delete is posted: the
    // record ends deleted, never left on the server as a success, and nothing stays kept.
    void aDeleteAfterAKeptEditIsPosted_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("keptKinds");
        QTest::newRow("expense") << "expense" << QStringList { QStringLiteral("expense") };
        QTest::newRow("cash in") << "cash in"
                                 << QStringList { QStringLiteral("cash_drawer"), QStringLiteral("cash_drawer_delete") };
        QTest::newRow("customer") << "customer"
                                  << QStringList { QStringLiteral("customer_edit"), QStringLiteral("customer_delete") };
    }
    void aDeleteAfterAKeptEditIsPosted()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, keptKinds);
        std::unique_ptr<Page> page;
        if (kind == u"expense")
            page = std::make_unique<ExpenseEditPage>(*station, QStringLiteral("note"));
        else if (kind == u"cash in")
            page = std::make_unique<MovementEditPage>(*station, QStringLiteral("note"));
        else
            page = std::make_unique<EditCustomerPage>(*station);
        QVERIFY(page->prepare());
        QVERIFY(page->open() && station->settle());
        BackOffice &bo = *station->bo;
        FakeUi &ui = station->fakeUi();
        ServerLike server(bo, page->entities(), page->savePath(), page->checkPath());
        keep(*page, server);

        QVERIFY(page->pressDelete());
        QVERIFY(station->settle());
        QVERIFY2(saidSaved(ui, "kept_post_saved"), shownOn(ui));
        QVERIFY2(page->deletedWithEdit(), shownOn(ui));
        for (const QString &kept : keptKinds)
            QVERIFY2(unsettled::all(kept).empty(), qPrintable(kept));
    }

    // A new top-up kept (committed, answer lost, the check unable to read), then the voucher changed on another drawer
    // by the terminal's own pages: a refund taken from it, or the new top-up's amount corrected; the cashier corrects
    // the amount here meanwhile. The next press finds the save and carries the correction onto the voucher as the
    // server holds it; the press after posts it over what the other drawer did (a refund stays refunded), or, where
    // that drawer changed the same top-up, is refused as a change elsewhere and leaves the other drawer's amount.
    void aTopUpCorrectionNeverWritesOverTheVoucherElsewhere_data()
    {
        QTest::addColumn<QString>("elsewhere");
        QTest::addColumn<bool>("refused");
        QTest::newRow("nobody else") << "" << false;
        QTest::newRow("refunded on another drawer") << "refund" << false;
        QTest::newRow("its amount corrected on another station") << "amount" << true;
    }
    void aTopUpCorrectionNeverWritesOverTheVoucherElsewhere()
    {
        QFETCH(QString, elsewhere);
        QFETCH(bool, refused);
        auto page = std::make_unique<TopUpPage>(*station);
        QVERIFY(page->prepare());
        QVERIFY(page->open() && station->settle());
        BackOffice &bo = *station->bo;
        FakeUi &ui = station->fakeUi();
        ServerLike server(bo, page->entities(), page->savePath(), page->checkPath());
        keep(*page, server);
        if (elsewhere == u"refund")
            QVERIFY(refundElsewhere(*station, QStringLiteral("LA1"), QStringLiteral("5")));
        else if (elsewhere == u"amount")
            QVERIFY(page->changeElsewhere(elsewhere));
        const double refunded = page->refundedFromTopUps();
        QCOMPARE(refunded, elsewhere == u"refund" ? 5.0 : 0.0);

        int posted = -1;
        correctAndTryTwice(*page, posted);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(posted, refused ? 0 : 1);
        if (refused) {
            QVERIFY2(said(ui, "coupon_voucher_was_changed"), shownOn(ui));
            QCOMPARE(page->records(), 0); // the correction is not on the server
        } else {
            QCOMPARE(page->records(), 1);
        }
        // One top-up made, and what was refunded elsewhere stays refunded.
        QCOMPARE(page->made(), 3);
        QCOMPARE(page->refundedFromTopUps(), refunded);
        QCOMPARE(page->refundedFromVoucher(), refunded);
    }

    // A refund kept with its outcome unknown, then another drawer refunds from the same voucher: the server moves the
    // top-up's refund marks to that drawer. The check finds more went out than this refund and cannot tell whether it
    // is among it: it is never told "not there" nor paid out again; it stays kept, and the cashier may set it aside,
    // after which no scan asks again.
    void aRefundWhoseMarksMovedIsNeverTakenForAbsent()
    {
        auto page = std::make_unique<RefundPage>(*station, QStringLiteral("20"));
        QVERIFY(page->prepare());
        QVERIFY(page->open() && station->settle());
        BackOffice &bo = *station->bo;
        FakeUi &ui = station->fakeUi();
        ServerLike server(bo, page->entities(), page->savePath(), page->checkPath());
        keep(*page, server);
        QVERIFY(refundElsewhere(*station, QStringLiteral("CPV0001"), QStringLiteral("5")));
        const int refundsOf20 = page->records();
        QCOMPARE(refundsOf20, 1);

        ui.finishSnackbars();
        ui.snackbars.clear();
        const qsizetype asked = ui.confirms.size();
        // The cashier scans the voucher again: no refund dialog opens while that one is not told apart.
        page->retry();
        QVERIFY(station->settle());
        QVERIFY(!ui.isDialogOpen());
        QVERIFY2(!saidKeptNotThere(ui) && !said(ui, "save_not_reached_server"), shownOn(ui));
        QCOMPARE(page->records(), refundsOf20);
        QCOMPARE(unsettled::all(QStringLiteral("coupon_voucher_refund")).size(), std::size_t(1));
        QVERIFY(ui.confirms.size() > asked);
        const ConfirmRequest offer = ui.confirms.last();
        QVERIFY2(offer.actions && offer.actions->size() == 2, qPrintable(offer.message));
        for (const DialogAction &a : *offer.actions) {
            if (a.label == translate(QStringLiteral("set_aside")))
                a.onPressed();
        }
        QVERIFY(station->settle());
        QVERIFY(unsettled::all(QStringLiteral("coupon_voucher_refund")).empty());
        // Set aside, it is asked about no more: the next scan offers a refund again.
        const qsizetype afterAside = ui.confirms.size();
        page->openAnotherAfresh();
        QVERIFY(station->settle());
        QCOMPARE(ui.confirms.size(), afterAside);
        QVERIFY(ui.isDialogOpen());
        QCOMPARE(page->records(), refundsOf20);
    }

private:
    // The cashier corrects the form of the kept post and tries again twice: the first try carries the correction onto
    // the record found and says so; `posted` is how many saves the second try posted.
    void correctAndTryTwice(Page &page, int &posted)
    {
        FakeUi &ui = station->fakeUi();
        QVERIFY(page.correct());
        ui.finishSnackbars();
        ui.snackbars.clear();
        page.tryAgain();
        QVERIFY(station->settle());
        QVERIFY2(said(ui, "kept_post_changed_here_unsaved"), shownOn(ui));
        ui.finishSnackbars();
        ui.snackbars.clear();
        const qsizetype saves = station->bo->requestsTo(page.savePath()).size();
        page.tryAgain();
        QVERIFY(station->settle());
        posted = int(station->bo->requestsTo(page.savePath()).size() - saves);
    }

    // The page's post committed, its answer lost and the check unable to read: kept. The server is readable again.
    void keep(Page &page, ServerLike &server)
    {
        station->bo->failNext(page.savePath(), BackOffice::Fault::keepThenDrop(), BackOffice::Method::Post);
        QVERIFY2(pressWhileUnreadable(page, server), "the page did not say so");
        server.unreadableAfterPost(false);
        station->bo->clearFaults();
        API::setTimeout(std::chrono::seconds(20));
        station->fakeUi().finishSnackbars();
        station->fakeUi().snackbars.clear();
    }
};

ORLIX_REGISTER_GUI_TEST(TstKeptRecordsElsewhere)
#include "tst_kept_records_elsewhere.moc"
