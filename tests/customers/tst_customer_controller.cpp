// The customer list controller against the back office: paging, the query text, the search and group
// filter, late replies, the window menu and the add guard.

#include "core/app/setup_locator.h"
#include "core/constants/icon_codes.h"
#include "core/controllers/customer_controller/customer_controller.h"
#include "core/controllers/widget_controllers/refresh_controller.h"
#include "customer_fixture.h"
#include "models/test_registry.h"

#include <QSet>

using namespace customer_fixture;

// Drives the list controller against a fake back office and checks two things: the requests it
// sends and the state it is left in. A test signs in through startWithGroups, which also empties
// the request log, then calls start() to register the controller and wait for its first page.
// After that it awaits the controller's coroutines, or polls where a handler returns nothing to
// wait on, and reads the log back. The controller's page is the next one to read, so it stands at
// 2 after a first page. Settings and the platform are put in place before sign-in.
class TstCustomerController : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The services are registered once for the whole class, while the station is made anew for
    // each test.
    void initTestCase() { setupLocator(); }
    void init() { station = std::make_unique<Station>(); }
    // Qt Test calls this even when a check has ended the test early, so no station outlives its
    // own test.
    void cleanup() { station.reset(); }

    // 45 customers make two full pages and one of five, which covers a full page, a short page and
    // an empty one.
    void pagesOfTwentyWithTheNextPageRemembered()
    {
        QVERIFY(startWithGroups(*station));
        const int before = int(station->bo->collection(QStringLiteral("Customer")).size());
        // The fixture already holds some customers, so only the missing ones are added. The call
        // answers with the new total, not with the number added.
        QCOMPARE(station->bo->generateCustomers(45 - before), 45);
        CustomerController *c = start();
        QCOMPARE(c->customers().size(), size_t(20));
        QCOMPARE(c->page(), 2);

        // From 20 rows, page 2 brings 40 and page 3 the last five. Page 4 comes back empty, so the
        // page stays at 4 and the next call asks for page 4 again. A short page moves the page on,
        // an empty one does not.
        const QList<int> rows { 40, 45, 45, 45 };
        const QList<int> pages { 3, 4, 4, 4 };
        for (int i = 0; i < rows.size(); ++i) {
            QCoro::waitFor(c->customerOnLoadMore());
            QCOMPARE(int(c->customers().size()), rows[i]);
            QCOMPARE(c->page(), pages[i]);
        }
        QStringList skips;
        for (const auto &r : station->bo->requestsTo(QStringLiteral("customer")))
            skips << r.queryItem(QStringLiteral("$skip"));
        // The skip is (page - 1) * 20: 0 from the start, 20 and 40 for the pages with rows, then
        // 60 twice because the empty page was not counted.
        QCOMPARE(skips, (QStringList { "0", "20", "40", "60", "60" }));
        // No duplicates: every customer once, in server order.
        QSet<QString> ids;
        for (const CustomerModel &m : c->customers())
            ids.insert(m.id.value_or(QString()));
        // A set drops repeated ids, so 45 entries from 45 rows mean that no two rows share an id.
        QCOMPARE(ids.size(), 45);
        QVERIFY(!c->isLoading());
    }

    void theQueryText_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<int>("groupId");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("target");
        // Page 3 skips (3 - 1) * 20 = 40 rows, and the group is joined to the filter with "and".
        QTest::newRow("page 3 of group 4")
            << "ann" << 4 << 3
            << "customer?&keyword=ann&$filter=is_deleted eq false and customer_group_id eq 4&$top=20&$skip=40";
        // Group 0 adds no clause but leaves the blank after "false". The whole text is compared,
        // so the blank, the "&" right after "?" and the order of the parts all count.
        QTest::newRow("page 1 of every group")
            << "" << 0 << 1 << "customer?&keyword=&$filter=is_deleted eq false &$top=20&$skip=0";
    }
    void theQueryText()
    {
        QFETCH(QString, keyword);
        QFETCH(int, groupId);
        QFETCH(int, page);
        QFETCH(QString, target);
        QVERIFY(startWithGroups(*station));
        CustomerController *c = start();
        station->bo->clear();
        c->keyword = keyword;
        // The data table carries only an id, and 0 stands for the entry that covers every group.
        c->selectedCustomerGroup = groupId == 0 ? CustomerController::allCustomerGroup() : group(groupId);
        // Set by hand and followed by loadCustomer() itself, because the refresh path would begin
        // again at page 1.
        c->page = page;
        QCoro::waitFor(c->loadCustomer());
        // Comparing whole lists also proves that the load sent exactly one request.
        QCOMPARE(targets(*station->bo, QStringLiteral("customer")), QStringList { target });
    }

    // Left unescaped, the "&" would end the keyword and the "#" would cut off the rest of the
    // query as a fragment.
    void aKeywordWithAmpersandAndHashIsOneValue()
    {
        QVERIFY(startWithGroups(*station));
        Json &rows = station->bo->collection(QStringLiteral("Customer"));
        // This writes through a reference into the back office's own rows, so the next read
        // already returns the new name.
        rows[0]["customer_name_en"] = "A&B# Trading";
        CustomerController *c = start();
        station->bo->clear();
        c->onSearchChanged(QStringLiteral("A&B#"));
        // The search handler is not awaited. The request has to be seen first, since the busy flag
        // may still be down from the earlier load and would end the next wait at once.
        QVERIFY(waitForRequests(*station->bo, QStringLiteral("customer")));
        QVERIFY(QTest::qWaitFor([&] { return !c->isLoading(); }, 5000));
        const auto r = station->bo->lastRequest(QStringLiteral("customer"));
        QCOMPARE(r->queryItem(QStringLiteral("keyword")), QStringLiteral("A&B#"));
        // The decoded value alone would not show how it was sent, so the raw query is checked too.
        // The "&" at the end shows that the keyword stops there.
        QVERIFY(r->rawQuery.contains("keyword=A%26B%23&"));
        QCOMPARE(c->customers().size(), size_t(1));
        QCOMPARE(c->customers().front().customer_name_en, QStringLiteral("A&B# Trading"));
        QCOMPARE(c->page(), 2);
    }

    // Two refreshes overlap and their replies come back in the opposite order. The newer search
    // has to keep the list, the page and the busy flag.
    void anOlderSearchsLateReplyNeverWins()
    {
        QVERIFY(startWithGroups(*station));
        station->bo->generateCustomers(30);
        CustomerController *c = start();
        station->bo->clear();
        // The first search's reply is held back until after the second one's.
        station->bo->failNext(QStringLiteral("customer"), BackOffice::Fault::delay(600));
        bool firstDone = false;
        bool secondDone = false;
        c->keyword = QStringLiteral("Guest 0010");
        c->customerOnRefresh().then([&] { firstDone = true; });
        // The delay is taken by the next customer request, so the first search must have reached
        // the back office before the second one starts.
        QVERIFY(waitForRequests(*station->bo, QStringLiteral("customer"), 1));
        c->keyword = QStringLiteral("Guest 0020");
        c->customerOnRefresh().then([&] { secondDone = true; });
        QVERIFY(QTest::qWaitFor([&] { return secondDone; }, 5000));
        // Shows that the replies really crossed: the second search is finished while the first is
        // still held.
        QVERIFY(!firstDone);
        QCOMPARE(c->customers().size(), size_t(1));
        QVERIFY(!c->isLoading());
        // The held reply arrives last and changes nothing.
        QVERIFY(QTest::qWaitFor([&] { return firstDone; }, 5000));
        QCOMPARE(c->customers().size(), size_t(1));
        QCOMPARE(c->customers().front().customer_name_en, QStringLiteral("Guest 0020"));
        // Had the late reply been counted as a page, this would be 3.
        QCOMPARE(c->page(), 2);
        QVERIFY(!c->isLoading());
    }

    void theGroupFilter()
    {
        QVERIFY(startWithGroups(*station));
        station->bo->generateCustomers(25);
        CustomerController *c = start();
        // The controller puts one entry of its own, with id 0, in front of the loaded groups.
        QCOMPARE(c->customerGroups().size(), App::customerGroupList.size() + 1);
        QCOMPARE(c->customerGroups().front().customer_group_name_en, QStringLiteral("All Customer Group"));
        QCOMPARE(c->selectedCustomerGroup()->id, 0);

        station->bo->clear();
        // The first argument tells whether the choice was made in the bottom sheet. Here it was
        // not, so there is no sheet to close.
        c->onSelectCustomerGroup(false, group(2));
        QVERIFY(QTest::qWaitFor([&] { return !station->bo->requestsTo(QStringLiteral("customer")).isEmpty(); }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return !c->isLoading(); }, 5000));
        const auto r = station->bo->lastRequest(QStringLiteral("customer"));
        QVERIFY(r->queryItem(QStringLiteral("$filter")).endsWith(QStringLiteral("and customer_group_id eq 2")));
        // A new group starts at the first page, though the page stood at 2 before the choice.
        QCOMPARE(r->queryItem(QStringLiteral("$skip")), QStringLiteral("0"));
        QCOMPARE(c->page(), 2);
        for (const CustomerModel &m : c->customers())
            QCOMPARE(m.customer_group_id, 2);

        // Clearing the keyword keeps the group: page 1 of that group again.
        c->keyword = QStringLiteral("Guest");
        station->bo->clear();
        QCoro::waitFor(c->onKeywordClear());
        // A null QString equals an empty one, so this accepts a keyword that is sent without a
        // value.
        QCOMPARE(station->bo->lastRequest(QStringLiteral("customer"))->queryItem(QStringLiteral("keyword")), QString());
        QVERIFY(station->bo->lastRequest(QStringLiteral("customer"))
                    ->queryItem(QStringLiteral("$filter"))
                    .endsWith(QStringLiteral("customer_group_id eq 2")));

        // The group chip's delete goes back to every group.
        station->bo->clear();
        // Nothing is returned to wait on, so the request and then the end of loading are polled
        // for.
        c->onClearAllFilter();
        QVERIFY(waitForRequests(*station->bo, QStringLiteral("customer")));
        QVERIFY(QTest::qWaitFor([&] { return !c->isLoading(); }, 5000));
        QCOMPARE(c->selectedCustomerGroup()->id, 0);
        QCOMPARE(station->bo->lastRequest(QStringLiteral("customer"))->queryItem(QStringLiteral("$filter")),
            QStringLiteral("is_deleted eq false "));

        // From the bottom sheet the choice closes it.
        ui().showBottomSheet(customer_routes::bottomSheet, {});
        QVERIFY(ui().isBottomSheetOpen());
        // The sheet is checked right after the call with no wait between, so it has to close
        // before the group's reload is answered.
        c->onSelectCustomerGroup(true, group(3));
        QVERIFY(!ui().isBottomSheetOpen());
    }

    // The page must stay where it was, so that the next load asks for the same rows and leaves no
    // gap in the list.
    void aFailedPageChangesNothing()
    {
        QVERIFY(startWithGroups(*station));
        station->bo->generateCustomers(30);
        CustomerController *c = start();
        const auto before = c->customers().size();
        station->bo->failNext(QStringLiteral("customer"), BackOffice::Fault::withStatus(500));
        QCoro::waitFor(c->customerOnLoadMore());
        QCOMPARE(c->customers().size(), before);
        QCOMPARE(c->page(), 2);
        QVERIFY(!c->isLoading());
        // The refresh controller keeps a busy flag of its own, which has to come down after a
        // failure as well.
        QVERIFY(!c->refreshController->isLoading());
        // A failed page is silent: the user gets no message for it.
        QCOMPARE(ui().snackbars.size(), 0);
    }

    void synchronize_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // The kind goes through the data table as a plain int and is cast back to int for the
        // comparison.
        QTest::addColumn<int>("kind");
        QTest::newRow("sent") << 200 << "sync_request_success" << int(SnackbarKind::Success);
        QTest::newRow("refused") << 500 << "sync_data_error" << int(SnackbarKind::Error);
    }
    void synchronize()
    {
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(int, kind);
        QVERIFY(startWithGroups(*station));
        CustomerController *c = start();
        // Moves the page off its usual value, so the read from skip 0 further down can only come
        // from a reset. Page 3 would have asked for skip 40.
        c->page = 3;
        station->bo->clear();
        if (status != 200)
            station->bo->failNext(QStringLiteral("SendSyncRemoteDataRequest"), BackOffice::Fault::withStatus(status));
        PopupMenuItemModel item = c->popupMenuItems().front();
        QCOMPARE(item.key, QStringLiteral("synchronize"));
        QCOMPARE(item.iconCode, icon_code::sync);
        QCoro::waitFor(c->onPopupSelected(item));
        const auto sync = station->bo->lastRequest(QStringLiteral("SendSyncRemoteDataRequest"));
        QVERIFY(sync);
        QCOMPARE(sync->methodName, QStringLiteral("POST"));
        // The request is a bare POST: the back office is told to synchronize and gets no data with
        // it.
        QVERIFY(sync->body.isEmpty());
        QCOMPARE(int(ui().lastSnackbar().kind), kind);
        QCOMPARE(ui().lastSnackbar().title, translate(QStringLiteral("sync_data")));
        QCOMPARE(ui().lastSnackbar().message, translate(message));
        // Either way the list is read again from page 1.
        QCOMPARE(station->bo->lastRequest(QStringLiteral("customer"))->queryItem(QStringLiteral("$skip")),
            QStringLiteral("0"));
        QCOMPARE(c->page(), 2);
        QVERIFY(!c->isLoading());
    }

    void theWindowMenu()
    {
        // Set before the controller is made, so that the menu is built for Windows with its window
        // entries.
        station->platform->info->currentOs = IPlatformInfo::Os::Windows;
        QVERIFY(startWithGroups(*station));
        CustomerController *c = start();
        QStringList keys;
        for (const PopupMenuItemModel &i : c->popupMenuItems())
            keys << i.key.value_or(QString());
        QCOMPARE(keys, (QStringList { "synchronize", "minimize", "exit" }));
        // Index 1 is "minimize" by the order checked just above. The entry goes through the same
        // handler as "synchronize".
        PopupMenuItemModel minimize = c->popupMenuItems()[1];
        QCoro::waitFor(c->onPopupSelected(minimize));
        QVERIFY(station->platform->window->calls.contains(QStringLiteral("minimize")));
    }

    // With setting 69 at "0" the user's own permission decides. At "1" a PIN is asked for, and its
    // owner's permission lets the form open for a user who was refused before.
    void theAddGuard_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("setting69");
        QTest::addColumn<bool>("fromSale");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("asksPin");
        QTest::newRow("own permission") << "sokha"
                                        << "0" << false << true << false;
        QTest::newRow("no permission") << "dara"
                                       << "0" << false << false << false;
        QTest::newRow("PIN of another user") << "dara"
                                             << "1" << false << true << true;
        QTest::newRow("from the sale") << "admin"
                                       << "0" << true << true << false;
    }
    void theAddGuard()
    {
        QFETCH(QString, user);
        QFETCH(QString, setting69);
        QFETCH(bool, fromSale);
        QFETCH(bool, opens);
        QFETCH(bool, asksPin);
        station->bo->setSetting(69, setting69);
        QVERIFY(startWithGroups(*station, user));
        CustomerController *c = start();
        // Only prepares the answer. It is used if the PIN page opens, so the rows that ask for
        // none are not affected.
        answerPinWith(ui(), QStringLiteral("44444"));
        QList<CustomerModel> handed;
        CustomerCallback onSaved = [&handed](const CustomerModel &m) { handed.append(m); };
        QCoro::waitFor(c->onAddCustomerPress(onSaved, fromSale));

        // Checks both directions: the page must have opened when a PIN is due and must not have
        // opened otherwise.
        QCOMPARE(ui().lastOpened(QStringLiteral("authorize")) != nullptr, asksPin);
        const auto *form = ui().lastOpened(customer_routes::addCustomer);
        QCOMPARE(form != nullptr, opens);
        if (!opens) {
            QCOMPARE(ui().lastSnackbar().message,
                translate(QStringLiteral("you_do_not_have_permission_to_perform_this_action")));
            return;
        }
        // After a PIN the signed-in name becomes that of the PIN's owner, so what follows is done
        // in the manager's name.
        QCOMPARE(App::authUserName, asksPin ? QStringLiteral("manager") : user);
        QCOMPARE(form->args.value(customer_routes::argIsFromSale).toBool(), fromSale);
        if (fromSale) {
            QCOMPARE(form->args.value(customer_routes::argNextRoute).toString(), QStringLiteral("customer_detail"));
            QVERIFY(form->args.contains(customer_routes::argCustomerId));
            CustomerModel saved;
            saved.customer_name_en = QStringLiteral("Picked");
            // Calls the callback out of the route arguments as the form would after a save, to
            // show that the caller's own function travelled through them.
            form->args.value(customer_routes::argOnCustomerSave).value<CustomerCallback>()(saved);
            QCOMPARE(handed.size(), 1);
            QCOMPARE(handed.front().customer_name_en, QStringLiteral("Picked"));
        } else {
            // From the list the form gets no arguments at all, so the flag read above was simply
            // the false of a missing key.
            QVERIFY(form->args.isEmpty());
        }
    }

private:
    FakeUi &ui() { return station->fakeUi(); }

    // The controller as a screen registers it, after its start has read page 1.
    CustomerController *start()
    {
        CustomerController *c = Registry::instance().put<CustomerController>();
        // Both conditions are needed: before the first request goes out the controller is not
        // loading either. The log must be empty on entry, which startWithGroups sees to. If the
        // page does not come within five seconds the result is null.
        const bool ready = QTest::qWaitFor(
            [&] { return !station->bo->requestsTo(QStringLiteral("customer")).isEmpty() && !c->isLoading(); }, 5000);
        return ready ? c : nullptr;
    }

    std::unique_ptr<Station> station;
};

// The class has Q_OBJECT inside a .cpp file, so the moc output has to be included after it.
ORLIX_REGISTER_GUI_TEST(TstCustomerController)
#include "tst_customer_controller.moc"
