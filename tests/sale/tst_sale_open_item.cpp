// Open items: the saved names of an open product, the price keys, deleting names, and the line the
// sale controller makes from what the entry hands over.

#include "core/app/registry.h"
#include "core/controllers/sale_controllers/sale_open_item_controller.h"
#include "core/languages/language.h"
#include "models/test_registry.h"
#include "sale_fixture.h"

#include <QVariantList>

using namespace sale_fixture;

namespace {

// The literal 401 in the filter text expected below is this same id, so the two must change
// together.
const int kOpenFood = backoffice::kOpenProductId;
// The delete test expects exactly this id in the posted body, so it has to match the id of Corkage
// in the back office's data.
const QString kCorkageId = QStringLiteral("0e000025-0000-4000-8000-000000000025");

// Keeps the order of the notes, so a comparison checks order as well as content. A note without
// text becomes an empty string instead of being dropped, which keeps the count equal to the number
// of notes taken.
QStringList texts(const std::vector<NoteModel> &notes, bool markedOnly = false)
{
    QStringList out;
    for (const NoteModel &n : notes) {
        if (!markedOnly || n.is_selected)
            out.append(n.note.value_or(QString()));
    }
    return out;
}

// The result refers into the vector passed in. Where that vector is a temporary, use the result
// within the same expression, as the tests below do. A name that is not there ends the whole run
// through qFatal, so callers need no check.
const NoteModel &noteNamed(const std::vector<NoteModel> &notes, const QString &text)
{
    for (const NoteModel &n : notes) {
        if (n.note == text)
            return n;
    }
    qFatal("no note %s", qPrintable(text));
}

// Hands out the entry of App::productList by reference, so a test can change the listed product
// itself or check afterwards that an order left it alone.
ProductModel &referenceProduct(int id)
{
    for (auto &p : App::productList) {
        if (p->id == id)
            return p.edit();
    }
    qFatal("no product %d", id);
}

} // namespace

// Checks the entry of an open product from both of its sides. The first tests drive
// SaleOpenItemController directly with typed names, note presses and price keys. The later ones
// press the open product on the SaleController, take the callbacks out of the arguments recorded
// by the fake UI and play the entry's part: hand() passes name and price, then accept() presses
// the button. Results are read from the bill's lines, the requests the fake back office received
// and the snackbars, after settle() where a request may still be under way.
class TstSaleOpenItem : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    // Qt Test runs this before each data row as well as before each plain test, so no row sees the
    // lines or requests of another.
    void init()
    {
        station = std::make_unique<SaleStation>();
        QVERIFY(station->startSale());
        // Some messages below are compared with literal English texts, such as "Delete Success",
        // so the language has to be fixed.
        Language::setCurrent(QStringLiteral("en"));
        c = station->openSale(
            uuid::kEmpty, tableNamed(QStringLiteral("T1")), saleTypeNamed(QStringLiteral("Dine in")), "2");
        QVERIFY(c);
        // Starting the station and opening the sale come before the test proper. Emptying the
        // records here lets the later checks count only what the test itself caused.
        station->bo->clear();
        ui().opened.clear();
        ui().snackbars.clear();
        ui().finishSnackbars();
    }
    void cleanup()
    {
        // A plain pointer into the sale that is ending, so it is dropped together with the
        // station.
        c = nullptr;
        station.reset();
    }

    // --- the entry's controller

    void readsTheProductsSavedNamesAndFiltersThemAsTheNameIsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("marked");
        QTest::addColumn<bool>("exists");
        const QStringList both { QStringLiteral("Special cake"), QStringLiteral("Corkage") };
        QTest::newRow("nothing typed") << QString() << both << QStringList() << false;
        // The letter is found inside "Special" as well as at the start of "Corkage", so both names
        // stay. A match on a part marks nothing and does not count as an existing name.
        QTest::newRow("a part, any case") << QStringLiteral("C") << both << QStringList() << false;
        // Only a match on the whole name marks the note and makes the call return true; case plays
        // no part.
        QTest::newRow("a saved name, other case")
            << QStringLiteral("corkAGE") << QStringList { QStringLiteral("Corkage") }
            << QStringList { QStringLiteral("Corkage") } << true;
        QTest::newRow("a new name") << QStringLiteral("Soup") << QStringList() << QStringList() << false;
    }
    void readsTheProductsSavedNamesAndFiltersThemAsTheNameIsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, marked);
        QFETCH(bool, exists);
        SaleOpenItemController *entry = startEntry();
        // startEntry() has already run onInitState to its end, so the request for the names is on
        // record here.
        const auto read = station->bo->lastRequest(QStringLiteral("Note"));
        QVERIFY(read);
        // Compared letter by letter, including the two spaces after 11. The same category 11 is
        // expected when a new name is saved.
        QCOMPARE(read->queryItem(QStringLiteral("$filter")),
            QStringLiteral("category_note_id eq 11  and product_id eq 401"));

        QCOMPARE(entry->onInputValueChange(typed), exists);
        QCOMPARE(texts(entry->filteredNotes()), shown);
        QCOMPARE(texts(entry->filteredNotes(), true), marked);
        // The name stays as typed: "corkAGE" is not replaced by the saved spelling "Corkage".
        QCOMPARE(entry->name(), typed);
    }

    void pressingASavedNameChoosesItAndASecondPressLetsItGo()
    {
        SaleOpenItemController *entry = startEntry();
        // One letter keeps both names in the list. Pressing Corkage must not narrow it to the full
        // name, because Special cake is looked up in the filtered list next and noteNamed() aborts
        // when it is missing.
        entry->onInputValueChange(QStringLiteral("c"));
        QVERIFY(entry->onNotePressed(noteNamed(entry->filteredNotes(), QStringLiteral("Corkage"))));
        QCOMPARE(entry->name(), QStringLiteral("Corkage"));
        QCOMPARE(texts(entry->filteredNotes(), true), QStringList { QStringLiteral("Corkage") });
        QVERIFY(entry->hasMarkedNote());

        // Another name takes the mark; pressing the marked one again empties the name.
        entry->onNotePressed(noteNamed(entry->filteredNotes(), QStringLiteral("Special cake")));
        QCOMPARE(texts(entry->filteredNotes(), true), QStringList { QStringLiteral("Special cake") });
        // The return value tells whether the note is marked after the press, so letting go gives
        // false.
        QVERIFY(!entry->onNotePressed(noteNamed(entry->filteredNotes(), QStringLiteral("Special cake"))));
        QCOMPARE(entry->name(), QString());
        QVERIFY(!entry->hasMarkedNote());
    }

    void priceKeysBuildThePriceText_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("price");
        QTest::newRow("first key replaces the 0") << QStringList { "1", "2" } << QStringLiteral("12");
        // The point replaces the starting 0, the 5 makes ".5", and the second point is dropped. No
        // 0 is put in front.
        QTest::newRow("second point ignored") << QStringList { ".", "5", "." } << QStringLiteral(".5");
        // The typed 0 replaces the starting 0 and the 5 is then appended, giving "05". A typed 0
        // is thus kept apart from the 0 shown at the start, though both read the same.
        QTest::newRow("leading zero stays") << QStringList { "0", "5" } << QStringLiteral("05");
        // "00" arrives as one key: "3", "300", "300.", "300.2".
        QTest::newRow("double zero") << QStringList { "3", "00", ".", "2" } << QStringLiteral("300.2");
    }
    void priceKeysBuildThePriceText()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, price);
        SaleOpenItemController *entry = startEntry();
        QCOMPARE(entry->price(), QStringLiteral("0"));
        for (const QString &k : keys)
            entry->onInputPriceValueChange(k);
        QCOMPARE(entry->price(), price);
    }

    void deletingPostsTheMarkedNamesOnly()
    {
        SaleOpenItemController *entry = startEntry();
        // Answers the question before deleting with yes, so a missing request cannot be put down
        // to a refusal.
        ui().confirmAnswer = FakeUi::ConfirmAnswer::Yes;

        // Nothing marked: nothing is posted.
        entry->onDeleteNotePressed(kOpenFood);
        // Lets pending work finish first; otherwise a request sent late would go unnoticed by the
        // next check.
        QVERIFY(station->settle());
        QVERIFY(station->bo->requestsTo(QStringLiteral("note/delete")).isEmpty());

        // Typing the whole name is enough to mark it, in any case, and the mark decides what is
        // deleted.
        entry->onInputValueChange(QStringLiteral("corkage"));
        entry->onDeleteNotePressed(kOpenFood);
        QVERIFY(station->settle());
        const auto posted = station->bo->lastRequest(QStringLiteral("note/delete"));
        QVERIFY(posted);
        // The ids travel as one string, not as a JSON array.
        QCOMPARE(QString::fromUtf8(posted->body), QStringLiteral("{\"ids\":\"%1\"}").arg(kCorkageId));
        QCOMPARE(entry->name(), QString());
        // notes() is the full list, so this shows the name is really gone and not just filtered
        // out.
        QCOMPARE(texts(entry->notes()), QStringList { QStringLiteral("Special cake") });
        QCOMPARE(ui().lastSnackbar().message, QStringLiteral("Delete Success"));
    }

    void aFailedDeleteKeepsTheNames()
    {
        SaleOpenItemController *entry = startEntry();
        ui().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        // The request is still sent but answered with status 500, so the entry must not drop the
        // name before the answer is known.
        station->bo->setFault(QStringLiteral("note/delete"), BackOffice::Fault::withStatus(500));
        entry->onInputValueChange(QStringLiteral("Corkage"));
        entry->onDeleteNotePressed(kOpenFood);
        QVERIFY(station->settle());
        QCOMPARE(ui().lastSnackbar().kind, SnackbarKind::Error);
        QCOMPARE(texts(entry->notes()).size(), 2);
        QCOMPARE(entry->name(), QStringLiteral("Corkage"));
    }

    // --- the line made on accept

    void aNewNameIsSavedOnceAndTheLineTakesTheTypedNameAndPrice()
    {
        // Needed for the second accept below: a product that does not append gets a new line at
        // each press, even at the same name and price.
        referenceProduct(kOpenFood).allow_append_quantity = true;
        const FakeUi::Opened *dialog = pressOpenFood(1280);
        QVERIFY(dialog);
        QCOMPARE(dialog->args.value(sale_open_item_dialog::argTitle).toString(),
            QStringLiteral("O01- Open Food(") + product(kOpenFood).product_name_kh.value_or(QString())
                + QStringLiteral(")"));
        // false says that the name is not among the saved ones, which is what makes the accept
        // save it.
        hand(dialog->args, false, QStringLiteral("Soup"), QStringLiteral("12"));
        accept(dialog->args);

        const auto saves = station->bo->requestsTo(QStringLiteral("Note/Save"));
        QCOMPARE(saves.size(), 1);
        const Json body = saves.front().json();
        QStringList keys;
        for (auto it = body.begin(); it != body.end(); ++it)
            keys << QString::fromStdString(it.key());
        // The keys are compared in the order they have in the body, so a field that is added,
        // dropped or moved fails here.
        QCOMPARE(keys,
            QStringList({ "id", "note_id", "category_note_id", "note", "product_id", "is_predefine_note", "status",
                "created_date" }));
        QCOMPARE(body["category_note_id"].get<int>(), 11);
        QCOMPARE(str(body["note"]), QStringLiteral("Soup"));
        QCOMPARE(body["product_id"].get<int>(), kOpenFood);
        // A name not saved before goes out under the empty id.
        QCOMPARE(str(body["id"]), uuid::kEmpty);

        auto lines = c->sale().get_sale_products();
        QCOMPARE(int(lines.size()), 1);
        // The one typed name fills both language fields of the line.
        QCOMPARE(lines[0].product_name_en, QStringLiteral("Soup"));
        QCOMPARE(lines[0].product_name_kh, QStringLiteral("Soup"));
        QCOMPARE(lines[0].price, 12.0);
        QVERIFY(!ui().isDialogOpen());
        // Accepting also takes the entry's controller out of the registry, so the next entry does
        // not start with the old name and price.
        QVERIFY(!Registry::instance().isRegistered<SaleOpenItemController>());
        // The typed name belongs to the line only; the listed product must keep its own.
        QCOMPARE(referenceProduct(kOpenFood).product_name_en, QStringLiteral("Open Food"));

        // The same saved name again posts nothing and joins the line at the same price...
        station->bo->clear();
        // The dialog is fetched again after each press, because its arguments hold the callbacks
        // of that opening.
        dialog = pressOpenFood(1280);
        hand(dialog->args, true, QStringLiteral("Soup"), QStringLiteral("12"));
        accept(dialog->args);
        QVERIFY(station->bo->requestsTo(QStringLiteral("Note/Save")).isEmpty());
        lines = c->sale().get_sale_products();
        QCOMPARE(int(lines.size()), 1);
        QCOMPARE(lines[0].quantity, 2.0);

        // ...and makes a line of its own at another price.
        dialog = pressOpenFood(1280);
        hand(dialog->args, true, QStringLiteral("Soup"), QStringLiteral("15"));
        accept(dialog->args);
        lines = c->sale().get_sale_products();
        QCOMPARE(int(lines.size()), 2);
        QCOMPARE(lines[0].price, 12.0);
        QCOMPARE(lines[1].price, 15.0);
    }

    // No price is 0; a price that is no number is refused, never read as 0: nothing is added or saved, and the
    // entry stays open for another price.
    void aPriceThatIsNotANumberIsRefused_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("added");
        QTest::newRow("empty") << QString() << true;
        // A lone point is what the price keys leave after one press on the point, so this text can
        // really arrive.
        QTest::newRow("a point") << QStringLiteral(".") << false;
        QTest::newRow("not a number") << QStringLiteral("abc") << false;
        // Well formed, but beyond the largest double of about 1.8e308.
        QTest::newRow("past the range") << QStringLiteral("1e400") << false;
    }
    void aPriceThatIsNotANumberIsRefused()
    {
        QFETCH(QString, price);
        QFETCH(bool, added);
        const FakeUi::Opened *dialog = pressOpenFood(1280);
        // The name is handed over as not saved, so a good price would lead to a Note/Save. That
        // gives the check for no such request at the end its meaning.
        hand(dialog->args, false, QStringLiteral("Corkage"), price);
        accept(dialog->args);
        QCOMPARE(int(c->sale().get_sale_products().size()), added ? 1 : 0);
        if (added) {
            QCOMPARE(c->sale().get_sale_products()[0].price, 0.0);
            return;
        }
        QVERIFY(ui().isDialogOpen());
        QCOMPARE(ui().lastSnackbar().kind, SnackbarKind::Warning);
        QCOMPARE(ui().lastSnackbar().message, translate(QStringLiteral("number_is_not_valid")));
        QVERIFY(station->bo->requestsTo(QStringLiteral("Note/Save")).isEmpty());
    }

    void aRefusedAcceptAddsNothingAndKeepsTheEntryOpen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("saveFails");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << QString() << false << QStringLiteral("Please enter open product name.");
        // The back office's own message from the 409 answer is what the snackbar shows.
        QTest::newRow("name not saved") << QStringLiteral("Soup") << true << QStringLiteral("note_exists");
    }
    void aRefusedAcceptAddsNothingAndKeepsTheEntryOpen()
    {
        QFETCH(QString, name);
        QFETCH(bool, saveFails);
        QFETCH(QString, message);
        if (saveFails) {
            station->bo->setFault(
                QStringLiteral("Note/Save"), BackOffice::Fault::withStatus(409, "{\"message\":\"note_exists\"}"));
        }
        const FakeUi::Opened *dialog = pressOpenFood(1280);
        hand(dialog->args, false, name, QStringLiteral("5"));
        accept(dialog->args);
        QVERIFY(c->sale().get_sale_products().empty());
        QVERIFY(ui().isDialogOpen());
        QCOMPARE(ui().lastSnackbar().kind, SnackbarKind::Warning);
        QCOMPARE(ui().lastSnackbar().message, message);
    }

    void aSecondAcceptWhileTheNameIsSavedDoesNothing()
    {
        // The delayed answer keeps the first accept under way while the second press arrives.
        station->bo->setFault(QStringLiteral("Note/Save"), BackOffice::Fault::delay(300));
        const FakeUi::Opened *dialog = pressOpenFood(1280);
        hand(dialog->args, false, QStringLiteral("Soup"), QStringLiteral("3"));
        const UiCallback press = dialog->args.value(sale_open_item_dialog::argOnAccept).value<UiCallback>();
        // No settle() between the two presses, or the first would be finished and the second would
        // be an accept of its own.
        press();
        press();
        QVERIFY(station->settle());
        QCOMPARE(station->bo->requestsTo(QStringLiteral("Note/Save")).size(), 1);
        QCOMPARE(int(c->sale().get_sale_products().size()), 1);
    }

    void aTabletOrPhoneWidthOpensThePage_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("page");
        QTest::newRow("1000") << 1000.0 << true;
        QTest::newRow("400") << 400.0 << true;
        // 1200 itself already opens the dialog; the page is for widths below it.
        QTest::newRow("1200") << 1200.0 << false;
        QTest::newRow("1300") << 1300.0 << false;
    }
    void aTabletOrPhoneWidthOpensThePage()
    {
        QFETCH(double, width);
        QFETCH(bool, page);
        c->onOpenItemPressed(product(kOpenFood), MyResponsiveScreen { width, nullptr });
        QCOMPARE(ui().currentRoute() == sale_open_item_screen::route, page);
        QCOMPARE(ui().isDialogOpen(), !page);
        if (!page)
            return;
        // The page gets its product as JSON text, which is why it is parsed before the id is
        // compared.
        const QVariantMap args = ui().lastOpened(sale_open_item_screen::route)->args;
        QCOMPARE(ProductModel::fromJson(json::parse(args.value(sale_open_item_screen::argProduct).toString())).id,
            kOpenFood);
        // hand() looks the callbacks up under the dialog's argument names, so page and dialog have
        // to use the same names for them.
        hand(args, true, QStringLiteral("Corkage"), QStringLiteral("7"));
        args.value(sale_open_item_screen::argOnAccept).value<UiCallback>()();
        QVERIFY(station->settle());
        QCOMPARE(c->sale().get_sale_products()[0].price, 7.0);
        QCOMPARE(ui().currentRoute(), sale_routes::saleScreen);
    }

private:
    FakeUi &ui() { return station->fakeUi(); }

    // The registry holds the controller; the caller gets a plain pointer. onInitState is run to
    // its end, so the saved names are loaded before a test types anything.
    SaleOpenItemController *startEntry()
    {
        SaleOpenItemController *entry = Registry::instance().put<SaleOpenItemController>();
        run(entry->onInitState(kOpenFood));
        return entry;
    }

    // Presses the open product in a window of this width; the dialog (or page) it opened.
    const FakeUi::Opened *pressOpenFood(double width)
    {
        c->onOpenItemPressed(product(kOpenFood), MyResponsiveScreen { width, nullptr });
        return ui().lastOpened(sale_open_item_dialog::name);
    }

    // What the entry hands over as the waiter types.
    static void hand(const QVariantMap &args, bool exists, const QString &name, const QString &price)
    {
        // The name callback takes a list of two values in this order, whether the name is already
        // saved and then the name; the price callback takes the bare text.
        args.value(sale_open_item_dialog::argOnNameChanged).value<UiValueCallback>()(QVariantList { exists, name });
        args.value(sale_open_item_dialog::argOnPriceChanged).value<UiValueCallback>()(price);
    }

    void accept(const QVariantMap &args)
    {
        args.value(sale_open_item_dialog::argOnAccept).value<UiCallback>()();
        QVERIFY(station->settle());
    }

    std::unique_ptr<SaleStation> station;
    // Usable between init() and cleanup() only.
    SaleController *c = nullptr;
};

ORLIX_REGISTER_TEST(TstSaleOpenItem)
#include "tst_sale_open_item.moc"
