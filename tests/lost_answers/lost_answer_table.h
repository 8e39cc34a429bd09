#pragma once

// The lost-answer table every kind of record the back-office pages create goes through, shared by the test files
// that run it over a part of the kinds or at another precision of the server's times: for each, on a back office
// that keeps times and money as a real server does, the post either commits and its answer is lost (late, the
// connection dropped, the body cut, a 2xx that is not the record), commits only after the check's first read, commits
// while the check cannot read the server (the page is then left and the terminal restarted over the same data
// folder), or never reaches the server (dropped, or a gateway's 2xx). The page says it is checking, a press meanwhile
// posts nothing, and the record ends on the server once: as after a success when it was committed, and after the
// cashier's next try when it was not.

#include "core/controllers/working_day_controllers/close_working_day_controller.h"
#include "core/services/api_service/api.h"
#include "core/writes/unsettled_posts.h"
#include "lost_answer_pages.h"
#include "lost_answer_test.h"
#include "server_like.h"

#include <QTest>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace lost_answer_pages {

using namespace std::chrono_literals;

class LostAnswerTable : public LostAnswerTest
{
protected:
    // The rows of the table for the kinds `take` takes.
    static void lostAnswerRows(const std::function<bool(const QString &kind)> &take)
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("loss");
        // What else happens: another station changes the record before the check reads it ("amount", "note"), or
        // the server stores the texts trimmed ("trimmed"); empty: nothing.
        QTest::addColumn<QString>("meanwhile");
        const auto row = [&take](const char *kind, const char *loss, const char *what, const char *meanwhile = "") {
            if (take(QString::fromLatin1(kind)))
                QTest::addRow("%s, %s", kind, what)
                    << QString::fromLatin1(kind) << QString::fromLatin1(loss) << QString::fromLatin1(meanwhile);
        };
        for (const char *kind : { "working day", "cashier shift", "counted cash", "cash in", "cash out", "cash deposit",
                 "expense", "customer by code", "numbered customer", "note", "open item name", "top-up", "refund" }) {
            row(kind, "late", "committed, answer lost");
            row(kind, "kept-dropped", "committed, then the connection dropped");
            row(kind, "cut", "committed, answer cut");
            row(kind, "committed-late", "committed after the check's first read");
            row(kind, "unreadable-restart", "committed, check cannot read, page left, restart");
            row(kind, "left-on-its-way", "committed, page left and terminal restarted while on its way");
            row(kind, "dropped", "dropped before the server took it");
        }
        // The posts whose answer is the record: a 2xx with another body (a proxy's page) is not known either.
        for (const char *kind : { "working day", "cashier shift", "cash in", "expense", "customer by code",
                 "numbered customer", "note", "open item name" }) {
            row(kind, "not-the-record", "committed, answered with a page that is not the record");
            row(kind, "page-not-taken", "not taken, answered with a page that is not the record");
        }
        // A 2xx in JSON that does not carry the posted record's identity (an empty object, a gateway's message) is no
        // answer of the record: not known, it is read back.
        for (const char *kind : { "working day", "cashier shift", "counted cash", "cash in", "cash out", "cash deposit",
                 "expense", "customer by code", "numbered customer", "note", "open item name", "top-up", "refund" }) {
            row(kind, "empty", "committed, answered {}");
            row(kind, "queued", "not taken, answered with a JSON message");
        }
        // A new record is found by what this station set on it as it made it, never by its amount or note: another
        // station's correction before the check does not make it look absent. Where the record then differs from what
        // was typed here and the server did not keep the millisecond it was made at, it may as well be another made
        // alike (a login shared by stations): that cannot be told, and it is never taken for saved without a word
        // (madeAlikeCannotBeTold).
        for (const char *kind : { "cash in", "cash out", "cash deposit", "expense", "top-up" }) {
            row(kind, "late", "committed, answer lost, its amount changed elsewhere", "amount");
            row(kind, "committed-late", "committed after the check's first read, its amount changed elsewhere",
                "amount");
        }
        for (const char *kind :
            { "cash in", "expense", "customer by code", "numbered customer", "note", "open item name" }) {
            row(kind, "late", "committed, answer lost, its note changed elsewhere", "note");
            // Texts go as the server stores them: trimmed, the answer is the record, and a check finds it.
            row(kind, "answered", "a text the server trims, answered", "trimmed");
            row(kind, "late", "a text the server trims, answer lost", "trimmed");
        }
        // An edit is found only when every field it changed is on the server: one that changed only a note or a
        // payment type and never reached the server is not told saved.
        for (const char *kind :
            { "expense edit, its note", "expense edit, its payment type", "cash in edit, its note" }) {
            row(kind, "dropped", "dropped before the server took it");
            row(kind, "late", "committed, answer lost");
            row(kind, "committed-late", "committed after the check's first read");
            row(kind, "queued", "not taken, answered with a JSON message");
        }
    }
    // One row of the table, on a back office that keeps times at `precision`.
    void neverDoubles(const QString &kind, const QString &loss, const QString &meanwhile,
        BackOffice::TimePrecision precision = BackOffice::TimePrecision::SqlDatetime)
    {
        station->bo->setTimePrecision(precision);
        const bool committed = loss != u"dropped" && loss != u"page-not-taken" && loss != u"queued";
        std::unique_ptr<Page> page = opened(pageFor(kind, *station));
        QVERIFY(page);
        BackOffice &bo = *station->bo;
        FakeUi &ui = station->fakeUi();
        ServerLike server(bo, page->entities(), page->savePath(), page->checkPath());
        server.commitLate(loss == u"committed-late");
        if (meanwhile == u"trimmed") {
            bo.setTrimsText(true);
            QVERIFY(page->typeWithBlanks());
        } else if (!meanwhile.isEmpty()) {
            Page *p = page.get();
            server.beforeFirstCheck([p, meanwhile] { QVERIFY(p->changeElsewhere(meanwhile)); });
        }
        const int before = page->records();
        const int madeOnce = page->made() + (page->isEdit() ? 0 : 1);
        bo.clear();
        ui.finishSnackbars();
        ui.snackbars.clear();

        if (loss == u"answered") {
            page->press();
            QVERIFY(station->settle());
            QCOMPARE(server.posts(), 1);
            QCOMPARE(page->made(), madeOnce);
            QVERIFY2(page->endedAsSaved(), shownOn(ui));
            QVERIFY2(!said(ui, "save_outcome_unknown") && !said(ui, "save_not_reached_server"), shownOn(ui));
            return;
        }
        // The other station's pages work while the check's first read waits for its answer: that read is given the
        // time they take, and the post's late answer comes later still.
        const bool elsewhere = meanwhile == u"amount" || meanwhile == u"note";
        API::setTimeout(elsewhere ? 4000ms : 600ms);
        if (loss == u"late")
            bo.failNext(page->savePath(), BackOffice::Fault::delay(elsewhere ? 6000 : 4000), BackOffice::Method::Post);
        else if (loss == u"cut")
            bo.failNext(page->savePath(), BackOffice::Fault::cutBody(), BackOffice::Method::Post);
        else if (loss == u"dropped")
            bo.setFault(page->savePath(), BackOffice::Fault::drop(), BackOffice::Method::Post);
        else if (loss == u"not-the-record")
            bo.failNext(page->savePath(), BackOffice::Fault::keepNotTheRecord(), BackOffice::Method::Post);
        else if (loss == u"page-not-taken")
            bo.setFault(page->savePath(), BackOffice::Fault::withStatus(200, "<html><body>Service busy</body></html>"),
                BackOffice::Method::Post);
        else if (loss == u"empty")
            bo.failNext(page->savePath(), BackOffice::Fault::keepThenStatus(200, "{}"), BackOffice::Method::Post);
        else if (loss == u"queued")
            bo.setFault(page->savePath(), BackOffice::Fault::withStatus(200, R"({"message":"queued"})"),
                BackOffice::Method::Post);
        else
            bo.failNext(page->savePath(), BackOffice::Fault::keepThenDrop(), BackOffice::Method::Post);
        if (loss == u"unreadable-restart")
            server.unreadableAfterPost(true);
        else // every other answer comes a little late, so the check is still on its way when the cashier presses
            bo.setFault(QStringLiteral("*"), BackOffice::Fault::delay(150));

        if (loss == u"left-on-its-way") {
            // Kept by the server, and the terminal closes before any answer: the post it kept on its way is
            // settled when the page is opened again (or at its next press), never posted twice.
            bo.clearFaults();
            API::setTimeout(1500ms);
            bo.failNext(page->savePath(), BackOffice::Fault::delay(4000), BackOffice::Method::Post);
            page->press();
            QVERIFY(waitUntil([&] { return server.posts() == 1; }, 8000));
            const std::vector<unsettled::Post> kept = keptPosts();
            QCOMPARE(kept.size(), std::size_t(1));
            restart();
            QVERIFY(page->open());
            QTest::qWait(1700); // the abandoned request reaches its deadline, with no page to go on
            QVERIFY(station->settle());
            endsOnceAfterRestart(*page, server, kept.front(), before);
            return;
        }
        page->press();
        QVERIFY2(waitUntil([&] { return said(ui, "save_outcome_unknown"); }, 8000), "the page did not say so");
        page->press();
        QVERIFY(station->settle());
        // Sent once: neither the client nor the cashier's second press sends it again while it is unknown.
        QCOMPARE(server.posts(), 1);

        if (loss == u"unreadable-restart") {
            // The cashier is told what the check's read answered and what is kept: its kind, amount and time.
            const std::vector<unsettled::Post> kept = keptPosts();
            QCOMPARE(kept.size(), std::size_t(1));
            QVERIFY(!kept.front().label.isEmpty() && !kept.front().amount.isEmpty() && kept.front().keptAt != 0);
            QVERIFY2(saidCouldNotRead(ui, unsettled::describe(kept.front())), "the page did not say what is kept");
            QVERIFY(!said(ui, "save_outcome_still_unknown"));
            QCOMPARE(page->records(), before + 1);
            // The page is left and the terminal started again over the same data folder.
            bo.clearFaults();
            server.unreadableAfterPost(false);
            restart();
            QVERIFY(page->open());
            QVERIFY(station->settle());
            endsOnceAfterRestart(*page, server, kept.front(), before);
            return;
        }
        if (committed && madeAlikeCannotBeTold(kind, meanwhile, precision)) {
            // Kept, and the cashier asked to look before keying it again; nothing posted a second time.
            QCOMPARE(page->records(), before + 1);
            QCOMPARE(page->made(), madeOnce);
            QVERIFY2(askedCannotTell(ui), shownOn(ui));
            QVERIFY2(!saidKeptNotThere(ui) && !said(ui, "save_not_reached_server"), shownOn(ui));
            QVERIFY(!page->endedAsSaved());
            QVERIFY(!keptPosts().empty());
            return;
        }
        if (committed) {
            QCOMPARE(page->records(), before + 1);
            QCOMPARE(page->made(), madeOnce);
            QVERIFY2(page->endedAsSaved(), shownOn(ui));
            QVERIFY(station->settle());
            QCOMPARE(page->records(), before + 1);
            return;
        }
        QCOMPARE(page->records(), before);
        // The check read the server and found nothing: the save did not reach it, and may be pressed again.
        QVERIFY2(said(ui, "save_not_reached_server"), "the page did not say the save did not reach the server");
        QVERIFY(!said(ui, "you_are_no_internet_connection"));
        QVERIFY2(
            !saidSaved(ui, "save_success") && !saidSaved(ui, "success") && !saidSaved(ui, "edit_success"), shownOn(ui));
        bo.clearFault(page->savePath());
        ui.finishSnackbars();
        page->retry();
        QVERIFY(station->settle());
        QCOMPARE(page->records(), before + 1);
        QCOMPARE(page->made(), madeOnce);
        QVERIFY2(page->endedAsSaved(), shownOn(ui));
    }

    // A new record changed on another station before the check, of a kind whose records its user may make alike on
    // two stations in one second (its form's key is not kept on the record): the record read back differs from what
    // was typed here, and a server that did not keep the millisecond it was made at cannot tell it from another made
    // in that second. A customer with a code typed for it is known by that code.
    static bool madeAlikeCannotBeTold(
        const QString &kind, const QString &meanwhile, BackOffice::TimePrecision precision)
    {
        const bool changed = meanwhile == u"amount" || meanwhile == u"note";
        return changed && !keepsItsMillisecond(precision)
            && (kind.startsWith(u"cash ") || kind == u"expense" || kind == u"numbered customer");
    }

    static bool saidKeptSaved(const FakeUi &ui, const unsettled::Post &post)
    {
        return saidExactly(ui,
            translate(QStringLiteral("kept_post_saved"), { { QStringLiteral("what"), unsettled::describe(post) } }));
    }

    // After the restart, the page opened again: the kept post is read back, told and taken as saved, and nothing is
    // posted again. A page that keys a new record per form tells it when the form opens (the form is another
    // record); the others settle it at the next press.
    void endsOnceAfterRestart(Page &page, ServerLike &server, const unsettled::Post &kept, int before)
    {
        if (!page.keyedPerForm()) {
            page.press();
            QVERIFY(station->settle());
        }
        QCOMPARE(server.posts(), page.repostsAfterRestart() ? 2 : 1);
        QCOMPARE(page.records(), before + 1);
        if (page.keyedPerForm())
            QVERIFY2(saidKeptSaved(station->fakeUi(), kept), "the opening did not tell the kept post went through");
        else
            QVERIFY2(page.endedAsSaved(), shownOn(station->fakeUi()));
        QVERIFY(keptPosts().empty());
    }

    // Every post kept of the kinds the pages post.
    static std::vector<unsettled::Post> keptPosts()
    {
        std::vector<unsettled::Post> out;
        for (const char *kind : { "working_day", "cashier_shift", "counted_cash", "cash_drawer", "expense", "customer",
                 "note", "coupon_voucher", "coupon_voucher_refund" }) {
            for (unsettled::Post &post : unsettled::all(QString::fromLatin1(kind)))
                out.push_back(std::move(post));
        }
        return out;
    }

    // Every post kept on the station, the closes' too.
    static std::vector<unsettled::Post> allKeptPosts()
    {
        std::vector<unsettled::Post> out = keptPosts();
        for (const char *kind : { "close_cashier_shift", "close_working_day" }) {
            for (unsettled::Post &post : unsettled::all(QString::fromLatin1(kind)))
                out.push_back(std::move(post));
        }
        return out;
    }

    // The page's post committed and its answer lost while its check cannot read the server; then the server answers
    // again, at once, as usual. The one post kept then (among `keptOf`); nothing when that did not go so.
    std::optional<unsettled::Post> keptAfterAnOutage(
        Page &page, ServerLike &server, const std::function<std::vector<unsettled::Post>()> &keptOf = allKeptPosts)
    {
        BackOffice &bo = *station->bo;
        bo.failNext(page.savePath(), BackOffice::Fault::keepThenDrop(), BackOffice::Method::Post);
        if (!pressWhileUnreadable(page, server))
            return std::nullopt;
        const std::vector<unsettled::Post> kept = keptOf();
        server.unreadableAfterPost(false);
        bo.clearFaults();
        API::setTimeout(20s);
        FakeUi &ui = station->fakeUi();
        ui.finishSnackbars();
        ui.snackbars.clear();
        ui.confirms.clear();
        return kept.size() == 1 ? std::optional<unsettled::Post>(kept.front()) : std::nullopt;
    }

    // The page of controller C put on the station, once it has loaded; nothing when it did not in time.
    template <class C> static C *loadedPage()
    {
        auto *page = Registry::instance().put<C>();
        return waitUntil([page] { return !page->isLoading(); }, 10000) ? page : nullptr;
    }

    // The cashier leaves the pages for the home screen.
    static void leavePages()
    {
        Registry &r = Registry::instance();
        r.remove<StartWorkingDayController>();
        r.remove<StartCashierShiftController>();
        r.remove<CloseCashierShiftController>();
        r.remove<CloseWorkingDayController>();
        r.remove<CashDrawerController>();
        r.remove<ExpenseController>();
    }

    // The cashier leaves the pages and signs out on the home screen; `username` signs in on the same station, and the
    // home screen opens for them and reads the period.
    bool signOutAndIn(const QString &username)
    {
        leavePages();
        if (!station->settle())
            return false;
        station->app->onLogoutPressed();
        if (!station->settle() || !signIn(username))
            return false;
        station->app->isLoggedIn = true;
        return readOpenPeriod(*station) && station->settle();
    }

    // A history entry names `user` as who made what it tells, in its sentence and as its maker.
    static bool madeBy(const Json &entry, const QString &user)
    {
        return text(entry, "description").startsWith(QStringLiteral("User ") + user + u' ')
            && text(entry, "created_by") == user;
    }

    // The terminal closed and started again: no controller, no state, the stores read again from their folder.
    void restart()
    {
        station->stop();
        App::resetForTests();
        LocalStore::closeAll();
        LocalStore::openAll(station->stores->dir.path());
    }
};

} // namespace lost_answer_pages
