// The customer pages and the membership-card dialog on screen, in both layouts and both languages, with
// screenshots: the list with its filter and rows, the detail with its cards, the form, the card face,
// the card list, and the sale's customer picker (alone and over an open bill).

#include "core/app/setup_locator.h"
#include "core/controllers/customer_controller/customer_controller.h"
#include "core/controllers/customer_controller/customer_detail_controller.h"
#include "core/controllers/customer_controller/customer_picker.h"
#include "core/controllers/home_controllers/home_routes.h"
#include "core/controllers/note_controllers/note_routes.h"
#include "core/controllers/sale_controllers/membership_card_routes.h"
#include "core/controllers/sale_controllers/membership_card_sale.h"
#include "core/controllers/sale_controllers/sale_membership_card_filter_controller.h"
#include "core/models/sale_models/sale_model.h"
#include "customer_fixture.h"
#include "models/test_registry.h"
#include "reachable.h"
#include "sale_screens/adjust_screens_fixture.h"
#include "screenshot.h"
#include "ui/app/ui_registrations.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/customer_screens/add_customer_screen.h"
#include "ui/screens/customer_screens/customer_detail_screen.h"
#include "ui/screens/customer_screens/customer_screen.h"
#include "ui/screens/customer_screens/customer_screens.h"
#include "ui/screens/customer_screens/membership_card_screen.h"
#include "ui/screens/customer_screens/membership_card_widget.h"
#include "ui/screens/customer_screens/sale_customer_screen.h"
#include "ui/screens/customer_screens/widgets/customer_app_bar_action_button_widget.h"
#include "ui/screens/customer_screens/widgets/customer_app_bar_widget.h"
#include "ui/screens/customer_screens/widgets/customer_detail_info_screen_widget.h"
#include "ui/screens/customer_screens/widgets/customer_filter_widgets.h"
#include "ui/screens/customer_screens/widgets/customer_screen_card_widget.h"
#include "ui/screens/customer_screens/widgets/customer_screen_dialog_add_customer.h"
#include "ui/screens/customer_screens/widgets/customer_screen_widget.h"
#include "ui/screens/home_screens/list_tile_widget.h"
#include "ui/screens/note_screens/note_screen.h"
#include "ui/screens/sale_screens/sale_information_widgets.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/label_status_widget.h"
#include "ui/widgets/note_box_item_widget.h"
#include "ui/widgets/paged_list_widget.h"
#include "ui/widgets/text_input/dropdown_button_widget.h"
#include "ui/widgets/text_input/filter_chip_widget.h"
#include "ui/widgets/text_input/text_field_search_widget.h"
#include "ui/widgets/text_input/text_input_sheets.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"
#include "ui/widgets/window_menu_button_widget.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <algorithm>

using namespace customer_fixture;

namespace {
// Ids of customers the fixture's back office holds. They serve as route arguments, as parts of
// request paths and as the key that rowOf looks for, so they have to match the fixture's records.
const QString kVanna = QStringLiteral("c0000002-0000-4000-8000-000000000002");
const QString kRithy = QStringLiteral("c0000003-0000-4000-8000-000000000003");

// What the picker handed to its opener, by customer id.
struct Picked
{
    // One entry for each call of the callback. A call without a customer, or with one that has no
    // id, adds an empty string, so the size counts the calls and not only the customers found.
    QStringList pressed;
    QStringList saved;
};

// The picker's route arguments, as the sale screen and the list filters give them.
QVariantMap pickerArgs(Picked &picked, bool withSaved)
{
    // The callbacks write through a reference to picked, so the caller's Picked has to outlive the
    // picker page. Without withSaved the second key is absent from the map, not present with an
    // empty callback; that is how a list filter opens the picker, and adding a customer is then
    // refused.
    QVariantMap args;
    args.insert(customer_picker::argOnCustomerPressed,
        customer_picker::callback([&picked](const std::optional<CustomerModel> &c) {
            picked.pressed << (c ? c->id.value_or(QString()) : QString());
        }));
    if (withSaved) {
        args.insert(customer_picker::argOnSavedCustomerChanged,
            customer_picker::callback([&picked](const std::optional<CustomerModel> &c) {
                picked.saved << (c ? c->id.value_or(QString()) : QString());
            }));
    }
    return args;
}

// Looks only through the rows the view has loaded so far and gives null for a customer on a later
// page. That makes it usable as a wait condition, but a caller that taps the result at once needs
// the first page to be there already.
CustomerCardWidget *rowOf(CustomerListView *view, const QString &id)
{
    for (CustomerCardWidget *row : view->body()->rows()) {
        if (row->customer().id == id)
            return row;
    }
    return nullptr;
}

// Takes the place of the sale screen behind the card dialog. It keeps the scan switch and the
// number of confirmed discounts for the test to read. The tests hold it in a local named sale,
// which hides the class member of that name.
class FakeSale : public IMembershipCardSale
{
public:
    bool scanEnabled = true;
    SaleModel bill;
    int discounts = 0;
    bool isScanEnabled() const override { return scanEnabled; }
    void setScanEnabled(bool on) override { scanEnabled = on; }
    // Closes the dialog through App and reports success, but does not touch the bill. A discount
    // code that a test finds on the bill was therefore put there by the dialog's own code through
    // sale(), not by this fake.
    bool onDiscountConfirm(const SaleDiscountSelectedModel &, const std::optional<QString> &) override
    {
        ++discounts;
        App::onCloseDialog();
        return true;
    }
    SaleModel &sale() override { return bill; }
    void refreshSale() override { }
};

// Builds one card record as the back office stores it, belonging to Vanna. Different n give
// different ids, and for n from 1 to 27 a larger n also means a later creation date, so tests can
// rely on the order of their cards. Without a type and a value it is a 10 percent card.
Json membershipCard(int n, const QString &code, const QString &expiry, const QString &type = QStringLiteral("Percent"),
    double value = 10)
{
    Json c = Json::object();
    // n is padded to six digits behind "ce", which fills the first group of the id to eight
    // characters: n = 5 gives ce000005-0000-4000-8000-000000000000.
    c["id"] = QStringLiteral("ce%1-0000-4000-8000-000000000000").arg(n, 6, 10, QLatin1Char('0')).toStdString();
    // The day is n % 28 + 1 and stays within 1 to 28, valid in any month: n = 1 gives 2024-05-02,
    // n = 13 gives 2024-05-14, and n = 28 wraps round to 2024-05-01.
    c["created_date"]
        = QStringLiteral("2024-05-%1T10:00:00.000").arg(n % 28 + 1, 2, 10, QLatin1Char('0')).toStdString();
    c["is_deleted"] = false;
    c["status"] = true;
    c["customer_id"] = kVanna.toStdString();
    c["card_name"] = "Gold Member";
    c["card_code"] = code.toStdString();
    c["discount_type"] = type.toStdString();
    c["discount_value"] = value;
    // An empty expiry becomes a JSON null and not an empty string; it stands for a card that never
    // expires.
    c["expiry_date"] = expiry.isEmpty() ? Json(nullptr) : Json(expiry.toStdString());
    return c;
}
} // namespace

// Each test calls open(), which starts the station and shows a WidgetUi in a 1280 by 800 host,
// then navigates and checks the page on top. Pages fill asynchronously, so checks on loaded data
// wait with qWaitFor. Two tests need a real bill and use openSaleWithCard() instead, which brings
// its own station and window. cleanup() takes down whichever was used.
class TstCustomerScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Runs once, before the first test. If the fonts cannot be registered the QVERIFY fails
        // here and Qt Test runs none of the test functions.
        setupLocator();
        QVERIFY(registerWidgetFonts());
    }
    // A new station for every test and every data row, so customers, settings and recorded
    // requests do not carry over. It does not listen yet; open() sees to that after the test has
    // had its chance to change the platform.
    void init() { station = std::make_unique<Station>(); }
    void cleanup()
    {
        // Also runs after a failed test, so each step has to cope with a test that stopped
        // half-way. The sale fixture is stopped even when the test never started it.
        sale.stop();
        // A FakeSale lives on the stack of its test function and is gone by now. Its pointer is
        // withdrawn before the host, and any dialog still open in it, is destroyed.
        membership_card_sale::install(nullptr);
        // The port has to leave widgetUi before the host is deleted, because widgetUi is the
        // host's child and dies with it. The station is null in the tests that ran on the sale's
        // own station.
        if (station)
            ui_port::install(&station->fakeUi());
        delete host;
        host = nullptr;
        station.reset();
    }

    // The rows shared by the tests that run once per language. Qt Test does not run a slot ending
    // in _data as a test, so this one is only ever called by the other data functions.
    void languages_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("Khmer") << "kh";
    }

    void theListInBothLayouts_data() { languages_data(); }
    void theListInBothLayouts()
    {
        QFETCH(QString, language);
        // The customers are generated in the callback that open() runs before the station starts,
        // so they are already there when anything is first loaded.
        QVERIFY(open(language, [this] { station->bo->generateCustomers(30); }));
        QVERIFY(navigate(customer_routes::customerScreen));
        auto *screen = qobject_cast<CustomerScreen *>(widgetUi->topScreen());
        QVERIFY(screen);
        // More than 20 customers exist, but only the first page of 20 rows arrives without
        // scrolling. The long limit covers the request to the back office.
        QVERIFY(QTest::qWaitFor([&] { return screen->view() && screen->view()->body()->rows().size() == 20; }, 8000));
        CustomerListView *large = screen->view();
        QVERIFY(large->isLarge());
        QVERIFY(large->filterPanel());
        // One row more than there are groups: the extra row stands first and is selected while no
        // group filters the list. Row 1 is therefore the first group and row 2 the second, which
        // is why the tests tap at(2) for VIP.
        QCOMPARE(large->filterPanel()->groups()->rows().size(), int(App::customerGroupList.size()) + 1);
        QVERIFY(large->filterPanel()->groups()->rows().front()->isSelected());
        QVERIFY(large->searchField());
        QVERIFY(large->action(QStringLiteral("reload_data")));
        // The wide layout has the filter column and the search field in view, so it offers reload
        // but no filter button. The phone layout below turns this round.
        QVERIFY(!large->action(QStringLiteral("filter")));
        CustomerCardWidget *first = large->body()->rows().front();
        QVERIFY(first->isLargeLayout());
        QCOMPARE(first->titleText(), QStringLiteral("CUS-000001 -  លឹម សុភា (Sophea Lim)"));
        // In the wide layout the mark is a label with its text written out. On the phone a widget
        // of the same name carries the text as its tool tip, so the lookup further down asks for a
        // plain QWidget.
        auto *synced = first->findChild<LabelStatusWidget *>(QStringLiteral("syncedMark"));
        QVERIFY(synced);
        QCOMPARE(synced->text().trimmed(), translate(QStringLiteral("synced")));
        QCOMPARE(synced->fillColor(), QColor(0x28, 0xa7, 0x45));
        QVERIFY(saveScreenshots(host, QStringLiteral("customer_list_") + language));

        // Below 800 the phone layout: filter and search actions, round marks on the rows.
        host->resize(400, 800);
        // The view is asked for again through the screen instead of reusing large, and the
        // condition allows for it being null in between. Neither large nor first is used after the
        // resize.
        QVERIFY(QTest::qWaitFor([&] { return screen->view() && !screen->view()->isLarge(); }, 3000));
        CustomerListView *phone = screen->view();
        // The rows follow the layout on the next turn of the event loop.
        QVERIFY(QTest::qWaitFor(
            [&] { return phone->body()->rows().size() == 20 && !phone->body()->rows().front()->isLargeLayout(); },
            3000));
        QVERIFY(!phone->filterPanel());
        QVERIFY(phone->action(QStringLiteral("filter")));
        QVERIFY(phone->action(QStringLiteral("search")));
        QVERIFY(!phone->searchField());
        QCOMPARE(phone->body()->rows().front()->findChild<QWidget *>(QStringLiteral("syncedMark"))->toolTip(),
            translate(QStringLiteral("synced")));

        // The search toggle replaces title and actions by the field; closing keeps the keyword.
        phone->action(QStringLiteral("search"))->tap();
        // The field is created by the toggle and is null until then, so the test has to wait for
        // it before typing into it.
        QVERIFY(QTest::qWaitFor([&] { return phone->searchField() != nullptr; }, 3000));
        QVERIFY(!phone->action(QStringLiteral("add_customer")));
        QTest::keyClicks(phone->searchField()->lineEdit(), QStringLiteral("Guest 0007"));
        // Exactly one of the generated customers carries this name, so a single row shows that the
        // keyword has reached the list and not just the field.
        QVERIFY(QTest::qWaitFor([&] { return phone->body()->rows().size() == 1; }, 5000));
        QVERIFY(saveScreenshotAt(
            host, QStringLiteral("customer_list_search_") + language + QStringLiteral("_phone"), QSize(400, 800)));
        // Calls the handler directly: with the field open, the search button is no longer in the
        // bar to be tapped.
        phone->controller()->onIconSearchPressed();
        QVERIFY(QTest::qWaitFor([&] { return phone->searchField() == nullptr; }, 3000));
        QCOMPARE(phone->controller()->keyword(), QStringLiteral("Guest 0007"));
        // With the field closed, the chip is what still shows that the list is narrowed by the
        // keyword.
        QCOMPARE(phone->body()->chips().size(), 1);

        // The filter sheet picks a group and closes.
        phone->action(QStringLiteral("filter"))->tap();
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->isBottomSheetOpen(); }, 3000));
        auto *sheet = qobject_cast<CustomerBottomSheetWidget *>(widgetUi->currentSheet());
        QVERIFY(sheet);
        QVERIFY(saveScreenshotAt(
            host, QStringLiteral("customer_filter_sheet_") + language + QStringLiteral("_phone"), QSize(400, 800)));
        // The next check has no wait, so the tap must close the sheet within its own call. The
        // filtered list that follows is not looked at here; theGroupPanelFiltersAndTheChipsClear
        // covers the filtering.
        sheet->groups()->rows().at(2)->tap();
        QVERIFY(!widgetUi->isBottomSheetOpen());
    }

    // Walks one view through a chain of filters: VIP, a group without customers, VIP again, none,
    // a keyword, none. Each step starts from the state the one before it left, so the steps cannot
    // be reordered without changing the expected chips and rows.
    void theGroupPanelFiltersAndTheChipsClear()
    {
        QVERIFY(open(QStringLiteral("en"), [this] { station->bo->generateCustomers(30); }));
        QVERIFY(navigate(customer_routes::customerScreen));
        auto *screen = qobject_cast<CustomerScreen *>(widgetUi->topScreen());
        QVERIFY(QTest::qWaitFor([&] { return screen->view() && screen->view()->body()->rows().size() == 20; }, 8000));
        CustomerListView *view = screen->view();
        view->filterPanel()->groups()->rows().at(2)->tap(); // VIP
        // Holds the rows in one local list so that both iterators come from the same container.
        // The test for emptiness is needed because all_of is true for an empty range, and a list
        // still loading would otherwise pass as filtered.
        const auto onlyVip = [&] {
            const auto rows = view->body()->rows();
            return !rows.isEmpty() && std::all_of(rows.begin(), rows.end(), [](CustomerCardWidget *row) {
                return row->customer().customer_group_id == 2;
            });
        };
        QVERIFY(QTest::qWaitFor(onlyVip, 5000));
        // Rows and chip are waited for separately, as the test does not assume that they change in
        // the same turn of the event loop.
        QVERIFY(QTest::qWaitFor([&] { return view->body()->chips().size() == 1; }, 5000));
        FilterChipWidget *chip = view->body()->chips().front();
        QCOMPARE(chip->textLabel()->text(), translate(QStringLiteral("customer_group")) + QStringLiteral(": VIP"));
        QVERIFY(QTest::qWaitFor([&] { return view->filterPanel()->groups()->rows().at(2)->isSelected(); }, 3000));
        QVERIFY(saveScreenshots(host, QStringLiteral("customer_list_group_en")));

        // A group without customers: the empty notice and no chip.
        view->controller()->onSelectCustomerGroup(false, group(99));
        QVERIFY(
            QTest::qWaitFor([&] { return view->body()->rows().isEmpty() && view->body()->chips().isEmpty(); }, 5000));
        // Tells an empty result from a list that merely has no rows yet: the list must be showing
        // its notice.
        QVERIFY(view->body()->list()->isShowingEmpty());

        // VIP is chosen again because the empty group left no chip to remove. Waiting for the one
        // chip matters: front() on the empty chip list would be invalid.
        view->filterPanel()->groups()->rows().at(2)->tap();
        QVERIFY(QTest::qWaitFor([&] { return view->body()->chips().size() == 1; }, 5000));
        QTest::mouseClick(view->body()->chips().front()->removeButton(), Qt::LeftButton);
        // Removing the chip has to bring back the whole first page of 20, not just make the chip
        // disappear.
        QVERIFY(QTest::qWaitFor(
            [&] { return view->body()->chips().isEmpty() && view->body()->rows().size() == 20; }, 5000));

        // A keyword from the keyboard sheet shows in the field; the chip's delete empties both.
        view->controller()->onSearchChanged(QStringLiteral("Guest 0010"));
        // The field must follow the controller within the call itself, hence no wait here, while
        // the chip comes later and is waited for.
        QCOMPARE(view->searchField()->text(), QStringLiteral("Guest 0010"));
        QVERIFY(QTest::qWaitFor([&] { return view->body()->chips().size() == 1; }, 5000));
        QTest::mouseClick(view->body()->chips().front()->removeButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return view->body()->chips().isEmpty(); }, 5000));
        QCOMPARE(view->searchField()->text(), QString());
    }

    // Goes from the list to the detail by tapping a row, unlike the tests that navigate straight
    // to the detail route, so the way there is checked as well.
    void aRowOpensTheDetailWithItsCards_data() { languages_data(); }
    void aRowOpensTheDetailWithItsCards()
    {
        QFETCH(QString, language);
        QVERIFY(open(language, [this] {
            // The fixture already holds one card for Vanna, VIP0001, so these two bring the number
            // to three. By their creation dates, 2024-05-02 and 2024-05-03, they come after it,
            // which gives the positions 0, 1 and 2 used below.
            Json &cards = station->bo->collection(QStringLiteral("CustomerCard"));
            cards.push_back(membershipCard(1, QStringLiteral("VIP0100"), QStringLiteral("2025-06-30T23:59:59.000")));
            cards.push_back(membershipCard(2, QStringLiteral("STF0200"), QString(), QStringLiteral("Amount"), 2.5));
        }));
        CustomerDetailScreenWidget *detail = openVannasDetail();
        QVERIFY(detail);
        // view() may still be null right after the page opens, so it is tested before anything is
        // read through it.
        QVERIFY(QTest::qWaitFor([&] { return detail->view() && detail->view()->info()->cards().size() == 3; }, 8000));
        CustomerDetailInfoScreenWidget *info = detail->view()->info();
        QStringList values;
        for (CustomerDetailInfoText *row : info->rows())
            values << row->value();
        QCOMPARE(values.front(), QStringLiteral("ជា វណ្ណា (Vanna Chea)"));
        // Position 3 is the phone row, where two numbers are joined by a slash. A row added above
        // it would shift the position.
        QCOMPARE(values.at(3), QStringLiteral("017 333 444 / 096 555 666"));
        // Oldest first; the June 2025 card has expired, the one without a date never does.
        const auto cards = info->cards();
        QCOMPARE(cards.at(0)->codeText(), QStringLiteral("VIP0001"));
        QVERIFY(!cards.at(0)->isExpired());
        QVERIFY(cards.at(1)->isExpired());
        QVERIFY(cards.at(1)->titleText().endsWith(
            QStringLiteral(" (") + translate(QStringLiteral("card_has_expired")) + u')'));
        // A Percent card shows its value with a percent sign, while an Amount card goes through
        // the main currency's format; the 2.5 of the third card covers the second case.
        QCOMPARE(cards.at(0)->discountText(), QStringLiteral("15%"));
        QCOMPARE(cards.at(2)->discountText(), App::mainCurrencyFormat(2.5));
        QCOMPARE(cards.at(2)->expiryText(), QString());
        QCOMPARE(info->auditLines().size(), 2);
        QVERIFY(detail->view()->editButton()->isEnabled());
        QVERIFY(saveScreenshots(host, QStringLiteral("customer_detail_") + language));

        // The back arrow closes the page and forgets the controller.
        detail->view()->backButton()->tap();
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->currentRoute() == customer_routes::customerScreen; }, 3000));
        // Asked of the registry and not of detail, since the page may already be destroyed once
        // the route has changed.
        QVERIFY(!Registry::instance().isRegistered<CustomerDetailController>());
    }

    // Switches the feature off before the start and expects the detail page without cards and
    // without their heading, although the fixture holds a card for this customer.
    void withoutMembershipCardsTheDetailShowsNone()
    {
        QVERIFY(open(QStringLiteral("en"), [this] { station->bo->setFeature(QStringLiteral("MSC"), false); }));
        QVERIFY(navigate(customer_routes::customerDetail,
            { { customer_routes::argCustomerId, kVanna }, { customer_routes::argNextRoute, QString() } }));
        auto *detail = qobject_cast<CustomerDetailScreenWidget *>(widgetUi->topScreen());
        QVERIFY(QTest::qWaitFor([&] { return detail->controller()->hasCustomer(); }, 8000));
        // One turn of the event loop lets the page draw what the controller has just received.
        // Without it the card list could be empty simply because nothing had been drawn yet, and
        // the test would prove nothing.
        QTest::qWait(0);
        QVERIFY(detail->view()->info()->cards().isEmpty());
        QVERIFY(!detail->view()->info()->findChild<QWidget *>(QStringLiteral("membershipCardTitle")));
    }

    void theFormForANewCustomer_data() { languages_data(); }
    // Follows the form for a new customer from its empty state through typing and a refused save
    // to the narrow layout. What was typed first must still be there at the end.
    void theFormForANewCustomer()
    {
        QFETCH(QString, language);
        QVERIFY(open(language));
        QVERIFY(navigate(customer_routes::addCustomer));
        auto *route = qobject_cast<AddCustomerScreenWidget *>(widgetUi->topScreen());
        QVERIFY(route && route->view());
        CustomerScreenDialogAddCustomer *form = route->view()->form();
        // A new customer has no code yet; the field shows this word in its place, in Khmer as well
        // as in English.
        QCOMPARE(form->field(QStringLiteral("code"))->field()->text(), QStringLiteral("New"));
        QCOMPARE(form->field(QStringLiteral("customer_name_en"))->field()->text(), QString());
        // Index -1 means that nothing is chosen. The form must not quietly preselect the first
        // group or a gender.
        QCOMPARE(form->groupDropdown()->comboBox()->currentIndex(), -1);
        QCOMPARE(form->genderDropdown()->comboBox()->count(), 3);
        QCOMPARE(form->genderDropdown()->comboBox()->currentIndex(), -1);
        QVERIFY(form->field(QStringLiteral("code"))->field()->labelWidget());
        QVERIFY(form->imageBox());
        QVERIFY(saveScreenshots(host, QStringLiteral("customer_form_") + language));

        // Typing and choosing fill the controller's record; saving without a name warns.
        QTest::keyClicks(form->field(QStringLiteral("phone_1"))->field()->lineEdit(), QStringLiteral("012 999"));
        QCOMPARE(route->controller()->editCustomer().phone_1, QStringLiteral("012 999"));
        // setCurrentIndex changes what the box shows, but Qt sends activated only when a user
        // chooses. The test therefore emits it itself on the next line. Index 1 is the second
        // entry, the group with id 2.
        form->groupDropdown()->comboBox()->setCurrentIndex(1);
        Q_EMIT form->groupDropdown()->comboBox()->activated(1);
        QVERIFY(QTest::qWaitFor([&] { return route->controller()->editCustomer().customer_group_id == 2; }, 3000));
        route->view()->saveButton()->tap();
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->currentSnackbar() != nullptr; }, 3000));
        QCOMPARE(widgetUi->currentSnackbar()->findChild<QLabel *>(QStringLiteral("snackbarMessage"))->text(),
            translate(QStringLiteral("please_enter_customer_name_en")));
        // The warning alone is not enough: a save without a name must not reach the back office at
        // all.
        QVERIFY(station->bo->requestsTo(QStringLiteral("customer/Save")).isEmpty());

        // A window 560 wide or narrower shows hints only.
        host->resize(400, 800);
        // The form is looked up through the route in each pass because the resize may replace the
        // view. The pointer form taken at the start is not used from here on.
        QVERIFY(QTest::qWaitFor(
            [&] {
                return route->view() && route->view()->form()->field(QStringLiteral("code"))
                    && !route->view()->form()->field(QStringLiteral("code"))->field()->labelWidget();
            },
            3000));
        // The number typed in the wide layout has to survive the change of layout.
        QCOMPARE(route->view()->form()->field(QStringLiteral("phone_1"))->field()->text(), QStringLiteral("012 999"));
    }

    // The edit form shows what the saved record holds, its gender among it, in both layouts.
    void theEditFormShowsTheRecord_data()
    {
        // Each row names the customer to open and what the form must show. The gender is expected
        // as the English word in the Khmer row too, because it is compared with the box's text as
        // it stands.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("gender");
        QTest::newRow("Female, English") << "en"
                                         << "c0000001-0000-4000-8000-000000000001"
                                         << "Sophea Lim"
                                         << "Female";
        QTest::newRow("Male, English") << "en"
                                       << "c0000002-0000-4000-8000-000000000002"
                                       << "Vanna Chea"
                                       << "Male";
        QTest::newRow("Male, Khmer") << "kh"
                                     << "c0000003-0000-4000-8000-000000000003"
                                     << "Rithy Kim"
                                     << "Male";
    }
    void theEditFormShowsTheRecord()
    {
        QFETCH(QString, language);
        QFETCH(QString, customer);
        QFETCH(QString, name);
        QFETCH(QString, gender);
        QVERIFY(open(language));
        QVERIFY(navigate(customer_routes::customerDetail,
            { { customer_routes::argCustomerId, customer }, { customer_routes::argNextRoute, QString() } }));
        auto *detail = qobject_cast<CustomerDetailScreenWidget *>(widgetUi->topScreen());
        QVERIFY(detail);
        // Both conditions are needed: the record must be loaded for the edit form to have
        // something to show, and the view must exist for its button to be tapped.
        QVERIFY(QTest::qWaitFor([&] { return detail->controller()->hasCustomer() && detail->view(); }, 8000));
        detail->view()->editButton()->tap();
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->currentRoute() == customer_routes::addCustomer; }, 5000));
        auto *route = qobject_cast<AddCustomerScreenWidget *>(widgetUi->topScreen());
        QVERIFY(route);
        // The first pass confirms the width the window already has, the second the phone layout.
        // The name field serves as the sign that the form holds the record; only then is the form
        // fetched and its other fields read.
        for (const int width : { 1280, 400 }) {
            host->resize(width, 800);
            QVERIFY(QTest::qWaitFor(
                [&] {
                    return route->view() && route->view()->form()
                        && route->view()->form()->field(QStringLiteral("customer_name_en"))->field()->text() == name;
                },
                3000));
            // Gives work still queued in the event loop one turn before the drop-downs are read.
            QTest::qWait(0);
            CustomerScreenDialogAddCustomer *form = route->view()->form();
            QCOMPARE(form->genderDropdown()->comboBox()->currentText(), gender);
            // Any index from 0 up means that the record's group was found among the entries; a new
            // customer's form shows -1 here.
            QVERIFY(form->groupDropdown()->comboBox()->currentIndex() >= 0);
        }
        host->resize(1280, 800);
        QVERIFY(saveScreenshots(host, QStringLiteral("customer_form_edit_") + language));
        // Saved untouched, the record keeps its gender.
        QCOMPARE(route->controller()->editCustomer().gender, gender);
    }

    // One customer's whole life on screen: list, form, new detail page, confirmation, fresh list.
    // Besides the pages it follows the registry, where the controllers of closed pages must go and
    // those of open pages must stay.
    void aNewCustomerFromTheListThenItsDelete()
    {
        // With this setting at "0" a confirmed delete goes straight to the back office; the test
        // after this one sets it to "1" and gets the reason page in between.
        QVERIFY(open(QStringLiteral("en"), [this] { station->bo->setSetting(72, QStringLiteral("0")); }));
        QVERIFY(navigate(customer_routes::customerScreen));
        auto *list = qobject_cast<CustomerScreen *>(widgetUi->topScreen());
        QVERIFY(QTest::qWaitFor([&] { return list->view() && !list->view()->body()->rows().isEmpty(); }, 8000));
        list->view()->action(QStringLiteral("add_customer"))->tap();
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->currentRoute() == customer_routes::addCustomer; }, 3000));
        // QPointer turns null when the page is destroyed, which lets the test see that the form is
        // really gone and not just covered by another page.
        QPointer<AddCustomerScreenWidget> form = qobject_cast<AddCustomerScreenWidget *>(widgetUi->topScreen());
        saveNewCustomer(form, QStringLiteral("Mealea"));
        // The helper's QVERIFY leaves only the helper when it fails. This line ends the test too,
        // instead of running on into long waits.
        QVERIFY(!QTest::currentTestFailed());

        // The form and the list give way to the new customer's page, which keeps the controller.
        QVERIFY(QTest::qWaitFor(
            [&] { return widgetUi->currentRoute() == customer_routes::customerDetailAfterSave; }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return form.isNull(); }, 3000));
        // The list went away along with the form, so its controller must be gone from the registry
        // as well.
        QVERIFY(QTest::qWaitFor([] { return !Registry::instance().isRegistered<CustomerController>(); }, 3000));
        auto *detail = qobject_cast<CustomerDetailScreen *>(widgetUi->topScreen());
        QVERIFY(detail && detail->view());
        // The page and the registry must hold the same object. A second controller would leave the
        // page showing one customer while other code finds another.
        QVERIFY(Registry::instance().find<CustomerDetailController>() == detail->controller());
        QCOMPARE(detail->controller()->currentCustomer()->customer_name_en, QStringLiteral("Mealea"));
        // Without a Khmer name the English one shows alone.
        QVERIFY(
            QTest::qWaitFor([&] { return detail->view()->info() && !detail->view()->info()->rows().isEmpty(); }, 3000));
        QCOMPARE(detail->view()->info()->rows().front()->value(), QStringLiteral("Mealea"));
        // Copied now because the id is needed for the request path after the page and its
        // controller are gone.
        const QString id = detail->controller()->currentCustomer()->id.value_or(QString());

        // Delete: the confirmation, then a fresh list.
        detail->view()->deleteButton()->tap();
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->isDialogOpen(); }, 3000));
        // Both buttons carry the same object name, so they are told apart by their place in the
        // list. The checks that follow pin that place to the text and to the position on screen.
        const auto buttons = widgetUi->currentDialog()->findChildren<QPushButton *>(QStringLiteral("confirmAction"));
        QCOMPARE(buttons.size(), 2);
        // As every confirmation stands: no on the left, yes on the right.
        QCOMPARE(buttons.front()->text(), translate(QStringLiteral("no")));
        QCOMPARE(buttons.back()->text(), translate(QStringLiteral("yes")));
        QVERIFY(buttons.front()->x() < buttons.back()->x());
        QTest::mouseClick(buttons.back(), Qt::LeftButton);
        QVERIFY(waitForRequests(*station->bo, QStringLiteral("customer/delete/") + id));
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->currentRoute() == customer_routes::customerScreen; }, 5000));
        QVERIFY(!widgetUi->isDialogOpen());
        auto *fresh = qobject_cast<CustomerScreen *>(widgetUi->topScreen());
        // The delete must open a new list page. Going back to the old one could still show the
        // deleted customer.
        QVERIFY(fresh && fresh != list);
        QVERIFY(QTest::qWaitFor([] { return !Registry::instance().isRegistered<CustomerDetailController>(); }, 3000));
        // The controller registered now must belong to the fresh list, not be one left over from
        // the first.
        QVERIFY(Registry::instance().find<CustomerController>() == fresh->controller());
    }

    // A delete with its reason asked, on the window with its layers: Yes gives way to the reason page, on top with
    // nothing over it; leaving it deletes nothing and leaves the customer's page taking taps; a reason and Accept
    // delete the customer once; No deletes nothing.
    void aDeleteWithAReasonAsksItOnAPageOnTop_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("no") << "no";
        QTest::newRow("the reason page left") << "leave";
        QTest::newRow("a reason given") << "reason";
    }
    // One flow with three ways out. The rows "no" and "leave" return early and expect that no
    // delete was sent; only "reason" runs to the end and expects exactly one.
    void aDeleteWithAReasonAsksItOnAPageOnTop()
    {
        QFETCH(QString, answer);
        // All routes are registered here because the delete leads on to the note page, which is
        // neither a text sheet nor a customer page.
        QVERIFY(open(
            QStringLiteral("en"), [this] { station->bo->setSetting(72, QStringLiteral("1")); }, true));
        CustomerDetailScreenWidget *detail = openVannasDetail();
        QVERIFY(detail);
        QVERIFY(QTest::qWaitFor([&] { return detail->view() && detail->view()->deleteButton()->isEnabled(); }, 8000));
        const QString deleted = QStringLiteral("customer/delete/") + kVanna;

        // The taps in this test go through the window and not to the button's own tap(), since
        // what it checks is whether something lies over the buttons.
        QVERIFY(tapThroughWindow(detail->view()->deleteButton()));
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->isDialogOpen(); }, 3000));
        const auto buttons = widgetUi->currentDialog()->findChildren<QPushButton *>(QStringLiteral("confirmAction"));
        QCOMPARE(buttons.size(), 2);
        // The question in the typeface of every other text of the terminal.
        const QString family = QFontInfo(appFont(14)).family();
        // QFontInfo reports the font really in use. QFont's own family() would return the name
        // asked for and agree even if the system had put another font in its place.
        for (const char *part : { "confirmTitle", "confirmMessage" })
            QCOMPARE(QFontInfo(widgetUi->currentDialog()->findChild<QLabel *>(QLatin1String(part))->font()).family(),
                family);
        QCOMPARE(QFontInfo(buttons.front()->font()).family(), family);
        if (answer == QStringLiteral("no")) {
            QVERIFY(tapThroughWindow(buttons.front()));
            QVERIFY(QTest::qWaitFor([&] { return !widgetUi->topLayer(); }, 3000));
            // Absence cannot be waited for as a condition. The pause gives a delete sent by
            // mistake time to arrive before the request list is checked; the same holds for the
            // pauses in the other two branches.
            QTest::qWait(100);
            QCOMPARE(widgetUi->currentRoute(), customer_routes::customerDetail);
            QVERIFY(station->bo->requestsTo(deleted).isEmpty());
            return;
        }
        QVERIFY(tapThroughWindow(buttons.back()));
        // The reason page on top, nothing over it: its cards and buttons take the taps.
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->currentRoute() == note_screen::route; }, 3000));
        auto *page = qobject_cast<NoteScreen *>(widgetUi->topScreen());
        QVERIFY(page);
        QVERIFY(!widgetUi->topLayer());
        QVERIFY(QTest::qWaitFor([&] { return page->view() && !page->view()->cards().isEmpty(); }, 8000));
        // The page can be on top and filled before its cards take taps, so reachability is waited
        // for and not checked once. The buttons are checked directly after that.
        QVERIFY(QTest::qWaitFor([&] { return isReachable(page->view()->cards().front()); }, 3000));
        QVERIFY(isReachable(page->view()->acceptButton()));
        QVERIFY(isReachable(page->view()->cancelButton()));
        QVERIFY(saveScreenshots(host, QStringLiteral("customer_delete_reason")));
        if (answer == QStringLiteral("leave")) {
            QVERIFY(tapThroughWindow(page->view()->cancelButton()));
            QVERIFY(QTest::qWaitFor([&] { return widgetUi->currentRoute() == customer_routes::customerDetail; }, 3000));
            QVERIFY(!widgetUi->topLayer());
            // The customer's page takes its taps: the trash asks again.
            QVERIFY(tapThroughWindow(detail->view()->deleteButton()));
            // This second question is left unanswered on purpose: that it opens shows the page is
            // alive again, and cleanup() removes it with the host.
            QVERIFY(QTest::qWaitFor([&] { return widgetUi->isDialogOpen(); }, 3000));
            QTest::qWait(100);
            QVERIFY(station->bo->requestsTo(deleted).isEmpty());
            return;
        }
        QVERIFY(tapThroughWindow(page->view()->cards().front()));
        // Accept may only follow once the controller knows the chosen reason; tapping earlier
        // would test a page without a choice.
        QVERIFY(QTest::qWaitFor([&] { return !page->controller()->getSelectedNote().isEmpty(); }, 3000));
        QVERIFY(tapThroughWindow(page->view()->acceptButton()));
        QVERIFY(waitForRequests(*station->bo, deleted));
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->currentRoute() == customer_routes::customerScreen; }, 5000));
        QVERIFY(!widgetUi->topLayer());
        QTest::qWait(100);
        // The pause before this lets a second delete show up. waitForRequests is content with the
        // first one, so only this count rules out a customer deleted twice.
        QCOMPARE(station->bo->requestsTo(deleted).size(), 1);
        // The chosen reason has to end up in the history entry's note. Its text is that of the
        // first card on the page, the one tapped above.
        const Json history = station->history(QStringLiteral("Delete Customer"));
        QCOMPARE(QString::fromStdString(history.value("note", std::string())), QStringLiteral("Duplicate customer"));
    }

    void theCardFace_data() { languages_data(); }
    void theCardFace()
    {
        QFETCH(QString, language);
        // Installed before the dialog opens, because the dialog switches the sale's scanning off
        // as it opens; the check on scanEnabled below depends on that.
        FakeSale sale;
        membership_card_sale::install(&sale);
        QVERIFY(open(language, [this] {
            station->bo->collection(QStringLiteral("CustomerCard"))
                .push_back(membershipCard(5, QStringLiteral("M001"), QStringLiteral("2030-12-31T23:59:59.000")));
        }));
        widgetUi->showDialog(membership_card_routes::cardDialog, {});
        auto *dialog = qobject_cast<MembershipCardWidget *>(widgetUi->currentDialog());
        QVERIFY(dialog);
        QVERIFY(!sale.scanEnabled);
        MembershipCardFaceWidget *face = dialog->face();
        QCOMPARE(face->titleText(), translate(QStringLiteral("membership_card")).toUpper());
        QCOMPARE(face->codeText(), QString());
        QCOMPARE(face->discountText(), translate(QStringLiteral("input_code_or_scan_code_card")));
        // Without a card there is nothing to accept, so the accept button appears only after a
        // card is found. The waits below use it as the sign of a successful lookup.
        QVERIFY(!face->acceptButton());
        QCOMPARE(face->toggleButton()->toolTip(), translate(QStringLiteral("switch_to_input")));
        QVERIFY(saveScreenshotAt(
            host, QStringLiteral("card_face_empty_") + language + QStringLiteral("_large"), QSize(1280, 800)));

        // A scanner types the code and Enter.
        scan(QStringLiteral("M001"));
        QVERIFY(QTest::qWaitFor([&] { return dialog->face() && dialog->face()->acceptButton(); }, 5000));
        // The face is fetched again after each change of state, as it may have been rebuilt; a
        // pointer from before must not be used.
        face = dialog->face();
        QCOMPARE(face->codeText(), QStringLiteral("M001"));
        QCOMPARE(face->titleText(), QStringLiteral("GOLD MEMBER"));
        // The value and the type come from membershipCard's defaults, 10 and Percent.
        QCOMPARE(face->discountText(), QStringLiteral("10%"));
        // The face shows the holder in capitals. Khmer script has no capitals, so only the Latin
        // part differs from the name on the detail page.
        QCOMPARE(face->holderText(), QStringLiteral("ជា វណ្ណា (VANNA CHEA)"));
        QCOMPARE(face->expiryText(), App::dateFormat(DateTime::local(2030, 12, 31, 23, 59, 59)));
        QVERIFY(saveScreenshots(host, QStringLiteral("card_face_") + language));

        // In input mode a scan is ignored; the field takes a typed code.
        face->toggleButton()->tap();
        QVERIFY(QTest::qWaitFor([&] { return dialog->face() && dialog->face()->codeField(); }, 3000));
        // The scan above already asked for M001. Without clearing the record, the later wait for
        // the same path would be satisfied by that old request, whatever the typed code did.
        station->bo->clear();
        // What a scanner types outside the field: the listener drops it in input mode.
        dialog->face()->codeField()->clearFocus();
        scan(QStringLiteral("ZZZ9"));
        QTest::qWait(0);
        QVERIFY(station->bo->requestsTo(QStringLiteral("CustomerCard/Get/ZZZ9")).isEmpty());
        QVERIFY(saveScreenshotAt(
            host, QStringLiteral("card_face_input_") + language + QStringLiteral("_phone"), QSize(400, 800)));

        dialog->face()->codeField()->setText(QStringLiteral("M001"));
        // In input mode the Return key in the field starts the lookup, so the typed code takes the
        // same path to the back office as a scanned one.
        QTest::keyClick(dialog->face()->codeField(), Qt::Key_Return);
        QVERIFY(waitForRequests(*station->bo, QStringLiteral("CustomerCard/Get/M001")));
        QVERIFY(QTest::qWaitFor([&] { return dialog->face() && dialog->face()->acceptButton(); }, 5000));
        dialog->face()->acceptButton()->tap();
        QVERIFY(QTest::qWaitFor([&] { return sale.discounts == 1; }, 5000));
        // The bill gets the card's code behind the prefix "MSC_". FakeSale does not write it, so
        // this checks what the dialog handed over.
        QCOMPARE(sale.bill.discount_code, QStringLiteral("MSC_M001"));
        // The dialog closed with its controller, and the sale screen scans again.
        QVERIFY(QTest::qWaitFor([&] { return sale.scanEnabled; }, 3000));
    }

    // The card dialog has no buttons of its own: a tap beside it closes it (a tap on it does not), and the sale
    // screen scans again.
    void aTapBesideTheCardDialogClosesIt()
    {
        FakeSale sale;
        membership_card_sale::install(&sale);
        QVERIFY(open(QStringLiteral("en")));
        widgetUi->showDialog(membership_card_routes::cardDialog, {});
        auto *dialog = qobject_cast<MembershipCardWidget *>(widgetUi->currentDialog());
        QVERIFY(dialog);
        QVERIFY(!sale.scanEnabled);
        // The point is in the dialog's own coordinates and so lies on the card dialog, which has
        // to stay open.
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(20, 10));
        QCOMPARE(widgetUi->currentDialog(), dialog);
        // The point is in the parent's coordinates, near its corner and beside the dialog. This
        // tap must close it.
        QTest::mouseClick(dialog->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->currentDialog() == nullptr; }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return sale.scanEnabled; }, 3000));
    }

    void theCardList_data() { languages_data(); }
    void theCardList()
    {
        QFETCH(QString, language);
        FakeSale sale;
        membership_card_sale::install(&sale);
        QVERIFY(open(language, [this] {
            Json &cards = station->bo->collection(QStringLiteral("CustomerCard"));
            // Removes the fixture's own cards, so the list holds exactly the 13 made here and the
            // numbers in the footer can be stated.
            cards.clear();
            // Cards 4, 8 and 12 are amounts of 5; the others are percentages of 10 + i, from 11
            // for the first to 23 for the last. Only card 3 has the early expiry date. The
            // creation dates rise with i, so the third row is card 3.
            for (int i = 1; i <= 13; ++i)
                cards.push_back(membershipCard(i, QStringLiteral("MC%1").arg(i, 4, 10, QLatin1Char('0')),
                    i == 3 ? QStringLiteral("2026-01-15T00:00:00.000") : QStringLiteral("2030-06-30T00:00:00.000"),
                    i % 4 == 0 ? QStringLiteral("Amount") : QStringLiteral("Percent"), i % 4 == 0 ? 5 : 10 + i));
        }));
        widgetUi->showDialog(membership_card_routes::cardDialog, {});
        auto *dialog = qobject_cast<MembershipCardWidget *>(widgetUi->currentDialog());
        dialog->face()->searchButton()->tap();
        // The list opens over the card dialog and becomes the current one, while the card dialog
        // stays alive beneath it. The pointer dialog therefore remains usable, and the same object
        // must come back on top later.
        QVERIFY(QTest::qWaitFor([&] { return qobject_cast<MembershipCardScreen *>(widgetUi->currentDialog()); }, 3000));
        auto *page = qobject_cast<MembershipCardScreen *>(widgetUi->currentDialog());
        QVERIFY(!dialog->controller()->isScanEnabled());
        QVERIFY(QTest::qWaitFor([&] { return page->rows().size() == 10; }, 5000));
        // The first page has 10 of the 13 cards. The footer counts the rows loaded so far against
        // the total the back office reports.
        QCOMPARE(page->footerText(),
            translate(QStringLiteral("showing")) + QStringLiteral(" 1 - 10 ") + translate(QStringLiteral("of"))
                + QStringLiteral(" 13"));
        // Expiring today at midnight: listed, but greyed.
        QVERIFY(page->rows().at(2)->isExpired());
        QVERIFY(!page->rows().at(0)->isExpired());
        // Blocks until the coroutine that loads the next page has finished. The second page has
        // only three cards left, so 10 becomes 13.
        QCoro::waitFor(page->controller()->onPull());
        QVERIFY(QTest::qWaitFor([&] { return page->rows().size() == 13; }, 5000));
        QCOMPARE(page->footerText(),
            translate(QStringLiteral("showing")) + QStringLiteral(" 1 - 13 ") + translate(QStringLiteral("of"))
                + QStringLiteral(" 13"));
        // Unlike the card dialog, the list covers the whole window.
        QCOMPARE(page->size(), host->size());
        QVERIFY(saveScreenshots(host, QStringLiteral("card_list_") + language));

        // A tap picks the card and closes the list; scanning stays off.
        page->rows().at(0)->tap();
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->currentDialog() == dialog; }, 3000));
        QVERIFY(QTest::qWaitFor([&] { return dialog->face() && dialog->face()->acceptButton(); }, 3000));
        QCOMPARE(dialog->face()->codeText(), QStringLiteral("MC0001"));
        QVERIFY(!dialog->controller()->isScanEnabled());
        // Closing the list must also remove its controller, while the card dialog's controller
        // lives on with the dialog.
        QVERIFY(QTest::qWaitFor(
            [&] { return !Registry::instance().isRegistered<SaleMembershipCardFilterController>(); }, 3000));
    }

    // --- the sale's customer picker

    void thePickerInBothLayouts_data() { languages_data(); }
    // Takes one picker from the wide layout through the phone layout and its search field to
    // closing. The single tap on Vanna's row is made early, so the last check can show that
    // nothing after it reported a customer.
    void thePickerInBothLayouts()
    {
        QFETCH(QString, language);
        QVERIFY(open(language, [this] { station->bo->generateCustomers(30); }));
        Picked picked;
        QVERIFY(navigate(customer_picker::route, pickerArgs(picked, true)));
        // Held in a QPointer because the end of the test checks that the page itself is destroyed,
        // not just hidden.
        QPointer<SaleCustomerScreen> picker = qobject_cast<SaleCustomerScreen *>(widgetUi->topScreen());
        QVERIFY(picker);
        QVERIFY(QTest::qWaitFor([&] { return picker->view() && picker->view()->body()->rows().size() == 20; }, 8000));

        // 1280 wide: the search field and the filter column; no phone buttons and no reload.
        CustomerListView *large = picker->view();
        QVERIFY(large->isLarge());
        QVERIFY(large->filterPanel());
        QVERIFY(large->searchField());
        QCOMPARE(large->searchField()->width(), 250);
        QVERIFY(large->action(QStringLiteral("add_customer")) && large->appBar()->windowMenu());
        // The key is passed as the message, so a failure says which button was there against
        // expectation.
        for (const char *key : { "filter", "search", "reload_data" })
            QVERIFY2(!large->action(QString::fromLatin1(key)), key);
        QCOMPARE(
            qobject_cast<TextWidget *>(large->appBar()->titleWidget())->text(), translate(QStringLiteral("customer")));
        QVERIFY(saveScreenshotAt(
            host, QStringLiteral("customer_picker_") + language + QStringLiteral("_large"), QSize(1280, 800)));

        // A row's tap goes to the opener; the page itself stays.
        rowOf(large, kVanna)->tap();
        // Comparing the whole list checks two things at once: the right customer and a single call
        // for a single tap.
        QCOMPARE(picked.pressed, QStringList { kVanna });
        QCOMPARE(widgetUi->currentRoute(), customer_picker::route);

        // 799 wide: the phone bar with filter and search buttons, no field and no column.
        host->resize(799, 800);
        // 799 is the widest window that still gets the phone layout, one below the limit of 800.
        // The narrower 400 is set afterwards for the screenshots.
        QVERIFY(QTest::qWaitFor([&] { return picker->view() && !picker->view()->isLarge(); }, 3000));
        CustomerListView *phone = picker->view();
        QVERIFY(!phone->filterPanel());
        QVERIFY(!phone->searchField());
        QVERIFY(phone->action(QStringLiteral("filter")) && phone->action(QStringLiteral("search")));
        QVERIFY(!phone->action(QStringLiteral("reload_data")));
        host->resize(400, 800);
        QVERIFY(QTest::qWaitFor([&] { return !phone->body()->rows().isEmpty(); }, 3000));
        QVERIFY(saveScreenshotAt(
            host, QStringLiteral("customer_picker_") + language + QStringLiteral("_phone"), QSize(400, 800)));

        // The open search field hides title, back arrow and every action; its close icon brings them back.
        phone->action(QStringLiteral("search"))->tap();
        QVERIFY(QTest::qWaitFor([&] { return phone->searchField() != nullptr; }, 3000));
        // The bar stays the same object while the search field opens and closes; only its contents
        // change. That is why it can be kept and asked again below.
        CustomerAppBarWidget *bar = phone->appBar();
        QVERIFY(!bar->titleWidget() && !bar->backButton());
        for (const char *key : { "add_customer", "filter", "search" })
            QVERIFY2(!phone->action(QString::fromLatin1(key)), key);
        QVERIFY(!bar->windowMenu());
        QVERIFY(saveScreenshotAt(
            host, QStringLiteral("customer_picker_search_") + language + QStringLiteral("_phone"), QSize(400, 800)));
        QTest::mouseClick(qobject_cast<QAbstractButton *>(phone->searchField()->iconWidget()), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return phone->searchField() == nullptr && bar->backButton(); }, 3000));

        // The back arrow closes the page and forgets the customer controllers.
        bar->backButton()->tap();
        QVERIFY(QTest::qWaitFor([&] { return picker.isNull(); }, 3000));
        QVERIFY(!Registry::instance().isRegistered<CustomerController>());
        QVERIFY(!Registry::instance().isRegistered<CustomerDetailController>());
        // Leaving by the back arrow must not report a customer: the one entry is still the tap in
        // the wide layout.
        QCOMPARE(picked.pressed.size(), 1);
    }

    void thePickerSearchSendsTheKeywordEncoded()
    {
        QVERIFY(open(QStringLiteral("en")));
        Picked picked;
        QVERIFY(navigate(customer_picker::route, pickerArgs(picked, false)));
        auto *picker = qobject_cast<SaleCustomerScreen *>(widgetUi->topScreen());
        QVERIFY(QTest::qWaitFor([&] { return picker->view() && !picker->view()->body()->rows().isEmpty(); }, 8000));
        // Forgets the requests made while the page opened, so that the count below covers the
        // search alone.
        station->bo->clear();
        // Eleven keys are sent one after another, and yet only one request may follow.
        QTest::keyClicks(picker->view()->searchField()->lineEdit(), QStringLiteral("Tom & Jerry"));
        QVERIFY(waitForRequests(*station->bo, QStringLiteral("customer")));
        // Only the settled text is asked for, its blank and "&" encoded.
        const auto asked = station->bo->requestsTo(QStringLiteral("customer"));
        QCOMPARE(asked.size(), 1);
        // The raw query is compared because the decoded one would hide a mistake. A bare "&" in
        // the text would end the keyword parameter early and the back office would search for "Tom
        // " only.
        QVERIFY2(asked.front().rawQuery.startsWith("&keyword=Tom%20%26%20Jerry&$filter="), asked.front().rawQuery);
        QCOMPARE(asked.front().queryItem(QStringLiteral("keyword")), QStringLiteral("Tom & Jerry"));
        QCOMPARE(picker->customerController()->keyword(), QStringLiteral("Tom & Jerry"));
    }

    void thePickerWindowMenu_data()
    {
        QTest::addColumn<int>("os");
        QTest::addColumn<QStringList>("entries");
        // The names and their order must match the menu's actions. The Linux row expects the menu
        // without the entries for the window itself.
        QTest::newRow("Windows") << int(IPlatformInfo::Os::Windows)
                                 << QStringList { "synchronize", "minimize", "exit" };
        QTest::newRow("Linux") << int(IPlatformInfo::Os::Linux) << QStringList { "synchronize" };
    }
    void thePickerWindowMenu()
    {
        QFETCH(int, os);
        QFETCH(QStringList, entries);
        // Set before open(), so the station starts on the chosen system and the controller builds
        // its menu for it.
        station->platform->info->currentOs = IPlatformInfo::Os(os);
        QVERIFY(open(QStringLiteral("en")));
        Picked picked;
        QVERIFY(navigate(customer_picker::route, pickerArgs(picked, false)));
        auto *picker = qobject_cast<SaleCustomerScreen *>(widgetUi->topScreen());
        QVERIFY(QTest::qWaitFor(
            [&] { return picker->view() && !picker->customerController()->popupMenuItems().empty(); }, 8000));
        // The menu follows the controller's entries, which arrive after the first page.
        QStringList shown;
        QVERIFY(QTest::qWaitFor(
            [&] {
                // The list is read anew in each pass; without clearing it the entries of earlier
                // passes would pile up and never match.
                shown.clear();
                for (QAction *a : picker->view()->appBar()->windowMenu()->menu()->actions())
                    shown << a->objectName();
                return shown == entries;
            },
            3000));
        QCOMPARE(shown, entries);
    }

    // The two rows stand for the picker's two kinds of opener, which differ only in whether they
    // pass the callback for a saved customer.
    void addingFromThePickerNeedsTheSavedCallback_data()
    {
        QTest::addColumn<bool>("withSaved");
        QTest::newRow("from the sale") << true;
        QTest::newRow("from a list filter") << false;
    }
    void addingFromThePickerNeedsTheSavedCallback()
    {
        QFETCH(bool, withSaved);
        QVERIFY(open(QStringLiteral("en"), [this] { station->bo->setSetting(69, QStringLiteral("0")); }));
        Picked picked;
        QVERIFY(navigate(customer_picker::route, pickerArgs(picked, withSaved)));
        auto *picker = qobject_cast<SaleCustomerScreen *>(widgetUi->topScreen());
        QVERIFY(QTest::qWaitFor([&] { return picker->view() != nullptr; }, 3000));
        CustomerAppBarActionButtonWidget *add = picker->view()->action(QStringLiteral("add_customer"));
        // The button is visible in both cases. Without the callback it is the tap that has no
        // effect.
        QVERIFY(add && add->isVisible());
        add->tap();
        // One turn of the event loop gives the form a chance to open, so the row that expects it
        // to stay closed does not pass too early.
        QTest::qWait(0);
        QCOMPARE(widgetUi->currentRoute(), withSaved ? customer_routes::addCustomer : customer_picker::route);
        if (withSaved)
            QVERIFY(widgetUi->currentArguments().value(customer_routes::argIsFromSale).toBool());
    }

    // Picks another customer for a bill that already carries a membership discount. The discount
    // belonged to the former customer's card, so its code and note must leave the bill with that
    // customer.
    void aPickedCustomerGoesOnTheBillAndThePickerCloses()
    {
        SaleController *c = openSaleWithCard();
        QVERIFY(c);
        // The bill card's menu: "change_customer". The menu goes with the card, which the new customer redraws.
        QMenu *menu = sale.largeScreen()->information()->openCustomerMenu();
        // The entry is found by its translated text. If no entry has it, change stays null and the
        // test ends below instead of triggering nothing.
        QAction *change = nullptr;
        for (QAction *a : menu->actions()) {
            if (a->text() == translate(QStringLiteral("change_customer")))
                change = a;
        }
        QVERIFY(change);
        change->trigger();
        QPointer<SaleCustomerScreen> picker = sale.waitPage<SaleCustomerScreen>();
        QVERIFY(picker);
        QVERIFY(QTest::qWaitFor([&] { return picker->view() && rowOf(picker->view(), kRithy); }, 8000));
        rowOf(picker->view(), kRithy)->tap();

        // Another customer: the card's code and note go, the picker closes and the customer state with it.
        QCOMPARE(c->sale().customer_id, kRithy);
        // value_or makes an unset field and an empty one equal; the test accepts either as "no
        // discount".
        QCOMPARE(c->sale().discount_code.value_or(QString()), QString());
        QCOMPARE(c->sale().discount_note.value_or(QString()), QString());
        QVERIFY(QTest::qWaitFor([&] { return saleUi()->currentRoute() == sale_routes::saleScreen; }, 3000));
        QVERIFY(QTest::qWaitFor([&] { return picker.isNull(); }, 3000));
        QVERIFY(!Registry::instance().isRegistered<CustomerController>());
        // The information card is fetched again in each pass because the change of customer
        // redraws it.
        QVERIFY(QTest::qWaitFor(
            [&] {
                return sale.largeScreen()->information()->customerTexts().join(u'|').contains(
                    QStringLiteral("Rithy Kim"));
            },
            3000));
    }

    // The counterpart to picking a row: a customer created from the picker also goes on the bill,
    // but the discount stays and so does the picker.
    void aCustomerSavedFromThePickerGoesOnTheBillAndThePickerStays()
    {
        SaleController *c = openSaleWithCard();
        QVERIFY(c);
        sale_fixture::setSetting(69, QStringLiteral("0"));
        // Opens the picker through the controller's own handler, while the test before this one
        // goes through the card's menu.
        c->onSearchCustomerPressed();
        QPointer<SaleCustomerScreen> picker = sale.waitPage<SaleCustomerScreen>();
        QVERIFY(QTest::qWaitFor([&] { return picker->view() != nullptr; }, 3000));
        picker->view()->action(QStringLiteral("add_customer"))->tap();
        // If the form did not appear, the helper's first check catches the null page, and the line
        // after this one ends the test.
        saveNewCustomer(sale.waitPage<AddCustomerScreenWidget>(), QStringLiteral("Mealea"));
        QVERIFY(!QTest::currentTestFailed());

        // Asks only whether the name is contained, since the bill may show it together with other
        // parts such as the code.
        QVERIFY(QTest::qWaitFor(
            [&] { return c->sale().customer_name.value_or(QString()).contains(QStringLiteral("Mealea")); }, 8000));
        // The id must be set and must not be the empty uuid, which would mean that the bill points
        // to no stored customer.
        QVERIFY(c->sale().customer_id && !uuid::isEmpty(*c->sale().customer_id));
        // A saved customer keeps the card's discount, and the picker stays for another choice.
        QCOMPARE(c->sale().discount_code, QStringLiteral("MSC_1001"));
        QVERIFY(QTest::qWaitFor([&] { return saleUi()->currentRoute() == customer_picker::route; }, 3000));
        QVERIFY(!picker.isNull());
    }

    void theHomeEntryOpensTheCustomerList()
    {
        QVERIFY(open(QStringLiteral("en"), {}, true));
        // Calls the Ui directly and judges by the type of the page on top, so the test does not
        // depend on the route name the home entry ends up under.
        widgetUi->navigate(home_routes::customer, {});
        QVERIFY(qobject_cast<CustomerScreen *>(widgetUi->topScreen()));
    }

private:
    // registerAll: every route as the terminal registers them, else the text sheets and customer pages.
    bool open(const QString &language, const std::function<void()> &beforeStart = {}, bool registerAll = false)
    {
        // Port 0 means that the back office is not listening yet, and listen() returning 0 means
        // that it could not. A test that has already started it keeps its port.
        if (station->bo->port() == 0 && station->bo->listen() == 0)
            return false;
        // The callback runs between listening and starting. Customers, cards, features and
        // settings placed here are seen by the very first load.
        if (beforeStart)
            beforeStart();
        if (!startWithGroups(*station))
            return false;
        // Both places hold the language. They are set after the start and before any widget
        // exists, so every text is built in the test's language.
        App::currentLanguage = language;
        Language::setCurrent(language);
        host = new QWidget;
        host->resize(1280, 800);
        widgetUi = new WidgetUi(host);
        // Makes the host the owner, so deleting the host in cleanup() also deletes the Ui and its
        // pages.
        widgetUi->setParent(host);
        ui_port::install(widgetUi);
        if (registerAll) {
            registerUiRoutes(*widgetUi);
        } else {
            registerTextInputSheets(*widgetUi);
            registerCustomerScreens(*widgetUi);
        }
        widgetUi->setRoot(new QWidget);
        host->show();
        // Waits until the window is really shown; keyboard focus and screenshots depend on it.
        return QTest::qWaitForWindowExposed(host);
    }

    // The list, then Vanna Chea's row: her detail page; null when it does not open.
    CustomerDetailScreenWidget *openVannasDetail()
    {
        if (!navigate(customer_routes::customerScreen))
            return nullptr;
        auto *list = qobject_cast<CustomerScreen *>(widgetUi->topScreen());
        // Three rows are the fixture's own customers; the test must not tap before the second one
        // is there.
        if (!QTest::qWaitFor([&] { return list->view() && list->view()->body()->rows().size() >= 3; }, 8000))
            return nullptr;
        // Vanna is the second row in the list's order. A customer sorted before her would shift
        // this index and open another page.
        list->view()->body()->rows().at(1)->tap();
        if (!QTest::qWaitFor([&] { return widgetUi->currentRoute() == customer_routes::customerDetail; }, 3000))
            return nullptr;
        return qobject_cast<CustomerDetailScreenWidget *>(widgetUi->topScreen());
    }

    // Navigation takes effect within the call, so the route can be compared at once. It returns
    // false if another page, or none, is on top afterwards; what the page loads comes later and
    // has to be waited for.
    bool navigate(const QString &route, const QVariantMap &args = {})
    {
        widgetUi->navigate(route, args);
        return widgetUi->currentRoute() == route;
    }

    // Fills the new-customer form with a name and the first group, then saves.
    void saveNewCustomer(AddCustomerScreenWidget *form, const QString &name)
    {
        // A failing QVERIFY returns from this function only. Callers therefore have to check
        // QTest::currentTestFailed() right after it.
        QVERIFY(form && form->view());
        CustomerScreenDialogAddCustomer *fields = form->view()->form();
        QTest::keyClicks(fields->field(QStringLiteral("customer_name_en"))->field()->lineEdit(), name);
        // The first entry is the group with id 1. As in the form's own test, activated has to be
        // emitted by hand because setCurrentIndex does not send it.
        fields->groupDropdown()->comboBox()->setCurrentIndex(0);
        Q_EMIT fields->groupDropdown()->comboBox()->activated(0);
        // The controller may take the group over a little later. Saving before that would send a
        // customer without a group.
        QVERIFY(QTest::qWaitFor([&] { return form->controller()->editCustomer().customer_group_id == 1; }, 3000));
        // Does not wait for the save to finish: each caller waits for its own result, the new
        // detail page or the name on the bill.
        form->view()->saveButton()->tap();
    }

    // The desktop sale screen of the fixture's open bill with Vanna and her membership card's discount on it.
    SaleController *openSaleWithCard()
    {
        // From here on station is null and cleanup() skips its part for it. The members host and
        // widgetUi are not set on this path either, so callers must use sale and saleUi().
        station.reset(); // the sale brings its own station
        if (!sale.start())
            return nullptr;
        SaleController *c = sale.openSale(QStringLiteral("en"), 1280);
        if (!c)
            return nullptr;
        // The changes below go to the bill itself and are not shown until refresh() is called. All
        // fields are set first, so the screen is told once, with customer and discount together.
        SaleModel &bill = c->sale.raw();
        // Read from the sale's own station, which also holds a Vanna under the same id. The back
        // office's stored record is used, so name and group match what the picker lists.
        bill.customer
            = CustomerModel::fromJson(*sale.station->bo->store().findById(QStringLiteral("Customer"), kVanna));
        bill.customer_id = kVanna;
        // The same form the card dialog writes, the prefix "MSC_" and the card's code. The two
        // bill tests tell by this field whether the discount was dropped or kept.
        bill.discount_code = QStringLiteral("MSC_1001");
        bill.discount_note = QStringLiteral("Gold");
        c->sale.refresh();
        return c;
    }

    // The sale runs in a WidgetUi of its own. The member widgetUi is set only by open(), which the
    // two bill tests do not call.
    WidgetUi *saleUi() const { return sale.widgetUi; }

    // Types a code as a keyboard-wedge scanner does, ending with Enter.
    void scan(const QString &code)
    {
        // A scanner acts as a keyboard, so its keys go wherever the focus is, and to the window if
        // nothing has it.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : host;
        QTest::keyClicks(target, code);
        // The focus is asked for again because the typed characters may have moved it; Enter has
        // to follow them.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : host, Qt::Key_Return);
    }

    std::unique_ptr<Station> station;
    // Owns widgetUi and, through it, the pages. Null until open() succeeds that far, which makes
    // the delete in cleanup() harmless for a test that never opened a window.
    QWidget *host = nullptr;
    WidgetUi *widgetUi = nullptr;
    // Used by the two tests with a real bill. It has its own station and its own WidgetUi, apart
    // from the members above.
    adjust_fixture::AdjustScreens sale;
};

// Enters the class in the common runner as a test that needs a screen. The class with its Q_OBJECT
// stands in a .cpp, so the moc output has to be included after it.
ORLIX_REGISTER_GUI_TEST(TstCustomerScreens)
#include "tst_customer_screens.moc"
