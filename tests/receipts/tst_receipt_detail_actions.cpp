// The sale receipt detail's actions against the back office: the reprint through its settings and the
// order user's permission (the watcher's files, the histories and the dialogs), the edit's navigation and
// history, the guest count's keypad, update and history, and the history tab.

#include "core/app/money_precision.h"
#include "core/app/setup_locator.h"
#include "core/controllers/note_controllers/note_routes.h"
#include "core/controllers/receipt_controllers/close_sale_controller.h"
#include "core/controllers/receipt_controllers/void_sale_controller.h"
#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/controllers/sale_controllers/sale_routes.h"
#include "core/controllers/table_plan_controllers/table_plan_routes.h"
#include "reports/report_detail_fixture.h"
#include "reports/sale_receipt_fixture.h"
#include "models/test_registry.h"

#include <QDir>
#include <QTemporaryDir>

using namespace sale_receipt_fixture;

namespace {

// A missing key and a value that is not a string both read as an empty string, so a comparison
// with an empty expectation passes for an absent field as well as for an empty one.
QString str(const Json &j, const char *key)
{
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// Builds the JSON text for setting 18. For n = 2 it holds r1 "Layout 1" and r2 "Layout 2"; for n =
// 0 the loop adds nothing and the text is "[]", a list without layouts.
QString layouts(int n)
{
    QStringList items;
    for (int i = 1; i <= n; ++i)
        items << QStringLiteral("{\"receipt_name\":\"r%1\",\"description\":\"Layout %1\"}").arg(i);
    return u'[' + items.join(u',') + u']';
}

// Stands in for a press on the popup menu: the controller's onPopupSelected gets an item with just
// its key and its visible flag set.
PopupMenuItemModel entry(const char *key)
{
    PopupMenuItemModel item;
    item.key = QString::fromLatin1(key);
    item.isVisable = true;
    return item;
}

using report_detail_fixture::setSetting;

} // namespace

// Qt Test runs init() before and cleanup() after each data row, so the station is new for each row
// while the watcher folder lives as long as the test object. Most tests prepare a sale, call
// open(), act through the controller, then read the fake UI, the recorded requests and the watcher
// files.
class TstReceiptDetailActions : public QObject
{
    Q_OBJECT

    std::unique_ptr<ReceiptStation> station;
    // One folder for the whole run. init() empties it, because the tests count its files and a
    // leftover would be taken for a new print.
    QTemporaryDir watcher;

    // Usable between init() and cleanup() only, as station is null outside them.
    FakeUi &ui() { return station->fakeUi(); }

    // The print requests the watcher folder holds.
    QList<Json> watcherFiles() const
    {
        // Reads the folder afresh on each call, so waitUntil can poll it. Parsing runs with
        // exceptions off: unreadable text becomes a discarded value, which still counts towards
        // the size, instead of throwing inside the poll.
        QList<Json> out;
        const QDir dir(watcher.path());
        for (const QString &name : dir.entryList({ QStringLiteral("*.json") }, QDir::Files)) {
            QFile f(dir.filePath(name));
            if (f.open(QIODevice::ReadOnly))
                out << Json::parse(f.readAll().toStdString(), nullptr, false);
        }
        return out;
    }

    // Takes the titles from the recorded save requests. open() clears the back office's record, so
    // the result covers what the action under test has saved, not what came from opening the
    // detail.
    QStringList historyTitles() const
    {
        QStringList out;
        for (const auto &r : station->bo->requestsTo(QStringLiteral("History/Save")))
            out << str(r.json(), "title");
        return out;
    }

    // Opens the detail on a sale stored in the back office, as the screens do.
    SaleReceiptDetailController *open(const Json &sale)
    {
        // Waits for the initial load to end, then clears the recorded requests and resets the fake
        // UI. Anything a test prepares on the UI, such as a PIN answer, therefore has to come
        // after this call, and pointers into the UI's opened pages must not be used past it.
        auto *c = Registry::instance().put<SaleReceiptDetailController>();
        QCoro::waitFor(c->onInitState(SaleModel::fromJson(sale)));
        station->bo->clear();
        ui().reset();
        return c;
    }

private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init()
    {
        // Station first, printing next: the two App values set below send print requests to the
        // watcher folder, where watcherFiles() finds them.
        station = std::make_unique<ReceiptStation>();
        QVERIFY(station->startReceipt());
        QVERIFY(watcher.isValid());
        App::isPrintOnLocal = true;
        App::localPath = watcher.path();
        for (const QString &name : QDir(watcher.path()).entryList(QDir::Files))
            QFile::remove(QDir(watcher.path()).filePath(name));
    }
    void cleanup()
    {
        // The list names the settings that the tests in this class change. Passing nullopt for
        // them keeps one row's value from reaching the next; a test that sets another id has to
        // add it here.
        station.reset();
        for (int id : { 17, 18, 22, 23, 24, 82 })
            setSetting(id, std::nullopt);
    }

    // The empty strings act as switches. An empty "press" also claims that no dialog opens at all,
    // and an empty "sent" that neither a file nor a history appears.
    void reprint_data()
    {
        QTest::addColumn<QString>("pin"); // setting 17 "1" and the PIN typed; "" for setting 17 off
        QTest::addColumn<bool>("orderUserMay"); // the order user holds "reprint_reciept"
        QTest::addColumn<QString>("reason"); // setting 24 "1" and the note picked; "" for setting 24 off
        QTest::addColumn<bool>("parked");
        QTest::addColumn<bool>("choice"); // setting 82 "1"
        QTest::addColumn<int>("layouts"); // of setting 18
        QTest::addColumn<QString>("press"); // the dialog button pressed
        QTest::addColumn<QString>("sent"); // "<action> <receipt name>" in the watcher, "" for none
        QTest::addColumn<QString>("by"); // the history's user, "" for no history

        QTest::newRow("order user refused") << "" << false << "" << false << false << 1 << ""
                                            << ""
                                            << "";
        QTest::newRow("order user allowed, one layout") << "" << true << "" << false << false << 1 << ""
                                                        << "reprint_receipt r1"
                                                        << "admin";
        // The order user lacks the right here, yet the print goes through and the history names
        // manager: with setting 17 on, the user behind the PIN is the one who counts.
        QTest::newRow("PIN: only the authoriser counts")
            << QString::fromLatin1(backoffice::kManagerPin) << false << "" << false << false << 1 << ""
            << "reprint_receipt r1"
            << "manager";
        QTest::newRow("reason required") << "" << true << "Guest asked" << false << false << 1 << ""
                                         << "reprint_receipt r1"
                                         << "admin";
        // The choice needs both a parked line and setting 82. Pressing the park-item button sends
        // the action print_park with the receipt name "Park Item Receipt" instead of a layout from
        // setting 18.
        QTest::newRow("parked: park-item receipt")
            << "" << true << "" << true << true << 1 << translate(QStringLiteral("park_item"))
            << "print_park Park Item Receipt"
            << "admin";
        QTest::newRow("parked: receipt") << "" << true << "" << true << true << 1
                                         << translate(QStringLiteral("receipt")) << "reprint_receipt r1"
                                         << "admin";
        // The sale is parked as above, but with setting 82 off no dialog opens and the normal
        // receipt is sent.
        QTest::newRow("parked, no choice") << "" << true << "" << true << false << 1 << ""
                                           << "reprint_receipt r1"
                                           << "admin";
        QTest::newRow("two layouts") << "" << true << "" << false << false << 2 << "Layout 2"
                                     << "reprint_receipt r2"
                                     << "admin";
        // The user is allowed to print, but an empty layout list leaves nothing to send: no
        // dialog, no file and no history.
        QTest::newRow("no layouts") << "" << true << "" << false << false << 0 << ""
                                    << ""
                                    << "";
    }
    void reprint()
    {
        QFETCH(QString, pin);
        QFETCH(bool, orderUserMay);
        QFETCH(QString, reason);
        QFETCH(bool, parked);
        QFETCH(bool, choice);
        QFETCH(int, layouts);
        QFETCH(QString, press);
        QFETCH(QString, sent);
        QFETCH(QString, by);
        setSetting(17, pin.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
        setSetting(24, reason.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
        setSetting(82, choice ? QStringLiteral("1") : QStringLiteral("0"));
        // The leading colons reach the helper function, which the fetched local of the same name
        // hides.
        setSetting(18, ::layouts(layouts));
        // The signed-in user holds the reprint right, while an empty UserModel holds none. That
        // makes the difference between the allowed and the refused rows when no PIN is asked.
        App::makeOrderUser = orderUserMay ? App::currentUser : UserModel {};
        App::makeOrderUserName.clear();
        Json sale = caseSale(*station, QStringLiteral("closed"));
        if (parked)
            sale["sale_products"].at(0)["is_park"] = true;
        // The stored id goes back into the JSON, so that the opened sale matches the back office's
        // and the print request's sale_id can be compared with it below.
        sale["id"] = station->add(sale).toStdString();
        SaleReceiptDetailController *c = open(sale);
        // Set after open(), which resets the fake UI, and before the menu press that asks for the
        // PIN.
        if (!pin.isEmpty())
            answerPinWith(ui(), pin);

        c->onPopupSelected(entry("print"));
        // Even when a note picker or a dialog is now waiting for an answer, the controller must
        // not stay in its loading state.
        QVERIFY(!c->isLoading());
        if (!reason.isEmpty()) {
            const FakeUi::Opened *picker = ui().lastOpened(note_screen::route);
            QVERIFY(picker);
            QCOMPARE(picker->args.value(note_screen::argCategoryNoteId).toInt(), 14);
            QVERIFY(picker->args.value(note_screen::argIsRequired).toBool());
            // Accepting the note by hand carries the reprint on. The callback is also expected to
            // close the picker, which the next check confirms.
            picker->args.value(note_screen::argOnAccept).value<UiValueCallback>()(reason);
            QVERIFY(!ui().routeStack().contains(note_screen::route));
        }
        if (!press.isEmpty()) {
            QVERIFY(!ui().confirms.isEmpty() && ui().confirms.last().actions);
            // A copy, because a pressed button may lead to further dialogs and change the confirms
            // list while the loop below still walks these actions.
            const ConfirmRequest dialog = ui().confirms.last();
            QCOMPARE(dialog.title, translate(layouts > 1 ? QStringLiteral("receipt_list") : QStringLiteral("reprint")));
            // A layout list has one button per layout and one more, so two layouts give 3. The
            // choice for a parked sale also has 3, two of them being the park-item receipt and the
            // receipt.
            QCOMPARE(dialog.actions->size(), layouts > 1 ? layouts + 1 : 3);
            for (const DialogAction &a : *dialog.actions)
                if (a.label == press)
                    a.onPressed();
        } else {
            QVERIFY(ui().confirms.isEmpty());
        }
        // When no file is expected this holds at once and proves little. The count is therefore
        // taken again after settle(), which also catches a file that arrives late or a second one.
        QVERIFY(waitUntil([&] { return watcherFiles().size() == (sent.isEmpty() ? 0 : 1); }));
        QVERIFY(station->settle());
        const QList<Json> files = watcherFiles();
        QCOMPARE(files.size(), sent.isEmpty() ? 0 : 1);
        if (!orderUserMay && pin.isEmpty()) {
            QCOMPARE(ui().lastSnackbar().kind, SnackbarKind::Warning);
            QCOMPARE(ui().lastSnackbar().message,
                translate(QStringLiteral("you_do_not_have_permission_to_perform_this_action")));
        }
        if (sent.isEmpty()) {
            QVERIFY(historyTitles().isEmpty());
            return;
        }
        const Json request = files.front();
        // The first word is the action and the rest is the receipt name, which may hold spaces:
        // "print_park Park Item Receipt" splits into "print_park" and "Park Item Receipt".
        const QString action = sent.section(u' ', 0, 0);
        QCOMPARE(str(request, "action"), action);
        QCOMPARE(str(request, "receipt_name"), sent.section(u' ', 1));
        QCOMPARE(str(request, "sale_id"), QString::fromStdString(sale.at("id").get<std::string>()));
        // The two requests differ in shape: the park print carries a boolean is_reprint, the
        // receipt print its number of copies as a string.
        if (action == QStringLiteral("print_park")) {
            QVERIFY(request.at("is_reprint") == Json(true));
        } else {
            QCOMPARE(str(request, "copies"), QStringLiteral("1"));
        }
        const Json history
            = station->history(action == QStringLiteral("print_park") ? QStringLiteral("Re-Print Park Item")
                                                                      : QStringLiteral("Re-Print Bill"));
        QCOMPARE(str(history, "created_by"), by);
        // In rows without a reason this expects an empty note, which a missing or null one
        // satisfies too.
        QCOMPARE(str(history, "note"), reason);
        QCOMPARE(historyTitles().size(), 1);
    }

    // The widths 800 and 799 sit on either side of the layout limit: 800 opens the sale screen,
    // 799 the order item screen.
    void edit_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("route");
        QTest::newRow("closed, desktop") << "closed" << 800 << sale_routes::saleScreen;
        QTest::newRow("closed, phone") << "closed" << 799 << sale_routes::saleOrderItemScreen;
        QTest::newRow("open sale: no guard") << "open" << 1280 << sale_routes::saleScreen;
    }
    void edit()
    {
        QFETCH(QString, kind);
        QFETCH(int, width);
        QFETCH(QString, route);
        // The report user, the signed-in admin who may edit receipts, becomes the order user.
        report_detail_fixture::reportUserIsSignedIn();
        // With both settings off there is neither a PIN nor a reason to answer, so the edit goes
        // straight on to its navigation.
        setSetting(22, QStringLiteral("0"));
        setSetting(23, QStringLiteral("0"));
        Json sale = caseSale(*station, kind);
        sale["total_amount"] = 12.0;
        sale["sub_total"] = 12.0;
        // One line of 12 without tax: the total is 12.
        for (Json &line : sale["sale_products"]) {
            line["price"] = 0.0;
            for (const char *tax : { "is_sale_use_tax_1", "is_sale_use_tax_2", "is_sale_use_tax_3" })
                line[tax] = false;
        }
        sale["sale_products"].at(0)["price"] = 12.0;
        sale["sale_products"].at(0)["quantity"] = 1.0;
        sale["tax_1_amount"] = 0.0;
        sale["tax_2_amount"] = 0.0;
        sale["sale_type"] = "Retired Type";
        const QString id = station->add(sale);
        sale["id"] = id.toStdString();
        SaleReceiptDetailController *c = open(sale);
        c->onPopupSelected(entry("edit"), MyResponsiveScreen { double(width), nullptr });
        QVERIFY(waitUntil([&] { return !c->isLoading(); }));
        const FakeUi::Opened *page = ui().lastOpened(route);
        QVERIFY(page);
        QCOMPARE(page->args.value(sale_routes::argSaleId).toString(), id);
        // The table and the sale type travel as JSON text in the route's arguments, so they are
        // parsed before their fields are compared.
        const Json table = Json::parse(page->args.value(sale_routes::argTable).toString().toStdString());
        QVERIFY(table.at("id") == sale.at("table_id"));
        const Json saleType = Json::parse(page->args.value(sale_routes::argSaleType).toString().toStdString());
        QCOMPARE(str(saleType, "sale_type_name"), QStringLiteral("Retired Type"));
        QCOMPARE(
            page->args.value(sale_routes::argGuestCover).toString(), QString::number(sale.value("guest_cover", 0)));
        QCOMPARE(page->args.value(sale_routes::argIsEdit).toBool(), true);
        QCOMPARE(page->args.value(sale_routes::argIsFromSaleReceipt).toBool(), true);
        // Pins the exact set: the six arguments checked above and no others. A new argument has to
        // be added to this test as well.
        QCOMPARE(page->args.size(), 6);
        const Json history = station->history(QStringLiteral("Edit Bill"));
        const QString sentence = str(history, "description");
        // The amount is written with one decimal, "12.0". The text after "on " is left out of the
        // comparison.
        QVERIFY2(sentence.startsWith(QStringLiteral("User admin was edited bill#: ") + c->sale().order_number()
                     + QStringLiteral(" with amount: 12.0 on ")),
            qPrintable(sentence));
        QCOMPARE(str(history, "url"), QStringLiteral("sale/") + id);
        QCOMPARE(App::makeOrderUser.id, App::reportUser.id);
    }

    // Takes one controller through two attempts: first without a report user and without a PIN,
    // which is refused with no navigation, then with the manager's PIN, which passes.
    void editOfAClosedSaleIsGuarded()
    {
        App::reportUser = UserModel {};
        App::reportUserName.clear();
        setSetting(22, QStringLiteral("0"));
        SaleReceiptDetailController *c = open(caseSale(*station, QStringLiteral("closed")));
        c->onPopupSelected(entry("edit"));
        QVERIFY(waitUntil([&] { return !c->isLoading(); }));
        QCOMPARE(ui().lastSnackbar().title, translate(QStringLiteral("permission")));
        QVERIFY(!ui().lastOpened(sale_routes::saleScreen));
        // The PIN's user becomes the order user; setting 23 then offers an optional reason.
        setSetting(22, QStringLiteral("1"));
        setSetting(23, QStringLiteral("1"));
        answerPinWith(ui(), QString::fromLatin1(backoffice::kManagerPin));
        c->onPopupSelected(entry("edit"));
        const FakeUi::Opened *picker = ui().lastOpened(note_screen::route);
        QVERIFY(picker);
        QCOMPARE(picker->args.value(note_screen::argCategoryNoteId).toInt(), 7);
        // Unlike the reprint's note, this one is optional, so the empty text accepted below still
        // lets the edit go on. The order user is already the manager while the picker is open.
        QVERIFY(!picker->args.value(note_screen::argIsRequired).toBool());
        QCOMPARE(App::makeOrderUserName, QStringLiteral("manager"));
        picker->args.value(note_screen::argOnAccept).value<UiValueCallback>()(QString());
        QVERIFY(waitUntil([&] { return ui().lastOpened(sale_routes::saleScreen) != nullptr; }));
        const Json history = station->history(QStringLiteral("Edit Bill"));
        QVERIFY(str(history, "description").startsWith(QStringLiteral("User manager was edited bill#: ")));
    }

    // A receipt edited from the closed receipts and paid again: the list under the screens shows its row and its
    // figures as saved, without being opened again.
    void anEditedReceiptShowsOnTheListAsSaved()
    {
        report_detail_fixture::reportUserIsSignedIn();
        setSetting(22, QStringLiteral("0"));
        setSetting(23, QStringLiteral("0"));
        CloseSaleController *list = Registry::instance().put<CloseSaleController>();
        QVERIFY(waitUntil([&] { return !list->isLoading() && !list->voidSaleController->isLoading(); }, 8000));
        QVERIFY(station->settle());
        // Looks the row up anew and returns a copy, since a reload of the list may replace its
        // rows and leave a kept reference dangling.
        auto rowOf = [list]() -> std::optional<SaleModel> {
            for (const SaleModel &row : list->saleList()) {
                if (row.id == kClosedBill)
                    return row;
            }
            return std::nullopt;
        };
        QVERIFY(rowOf());
        // The figures before the edit. The checks at the end build on them, so they must be read
        // before anything is changed.
        const double amountBefore = rowOf()->get_total_amount();
        const double revenueBefore = list->totalRevenue();
        QVERIFY(amountBefore > 0);

        list->onSalePressed(*rowOf());
        const FakeUi::Opened *detailPage = ui().lastOpened(sale_receipt_detail_routes::screen);
        QVERIFY(detailPage);
        // Opens the detail from the JSON that the list passed to the route, as the real screen
        // would. The argument is read before open() resets the UI, and detailPage is not used
        // afterwards.
        SaleReceiptDetailController *detail = open(
            Json::parse(detailPage->args.value(sale_receipt_detail_routes::argSale).toString().toStdString()));
        detail->onPopupSelected(entry("edit"));
        QVERIFY(waitUntil([&] { return !detail->isLoading(); }));
        QCOMPARE(ui().currentRoute(), sale_routes::saleScreen);
        App::makeOrderUser = App::currentUser;
        SaleController *sale = Registry::instance().put<SaleController>();
        QVERIFY(waitUntil([&] { return !sale->isLoading(); }, 10000));
        QVERIFY(sale->isEdit());
        const ProductModel *added = nullptr;
        for (const ProductModel &p : App::productList) {
            if (p.id == 103)
                added = &p;
        }
        QVERIFY(added);
        QCoro::waitFor(sale->onMenuProductPressed(2, *added));
        const double edited = sale->sale().get_total_amount();
        // Demands a clear rise in the amount. Without it, a list still showing the old row could
        // pass the comparisons at the end.
        QVERIFY2(edited > amountBefore + 0.5, qPrintable(QStringLiteral("%1 -> %2").arg(amountBefore).arg(edited)));
        ui().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        QCoro::waitFor(sale->onQuickPaymentPressed());
        QVERIFY(waitUntil([&] { return App::isPaymentDone; }, 10000));
        QVERIFY(station->settle());

        // Still under the sale screen's road, the list already holds what is saved.
        QVERIFY(waitUntil([&] { return !list->isLoading(); }, 8000));
        QVERIFY(rowOf());
        QVERIFY(money_precision::isNothingInMain(rowOf()->get_total_amount() - edited));
        // The revenue must move by the difference alone. For example, with 100 before and a bill
        // going from 12 to 15, it has to be 103; adding the edited bill as a new one would give
        // 115. The comparison allows for rounding of doubles.
        QVERIFY(money_precision::isNothingInMain(list->totalRevenue() - (revenueBefore + edited - amountBefore)));
        QVERIFY(money_precision::isNothingInMain(detail->sale().get_total_amount() - edited));
        Registry::instance().remove<SaleController>();
        Registry::instance().remove<CloseSaleController>();
    }

    // The sale starts with 2 guests and the dialog shows that 2. The first key replaces it, so
    // "2", "5" gives "25" and not "225". A leading zero gives way to the next digit, and a fifth
    // digit is ignored.
    void guestCover_data()
    {
        QTest::addColumn<QStringList>("keys"); // "C" clears
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("refused");
        QTest::newRow("5") << QStringList { "5" } << "5" << false;
        QTest::newRow("unchanged") << QStringList { "2" } << "2" << false;
        QTest::newRow("refused") << QStringList { "5" } << "5" << true;
        QTest::newRow("2 then 5") << QStringList { "2", "5" } << "25" << false;
        QTest::newRow("clear then 3") << QStringList { "C", "3" } << "3" << false;
        QTest::newRow("zero then 7") << QStringList { "C", "0", "7" } << "7" << false;
        QTest::newRow("four digits at most") << QStringList { "1", "2", "3", "4", "5" } << "1234" << false;
        QTest::newRow("empty reads 0") << QStringList { "C" } << "" << false;
    }
    void guestCover()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, entry);
        QFETCH(bool, refused);
        App::makeOrderUserName.clear();
        Json sale = caseSale(*station, QStringLiteral("closed"));
        // These numbers and the table name come back in the history's sentence as "Bill#
        // R001(S005), Table #T3".
        sale["document_number"] = "R001";
        sale["sale_number"] = "S005";
        sale["table_name"] = "T3";
        sale["guest_cover"] = 2;
        const QString id = station->add(sale);
        sale["id"] = id.toStdString();
        SaleReceiptDetailController *c = open(sale);
        // The new count is part of the path. An empty entry converts to 0, so the row that only
        // clears the text expects a request ending in "/0".
        const QString path = QStringLiteral("Sale/UpdateGuestCover/") + id + u'/' + QString::number(entry.toInt());
        // The fault is set on this exact path, so the failure hits the update itself and not
        // another request.
        if (refused)
            station->bo->failNext(path, BackOffice::Fault::withStatus(500));

        c->onPopupSelected(::entry("guest_cover"));
        const FakeUi::Opened *dialog = ui().lastOpened(guest_cover_dialog::name);
        QVERIFY(dialog);
        QCOMPARE(dialog->args.value(guest_cover_dialog::argText).toString(), QStringLiteral("2"));
        for (const QString &k : keys) {
            if (k == QStringLiteral("C"))
                dialog->args.value(guest_cover_dialog::argOnClear).value<UiCallback>()();
            else
                dialog->args.value(guest_cover_dialog::argOnKey).value<UiValueCallback>()(k);
        }
        QCOMPARE(c->guestCoverText(), entry);
        dialog->args.value(guest_cover_dialog::argOnAccept).value<UiCallback>()();
        // The dialog closes on accept without waiting for the back office's answer, so a refusal
        // shows up as a snackbar and not in the dialog.
        QVERIFY(!ui().isDialogOpen());
        QVERIFY(waitUntil([&] { return !c->isLoading(); }));
        QVERIFY(station->settle());
        const int count = entry.toInt();
        const auto posts = station->bo->requestsTo(QStringLiteral("Sale/UpdateGuestCover"));
        // Accepting the count the sale already has must cause neither an update nor a history.
        if (count == 2) {
            QVERIFY(station->bo->requestsTo(path).isEmpty());
            QVERIFY(historyTitles().isEmpty());
            return;
        }
        const auto sent = station->bo->requestsTo(path);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.front().methodName, QStringLiteral("POST"));
        QVERIFY(sent.front().body.isEmpty());
        // After a refusal the sale keeps its 2 guests and no history is written: both depend on
        // the back office accepting the update.
        if (refused) {
            QCOMPARE(ui().lastSnackbar().kind, SnackbarKind::Error);
            QCOMPARE(c->sale().guest_cover, 2);
            QVERIFY(historyTitles().isEmpty());
            return;
        }
        QCOMPARE(c->sale().guest_cover, count);
        const Json history = station->history(QStringLiteral("Change Guest Cover"));
        QCOMPARE(str(history, "description"),
            QStringLiteral("User admin was change guest cover to #%1 on Bill# R001(S005), Table #T3").arg(count));
        QCOMPARE(str(history, "created_by"), QStringLiteral("admin"));
        QCOMPARE(str(history, "sale_id"), id);
        QCOMPARE(str(history, "cashier_shift_id"), kShift);
    }

    void historyTabReadsEveryTime()
    {
        Json sale = caseSale(*station, QStringLiteral("closed"));
        SaleReceiptDetailController *c = open(sale);
        // Goes to the history tab, back to the first tab and round again. Two visits must give two
        // reads, so a result kept from the first visit would fail the count.
        for (int i = 0; i < 2; ++i) {
            QCoro::waitFor(c->onCurrentIndexSelected(1));
            QCoro::waitFor(c->onCurrentIndexSelected(0));
        }
        QCOMPARE(station->bo->requestsTo(QStringLiteral("History")).size(), 2);
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the moc output has to be included below
// for its slots and meta-object to exist.
ORLIX_REGISTER_GUI_TEST(TstReceiptDetailActions)
#include "tst_receipt_detail_actions.moc"
