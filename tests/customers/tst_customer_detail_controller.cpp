// The customer detail controller against the back office: loading with cards, the add and edit save
// with its checks, photo upload, history and navigation, and the delete with its guards.

#include "core/app/setup_locator.h"
#include "core/controllers/customer_controller/customer_controller.h"
#include "core/controllers/customer_controller/customer_detail_controller.h"
#include "core/controllers/note_controllers/note_routes.h"
#include "core/controllers/upload_controllers/upload_controller.h"
#include "core/models/uuid.h"
#include "customer_fixture.h"
#include "models/test_registry.h"

#include <QImage>
#include <QSet>
#include <QTemporaryDir>

using namespace customer_fixture;

namespace {
// Takes one customer through loading, adding, editing and deleting, and checks the requests, the
// history entry, the open pages and the message shown at the end. Tests on an existing customer go
// through open(), which waits for the read; tests on a new one register the controller without an
// id and type into it with fill(). The controller keeps two records: currentCustomer is what was
// loaded or last saved, editCustomer is the form's copy, and a save carries the second over to the
// first. Stations are signed in with startWithGroups, which leaves the request log empty for the
// checks that count requests.
const QString kVanna = QStringLiteral("c0000002-0000-4000-8000-000000000002");

QString str(const Json &j, const char *key)
{
    return text(j, key);
}
} // namespace

// The station is new for each test, but the picture folder lives as long as the test object, so a
// picture of the same name is simply written over.
class TstCustomerDetailController : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    // Prepared faults, settings, the clock and the open pages all belong to the station, so none
    // of them reach the next test.
    void init() { station = std::make_unique<Station>(); }
    void cleanup() { station.reset(); }

    void loadsTheCustomerWithItsActiveCards()
    {
        QVERIFY(startWithGroups(*station));
        // A newer card, a deleted one and a switched-off one beside the fixture's card.
        Json &cards = station->bo->collection(QStringLiteral("CustomerCard"));
        // A copy, not a reference, so changing it leaves the fixture's card alone, and the inserts
        // further down cannot disturb it.
        Json newer = cards[0];
        newer["id"] = "cc000009-0000-4000-8000-000000000009";
        newer["card_code"] = "VIP0009";
        // Later than the fixture card's date, so this card has to come second when the cards are
        // sorted by creation.
        newer["created_date"] = "2025-01-01T08:00:00.000";
        // This card and the next differ from the valid one in a single flag besides the id, so
        // each half of the card filter is tested by itself.
        Json deleted = newer;
        deleted["id"] = "cc000010-0000-4000-8000-000000000010";
        deleted["is_deleted"] = true;
        Json off = newer;
        off["id"] = "cc000011-0000-4000-8000-000000000011";
        off["status"] = false;
        // Placed first on purpose: in stored order VIP0009 would lead, so the expected order can
        // only come from the sort in the query.
        cards.insert(cards.begin(), newer);
        cards.push_back(deleted);
        cards.push_back(off);

        CustomerDetailController *c
            = open({ { customer_routes::argCustomerId, kVanna }, { customer_routes::argNextRoute, QString() } });
        QVERIFY(c->hasCustomer());
        // One request is enough, because the cards come along with the customer through $expand.
        QCOMPARE(station->bo->requests().size(), 1);
        QCOMPARE(station->bo->requests().front().target(),
            QStringLiteral("customer(") + kVanna
                + QStringLiteral(
                    ")?$expand=customer_cards($orderby=created_date;$filter=status eq true and is_deleted eq false)"));
        QCOMPARE(c->currentCustomer()->customer_name_en, QStringLiteral("Vanna Chea"));
        // Loading fills the form's copy too, not only the record that is shown.
        QCOMPARE(c->editCustomer().customer_name_en, QStringLiteral("Vanna Chea"));
        QCOMPARE(c->nextRoute(), QString());
        QStringList codes;
        for (const CustomerCardModel &card : *c->currentCustomer()->customer_cards)
            codes << card.card_code.value_or(QString());
        // The deleted and the switched-off card are gone, and the older card leads.
        QCOMPARE(codes, (QStringList { "VIP0001", "VIP0009" }));
    }

    // The id is pasted into the path as customer(id), so text with a bracket, a slash or an
    // expression would change which request is made. Only a real id may get that far.
    void anIdThatIsNotAnIdIsNeverRead_data()
    {
        QTest::addColumn<QVariant>("id");
        // An empty QVariant is what the sale passes, since the customer does not exist yet.
        QTest::newRow("none, as from the sale") << QVariant();
        QTest::newRow("a path") << QVariant(QStringLiteral("x)/customer/delete/(y"));
        QTest::newRow("a filter") << QVariant(QStringLiteral("1 or 1 eq 1"));
    }
    void anIdThatIsNotAnIdIsNeverRead()
    {
        QFETCH(QVariant, id);
        QVERIFY(startWithGroups(*station));
        // Registered directly and not through open(), which waits for a request that must never
        // come here.
        CustomerDetailController *c
            = Registry::instance().put<CustomerDetailController>(QVariantMap { { customer_routes::argCustomerId, id },
                { customer_routes::argNextRoute, QStringLiteral("customer_detail") } });
        // The read would have raised the busy flag before going out.
        QVERIFY(!c->isLoading());
        // Lets the event loop run once, so a read that was only queued would show up in the log.
        QTest::qWait(0);
        QVERIFY(station->bo->requests().isEmpty());
        QVERIFY(!c->hasCustomer());
        // Without a customer the form holds a blank one, whose code is the placeholder "New".
        QCOMPARE(c->editCustomer().customer_code, QStringLiteral("New"));
        // The refused id does not cost the other argument: the next route is still taken over.
        QCOMPARE(c->nextRoute(), QStringLiteral("customer_detail"));
        // Pencil and bin have nothing to act on.
        QCoro::waitFor(c->onLoadEditCustomer());
        c->showConfirmDelete();
        // Checks every page opened so far, so neither the form nor a PIN page may have appeared.
        QVERIFY(ui().opened.isEmpty());
        QVERIFY(ui().confirms.isEmpty());
    }

    // The full way of a new customer: the list opens the form, the save posts it, the history is
    // written and the pages change. The body and the history entry are checked field by field.
    void aNewCustomerFromTheListIsSavedWithItsHistory()
    {
        QVERIFY(startWithGroups(*station));
        // The clock is fixed before the controller is made, so the dates in the body can be
        // compared as exact text.
        station->clock.set(DateTime::local(2025, 3, 3, 14, 5, 9));
        CustomerController *list = Registry::instance().put<CustomerController>();
        Q_UNUSED(list);
        QCoro::waitFor(list->onAddCustomerPress());
        QCOMPARE(ui().routeStack(), QStringList { customer_routes::addCustomer });
        CustomerDetailController *c = Registry::instance().put<CustomerDetailController>();
        fill(c);
        // Emptying the code field must not send an empty code. The body checked below has "New"
        // again.
        c->onCodeValueChanged(QString());
        c->onGenderSeletedValueChanged(QStringLiteral("Male"));
        station->bo->clear();

        QCoro::waitFor(c->onSaveCustomerPressed());
        const auto save = station->bo->lastRequest(QStringLiteral("customer/Save"));
        QVERIFY(save);
        const Json body = save->json();
        // A new customer goes out with the empty uuid, and the real id comes from the back
        // office's answer.
        QCOMPARE(str(body, "id"), uuid::kEmpty);
        QCOMPARE(str(body, "customer_code"), QStringLiteral("New"));
        // Comparing as Json takes the type into account as well: a null or the text "false" would
        // not pass.
        QVERIFY(body["is_synced"] == Json(false));
        QVERIFY(body["is_deleted"] == Json(false));
        QVERIFY(body["status"] == Json(true));
        QVERIFY(body["total_receivable"] == Json(0.0));
        QVERIFY(body["customer_group_id"] == Json(2));
        // The group's name is sent next to its id. Both come from the group chosen in fill().
        QCOMPARE(str(body, "customer_group_name"), QStringLiteral("VIP"));
        QCOMPARE(str(body, "gender"), QStringLiteral("Male"));
        QCOMPARE(str(body, "business_branch_id"), App::businessBranch.id.value_or(QString()));
        QCOMPARE(str(body, "last_update_business_branch_id"), App::businessBranch.id.value_or(QString()));
        QCOMPARE(str(body, "created_by"), QStringLiteral("admin"));
        QCOMPARE(str(body, "created_date"), QStringLiteral("2025-03-03T14:05:09.000"));
        // No birth date was typed, so the field carries the clock's time, the same as the creation
        // date.
        QCOMPARE(str(body, "date_of_birth"), QStringLiteral("2025-03-03T14:05:09.000"));
        QVERIFY(body["photo"].is_null());

        const Json history = station->history(QStringLiteral("Add Customer"));
        QVERIFY(history.is_object());
        // Taken from the controller after the save, which shows that the answer's id has replaced
        // the empty one. The history entry has to point to this id.
        const QString savedId = c->currentCustomer()->id.value_or(QString());
        QVERIFY(uuid::isUuid(savedId) && !uuid::isEmpty(savedId));
        QCOMPARE(str(history, "created_by"), QStringLiteral("admin"));
        // The customer is written as the Khmer name with the English one in brackets, and the
        // document number has the same form.
        QCOMPARE(str(history, "description"), QStringLiteral("User admin create new customer (កែវ តារា (Dara Keo))"));
        QCOMPARE(str(history, "customer_id"), savedId);
        QCOMPARE(str(history, "document_number"), QStringLiteral("កែវ តារា (Dara Keo)"));
        QCOMPARE(str(history, "url"), QStringLiteral("customer/") + savedId);
        QCOMPARE(str(history, "note"), QString());

        // The form and the list give way to the saved customer's detail page.
        QCOMPARE(ui().routeStack(), QStringList { customer_routes::customerDetailAfterSave });
        QCOMPARE(ui().lastSnackbar().message, translate(QStringLiteral("save_success")));
        QVERIFY(!c->isSaving());
    }

    // Both checks have to come before anything is sent, the picture upload included.
    void aFormWithoutNameOrGroupWarnsAndSendsNothing_data()
    {
        QTest::addColumn<QVariant>("name");
        QTest::addColumn<int>("groupId");
        QTest::addColumn<QString>("message");
        // An empty QVariant means the field is never touched, while the next row types blanks into
        // it. Both must count as no name.
        QTest::newRow("no name") << QVariant() << 2 << "please_enter_customer_name_en";
        QTest::newRow("a cleared name") << QVariant(QStringLiteral("  ")) << 2 << "please_enter_customer_name_en";
        QTest::newRow("no group") << QVariant(QStringLiteral("Dara")) << 0 << "please_select_customer_group";
    }
    void aFormWithoutNameOrGroupWarnsAndSendsNothing()
    {
        QFETCH(QVariant, name);
        QFETCH(int, groupId);
        QFETCH(QString, message);
        QVERIFY(startWithGroups(*station));
        CustomerDetailController *c = Registry::instance().put<CustomerDetailController>();
        if (!name.isNull())
            c->onNameEnValueChanged(name.toString());
        if (groupId)
            c->onCustomerGroupSeletedValueChanged(group(groupId));
        // A picture is waiting, so the test would notice an upload that starts before the form is
        // checked.
        c->uploadController->pickedPath = picture(QStringLiteral("face.png"));
        c->uploadController->pickedName = QStringLiteral("face.png");
        QCoro::waitFor(c->onSaveCustomerPressed());
        QCOMPARE(ui().lastSnackbar().kind, SnackbarKind::Warning);
        QCOMPARE(ui().lastSnackbar().message, translate(message));
        QVERIFY(station->bo->requests().isEmpty());
        QVERIFY(station->bo->uploadedFileNames().isEmpty());
    }

    // The name is date, time and the original file name, with the hour on a twelve-hour clock and
    // always two digits: 14 becomes 02, 0 becomes 12, 12 stays 12 and 9 becomes 09.
    void theUploadNameTakesTheHourOfTheHalfDay_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<QString>("name");
        QTest::newRow("14:05:09") << 14 << "20250303020509face.png";
        QTest::newRow("00:05:09") << 0 << "20250303120509face.png";
        QTest::newRow("12:05:09") << 12 << "20250303120509face.png";
        QTest::newRow("09:05:09") << 9 << "20250303090509face.png";
    }
    void theUploadNameTakesTheHourOfTheHalfDay()
    {
        QFETCH(int, hour);
        QFETCH(QString, name);
        // The name is made by a static function from the time and the file name alone, so no
        // controller is needed.
        QCOMPARE(CustomerDetailController::uploadFileName(
                     DateTime::local(2025, 3, 3, hour, 5, 9), QStringLiteral("face.png")),
            name);
    }

    // The picture goes first, because the customer's photo field holds the name it was uploaded
    // under.
    void aPickedPhotoIsUploadedThenSaved()
    {
        QVERIFY(startWithGroups(*station));
        station->clock.set(DateTime::local(2025, 3, 3, 14, 5, 9));
        CustomerDetailController *c = Registry::instance().put<CustomerDetailController>();
        fill(c);
        c->uploadController->pickedPath = picture(QStringLiteral("face.png"));
        c->uploadController->pickedName = QStringLiteral("face.png");
        QCoro::waitFor(c->onSaveCustomerPressed());
        // 14:05:09 gives 020509 on the twelve-hour clock. The same name has to appear in the save
        // that follows.
        QCOMPARE(station->bo->uploadedFileNames(), QStringList { "20250303020509face.png" });
        QCOMPARE(str(station->bo->lastRequest(QStringLiteral("customer/Save"))->json(), "photo"),
            QStringLiteral("20250303020509face.png"));
        // The pick is cleared after the upload, so another save would not send the picture again.
        QVERIFY(c->uploadController->pickedPath().isEmpty());
    }

    // A picture that cannot be uploaded stops the save, but costs the user only the pick and none
    // of the typed fields.
    void aFailedUploadKeepsTheFormAndDropsThePick()
    {
        QVERIFY(startWithGroups(*station));
        CustomerDetailController *c = Registry::instance().put<CustomerDetailController>();
        fill(c);
        c->uploadController->pickedPath = picture(QStringLiteral("face.png"));
        c->uploadController->pickedName = QStringLiteral("face.png");
        station->bo->failNext(QStringLiteral("upload"), BackOffice::Fault::withStatus(500));
        QCoro::waitFor(c->onSaveCustomerPressed());
        QCOMPARE(ui().lastSnackbar().kind, SnackbarKind::Warning);
        QCOMPARE(ui().lastSnackbar().title, translate(QStringLiteral("upload_failed")));
        QCOMPARE(ui().lastSnackbar().message, translate(QStringLiteral("please_choose_another_image")));
        // The save must not go out, as it would either lose the photo or name one the back office
        // does not have.
        QVERIFY(station->bo->requestsTo(QStringLiteral("customer/Save")).isEmpty());
        QVERIFY(c->uploadController->pickedPath().isEmpty());
        QCOMPARE(c->editCustomer().customer_name_en, QStringLiteral("Dara Keo"));

        // Pressed again, the customer is saved with the photo it had.
        ui().finishSnackbars();
        QCoro::waitFor(c->onSaveCustomerPressed());
        const auto save = station->bo->lastRequest(QStringLiteral("customer/Save"));
        QVERIFY(save);
        // The pick was dropped, so the second press skips the upload. This customer had no photo
        // before, hence null.
        QVERIFY(save->json()["photo"].is_null());
        QCOMPARE(str(save->json(), "customer_name_en"), QStringLiteral("Dara Keo"));
    }

    void aFailedSaveKeepsTheFormForAnotherTry()
    {
        QVERIFY(startWithGroups(*station));
        // Puts the form on the page stack, so that the check below can tell whether it stayed
        // open.
        ui().navigate(customer_routes::addCustomer, {});
        CustomerDetailController *c = Registry::instance().put<CustomerDetailController>();
        fill(c);
        station->bo->failNext(QStringLiteral("customer/Save"), BackOffice::Fault::withStatus(500));
        QCoro::waitFor(c->onSaveCustomerPressed());
        // A 5xx may have kept it: read back not there, the server did not keep it, and it may be pressed again.
        QCOMPARE(ui().lastSnackbar().kind, SnackbarKind::Error);
        // The message carries the reason inside it, so the expected text is built from two
        // translations, the inner one for the status 500.
        QCOMPARE(ui().lastSnackbar().message,
            translate(QStringLiteral("save_not_kept_by_server"),
                { { QStringLiteral("reason"), translate(QStringLiteral("internal_server_error")) } }));
        QCOMPARE(ui().routeStack(), QStringList { customer_routes::addCustomer });
        QCOMPARE(c->editCustomer().customer_name_en, QStringLiteral("Dara Keo"));
        QCOMPARE(c->editCustomer().customer_group_id, 2);
        // History is written only for a save that the back office has accepted.
        QVERIFY(station->bo->requestsTo(QStringLiteral("History/Save")).isEmpty());

        ui().finishSnackbars();
        QCoro::waitFor(c->onSaveCustomerPressed());
        // One post failed and one went through. The first failure must not leave the controller
        // thinking it is still saving.
        QCOMPARE(station->bo->requestsTo(QStringLiteral("customer/Save")).size(), 2);
        QVERIFY(c->hasCustomer());
    }

    void aDoublePressPostsOnce()
    {
        QVERIFY(startWithGroups(*station));
        CustomerDetailController *c = Registry::instance().put<CustomerDetailController>();
        fill(c);
        // Keeps the first save on its way for 300 ms, long enough for the second press to fall
        // inside it.
        station->bo->failNext(QStringLiteral("customer/Save"), BackOffice::Fault::delay(300));
        bool first = false;
        c->onSaveCustomerPressed().then([&] { first = true; });
        // Waits until the first post has arrived, so the second press meets a save that is really
        // under way.
        QVERIFY(waitForRequests(*station->bo, QStringLiteral("customer/Save")));
        QVERIFY(c->isSaving());
        QCoro::waitFor(c->onSaveCustomerPressed());
        QVERIFY(QTest::qWaitFor([&] { return first; }, 5000));
        // Counted only after the first save has ended, so a post that was merely put off would be
        // found as well.
        QCOMPARE(station->bo->requestsTo(QStringLiteral("customer/Save")).size(), 1);
        QVERIFY(!c->isSaving());
    }

    // The user is admin in both rows. Only setting 69 changes, and with it the person the edit is
    // recorded for.
    void anEditFromTheDetailPage_data()
    {
        QTest::addColumn<QString>("setting69");
        QTest::addColumn<bool>("asksPin");
        QTest::newRow("own permission") << "0" << false;
        QTest::newRow("another user's PIN") << "1" << true;
    }
    void anEditFromTheDetailPage()
    {
        QFETCH(QString, setting69);
        QFETCH(bool, asksPin);
        station->bo->setSetting(69, setting69);
        QVERIFY(startWithGroups(*station));
        answerPinWith(ui(), QStringLiteral("44444"));
        // The detail page has to be on the stack first, because the form opens on top of it and
        // the save must return to it.
        ui().navigate(customer_routes::customerDetail, {});
        CustomerDetailController *c
            = open({ { customer_routes::argCustomerId, kVanna }, { customer_routes::argNextRoute, QString() } });
        QCoro::waitFor(c->onLoadEditCustomer());
        QCOMPARE(ui().lastOpened(QStringLiteral("authorize")) != nullptr, asksPin);
        QCOMPARE(ui().routeStack(), (QStringList { customer_routes::customerDetail, customer_routes::addCustomer }));
        const QString actor = asksPin ? QStringLiteral("manager") : QStringLiteral("admin");
        // The actor is written into the form's copy when the form opens, not when it is saved.
        // After a PIN this is the PIN's owner and not the signed-in user.
        QCOMPARE(c->editCustomer().last_modified_by, actor);
        QCOMPARE(c->selectedCustomerGroup()->id, 2);

        // Typing changes only the form's copy until it is saved.
        c->onPhone1ValueChanged(QStringLiteral("099 000 111"));
        // The shown record still has the old number, so leaving the form without saving would lose
        // nothing but the typing.
        QCOMPARE(c->currentCustomer()->phone_1, QStringLiteral("017 333 444"));
        station->bo->clear();
        QCoro::waitFor(c->onSaveCustomerPressed());
        const Json history = station->history(QStringLiteral("Edit Customer"));
        QCOMPARE(str(history, "description"),
            QStringLiteral("User ") + actor + QStringLiteral(" edit customer (ជា វណ្ណា (Vanna Chea))"));
        // Only the form is closed. The detail page below it stays and is not opened a second time.
        QCOMPARE(ui().routeStack(), QStringList { customer_routes::customerDetail });
        QCOMPARE(c->currentCustomer()->phone_1, QStringLiteral("099 000 111"));
        // The body keeps the customer's own id, which is what makes this a change and not a new
        // customer.
        QCOMPARE(str(station->bo->lastRequest(QStringLiteral("customer/Save"))->json(), "id"), kVanna);
    }

    void aCustomerAddedFromTheSaleGoesToTheSale()
    {
        QVERIFY(startWithGroups(*station));
        // The sale's page lies below the form and is where the user has to land after the save.
        ui().navigate(QStringLiteral("SaleCustomerScreen"), {});
        ui().navigate(customer_routes::addCustomer, {});
        CustomerDetailController *c = Registry::instance().put<CustomerDetailController>(
            QVariantMap { { customer_routes::argCustomerId, QVariant() },
                { customer_routes::argNextRoute, QStringLiteral("customer_detail") } });
        fill(c);
        QList<CustomerModel> handed;
        // The second argument marks the save as coming from the sale. The callback is given the
        // saved customer once, so the sale can take it over.
        QCoro::waitFor(c->onSaveCustomerPressed([&handed](const CustomerModel &m) { handed.append(m); }, true));
        QCOMPARE(handed.size(), 1);
        // The customer handed over already has the id given by the back office, not the empty one
        // that was sent.
        QVERIFY(!uuid::isEmpty(handed.front().id.value_or(QString())));
        // The controller was given customer_detail as its next route, yet a save from the sale
        // ends on the sale's page.
        QCOMPARE(ui().routeStack(), QStringList { QStringLiteral("SaleCustomerScreen") });
    }

    // Setting 71 decides whether a PIN is asked for and setting 72 whether a reason is. The rows
    // turn on one at a time, and one of them leaves the reason picker without choosing.
    void theDeleteGuardsAndReason_data()
    {
        QTest::addColumn<QString>("setting71");
        QTest::addColumn<QString>("setting72");
        QTest::addColumn<QString>("reason"); // "-": the picker is left without one
        QTest::addColumn<bool>("deletes");
        QTest::newRow("no reason asked") << "0"
                                         << "0"
                                         << "" << true;
        QTest::newRow("a reason given") << "0"
                                        << "1"
                                        << "Moved away" << true;
        QTest::newRow("the picker left") << "0"
                                         << "1"
                                         << "-" << false;
        QTest::newRow("another user's PIN") << "1"
                                            << "0"
                                            << "" << true;
    }
    void theDeleteGuardsAndReason()
    {
        QFETCH(QString, setting71);
        QFETCH(QString, setting72);
        QFETCH(QString, reason);
        QFETCH(bool, deletes);
        station->bo->setSetting(71, setting71);
        station->bo->setSetting(72, setting72);
        QVERIFY(startWithGroups(*station));
        answerPinWith(ui(), QStringLiteral("44444"));
        // Two pages are opened, so the end of the test can tell a closed detail page from an
        // emptied stack.
        ui().navigate(customer_routes::customerScreen, {});
        ui().navigate(customer_routes::customerDetail, {});
        CustomerDetailController *c
            = open({ { customer_routes::argCustomerId, kVanna }, { customer_routes::argNextRoute, QString() } });
        c->showConfirmDelete();
        QCOMPARE(ui().confirms.size(), 1);
        // A copy, so its buttons can still be used whatever pressing them does to the list of
        // dialogs.
        const ConfirmRequest confirm = ui().confirms.last();
        QCOMPARE(confirm.title, translate(QStringLiteral("delete_customer")));
        QCOMPARE(confirm.actions->size(), 2);
        QCOMPARE(confirm.actions->at(0).label, translate(QStringLiteral("no")));
        QCOMPARE(confirm.actions->at(1).label, translate(QStringLiteral("yes")));
        // Presses "yes". The delete goes on in the background from here, so each later step is
        // waited for.
        confirm.actions->at(1).onPressed();

        if (setting72 == QStringLiteral("1")) {
            QVERIFY(QTest::qWaitFor([&] { return ui().lastOpened(note_screen::route) != nullptr; }, 3000));
            const QVariantMap args = ui().lastOpened(note_screen::route)->args;
            // The reason comes from the shared note screen: a required choice from category 15,
            // tied to no product and starting with no text.
            QCOMPARE(args.value(note_screen::argCategoryNoteId).toInt(), 15);
            QCOMPARE(args.value(note_screen::argIsRequired).toBool(), true);
            QCOMPARE(args.value(note_screen::argProductId).toInt(), 0);
            QCOMPARE(args.value(note_screen::argNoteText).toString(), QString());
            // Going back gives no reason, and since one is required the delete must be dropped.
            // Otherwise the callback is called as the screen does when a reason is accepted.
            if (reason == QStringLiteral("-"))
                ui().back();
            else
                args.value(note_screen::argOnAccept).value<UiValueCallback>()(reason);
        }
        if (!deletes) {
            // One turn of the event loop gives a delete that was wrongly started the chance to
            // show itself.
            QTest::qWait(0);
            QVERIFY(station->bo->requestsTo(QStringLiteral("customer/delete/") + kVanna).isEmpty());
            // Both pages are still open, so the user is back on the customer.
            QCOMPARE(ui().routeStack().size(), 2);
            return;
        }
        QVERIFY(waitForRequests(*station->bo, QStringLiteral("customer/delete/") + kVanna));
        const Json history = station->history(QStringLiteral("Delete Customer"));
        const QString actor = setting71 == QStringLiteral("1") ? QStringLiteral("manager") : QStringLiteral("admin");
        // The entry names whoever allowed the delete: the PIN's owner when one was asked for,
        // otherwise the signed-in user.
        QCOMPARE(str(history, "description"),
            QStringLiteral("User ") + actor + QStringLiteral(" delete customer (ជា វណ្ណា (Vanna Chea))"));
        // The chosen reason ends up as the history note, which stays empty when no reason was
        // asked for.
        QCOMPARE(str(history, "note"), reason);
        QCOMPARE(str(history, "url"), QStringLiteral("customer/") + kVanna);
        // The page is closed after the request has been answered, so this has to be waited for.
        // Only the list remains.
        QVERIFY(QTest::qWaitFor(
            [&] { return ui().routeStack() == QStringList { customer_routes::customerScreen }; }, 3000));
        QVERIFY(!ui().isDialogOpen());
        QCOMPARE(ui().lastSnackbar().message, translate(QStringLiteral("delete_customer_success")));
    }

    // Calls the delete step itself, past the question, the PIN and the reason, which have a test
    // of their own.
    void aFailedDeleteIsShownAndCanBeTriedAgain()
    {
        QVERIFY(startWithGroups(*station));
        ui().navigate(customer_routes::customerDetail, {});
        CustomerDetailController *c
            = open({ { customer_routes::argCustomerId, kVanna }, { customer_routes::argNextRoute, QString() } });
        station->bo->failNext(QStringLiteral("customer/delete/") + kVanna, BackOffice::Fault::withStatus(409));
        QCoro::waitFor(c->_onDeleteProcess(QString()));
        QCOMPARE(ui().lastSnackbar().kind, SnackbarKind::Error);
        // The status 409 is turned into its own text and not into a general failure message.
        QCOMPARE(ui().lastSnackbar().message, translate(QStringLiteral("conflict")));
        QCOMPARE(ui().routeStack(), QStringList { customer_routes::customerDetail });
        // A refused delete must leave no history entry, since the customer is still there.
        QVERIFY(station->bo->requestsTo(QStringLiteral("History/Save")).isEmpty());

        // A second press while one is under way posts nothing more.
        station->bo->failNext(QStringLiteral("customer/delete/") + kVanna, BackOffice::Fault::delay(300));
        bool done = false;
        c->_onDeleteProcess(QString()).then([&] { done = true; });
        // True as soon as the call returns: the coroutine runs up to its first wait at once and
        // has raised the flag by then. This is what stops the second call.
        QVERIFY(c->isDeleting());
        QCoro::waitFor(c->_onDeleteProcess(QString()));
        QVERIFY(QTest::qWaitFor([&] { return done; }, 5000));
        // One request was refused with 409 and one was delayed. The call made during the delay
        // added none.
        QCOMPARE(station->bo->requestsTo(QStringLiteral("customer/delete/") + kVanna).size(), 2);
    }

private:
    FakeUi &ui() { return station->fakeUi(); }

    // The controller as the detail page registers it with the page arguments, once it has loaded.
    CustomerDetailController *open(const QVariantMap &args)
    {
        // Waits for a request as well as for the end of loading, because the controller is also
        // idle before the read goes out. It needs an empty log on entry and an id that will be
        // read. With any other id the wait runs out after five seconds and the result is null.
        CustomerDetailController *c = Registry::instance().put<CustomerDetailController>(args);
        return QTest::qWaitFor([&] { return !c->isLoading() && !station->bo->requests().isEmpty(); }, 5000) ? c
                                                                                                            : nullptr;
    }

    // Types a valid new customer into the form.
    static void fill(CustomerDetailController *c)
    {
        // The English name and the group are the two fields the save insists on. The tests that
        // expect a save start from here and change only what they are about.
        c->onNameEnValueChanged(QStringLiteral("Dara Keo"));
        c->onNameKhValueChanged(QStringLiteral("កែវ តារា"));
        c->onPhone1ValueChanged(QStringLiteral("012 345 678"));
        // Group 2 is looked up among the groups loaded at sign-in, so startWithGroups has to run
        // first for the name to be the real one.
        c->onCustomerGroupSeletedValueChanged(group(2));
    }

    // A small picture file in the test's folder.
    QString picture(const QString &name)
    {
        // A real image is drawn and written as a PNG, so an upload has an actual file to read.
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(QColor(0x8d, 0x5a, 0x3b));
        const QString path = dir.filePath(name);
        image.save(path, "PNG");
        return path;
    }

    // Removes itself and the pictures in it when the test object is destroyed, so the files
    // outlast the test that wrote them.
    QTemporaryDir dir;
    std::unique_ptr<Station> station;
};

ORLIX_REGISTER_GUI_TEST(TstCustomerDetailController)
#include "tst_customer_detail_controller.moc"
