// The expense pages on screen: what the list, its app bar, panel, tiles, chips and rows show at 520, 900
// and 1300 wide, the detail page, the form's labels, and screenshots in both languages.

#include "core/app/setup_locator.h"
#include "core/controllers/expense_controllers/expense_routes.h"
#include "core/languages/language.h"
#include "expense_fixture.h"
#include "models/test_registry.h"
#include "screenshot.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/expense_screens/expense_add_widget.h"
#include "ui/screens/expense_screens/expense_detail_screen.h"
#include "ui/screens/expense_screens/expense_filter_widgets.h"
#include "ui/screens/expense_screens/expense_screen.h"
#include "ui/screens/expense_screens/expense_screen_widget.h"
#include "ui/screens/expense_screens/expense_screens.h"
#include "ui/widgets/filter_panel_widget.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/label_status_widget.h"
#include "ui/widgets/text_input/dropdown_button_widget.h"
#include "ui/widgets/text_input/filter_chip_widget.h"
#include "ui/widgets/text_input/text_field_widget.h"
#include "ui/widgets/text_input/text_input_sheets.h"
#include "ui/widgets/text_widget.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>

using namespace expense_fixture;

// Shows the real expense pages in a host window and reads the widgets back, with the Station
// supplying data behind them. openList() seeds three expenses, puts a WidgetUi in place of the
// fake UI, registers the pages and waits for the loaded list; the tests then tap, resize() and
// navigate from there. Layouts and page changes take turns of the event loop, so most checks first
// wait for a visible sign of the change. cleanup() hands the UI port back before the window is
// deleted.
class TstExpenseScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        setupLocator();
        // Registered before any widget is built. A failure here makes Qt Test skip every test of
        // the class.
        QVERIFY(registerWidgetFonts());
    }
    void init() { station = std::make_unique<Station>(); }
    // The order matters. The port is handed back first, because the WidgetUi it points to is a
    // child of host and dies with it; the widgets go next, while the station they work with still
    // exists. After an early failure host is null, and deleting null does nothing.
    void cleanup()
    {
        if (station)
            ui_port::install(&station->fakeUi());
        delete host;
        host = nullptr;
        station.reset();
    }

    // The filter panel appears somewhere between 520 and 900 wide, and the tiles grow from 70 to
    // 80 between 900 and 1300, so the rows cover both sides of both changes.
    void theListByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("panel");
        QTest::addColumn<int>("tileHeight");
        QTest::newRow("520") << 520 << false << 70;
        QTest::newRow("900") << 900 << true << 70;
        QTest::newRow("1300") << 1300 << true << 80;
    }
    void theListByWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, panel);
        QFETCH(int, tileHeight);
        ExpenseLargeScreen *list = openList(QStringLiteral("en"));
        QVERIFY(list);
        resize(width);
        // The list opens 1280 wide and is laid out anew after the resize; the tile height shows
        // when that has happened.
        QVERIFY(waitUntil([&] {
            return list->body()->tiles().size() == 2 && list->body()->tiles().front()->height() == tileHeight;
        }));
        QCOMPARE(list->filterColumn()->isVisible(), panel);
        ExpenseScreenAppBarWidget *bar = list->appBar();
        // With the panel on show, the bar offers reload and an open search field; without it,
        // filter and search buttons take their place. The add button is there at each width.
        QCOMPARE(bar->action(QStringLiteral("reload_data")) != nullptr, panel);
        QCOMPARE(bar->action(QStringLiteral("filter")) != nullptr, !panel);
        QCOMPARE(bar->action(QStringLiteral("search")) != nullptr, !panel);
        QVERIFY(bar->action(QStringLiteral("add")));
        QCOMPARE(bar->searchField() != nullptr, panel);

        const ExpenseKPIWidget *amount = list->body()->tiles().at(1);
        // The three expenses of the open list: 25.50, 10 and 4.
        QCOMPARE(amount->valueText()->text(), width >= 1200 ? App::numberFormat(39.5) : App::mainCurrencyFormat(39.5));
        QCOMPARE(list->body()->tiles().front()->valueText()->text(), App::numberFormat(3));

        // Rows wider than 500 carry the currency badge; only the open shift's rows have a menu.
        const auto rows = list->body()->rows();
        QCOMPARE(rows.size(), 3);
        for (ExpenseListTileWidget *row : rows) {
            QVERIFY(row->badge());
            // The third expense was seeded with another shift's id, so it is the one row without a
            // menu.
            const bool openShift = row->expense().cashier_shift_id == kShift;
            QCOMPARE(row->menuButton() != nullptr, openShift);
        }
        // The row does not show the stored name as it stands: seeded as "Office Supplies", it
        // reads in lower case with an underscore.
        QCOMPARE(rows.front()->itemText(), QStringLiteral("office_supplies"));
        QCOMPARE(rows.front()->syncMark()->text().trimmed(), translate(QStringLiteral("not_synced")));
        QCOMPARE(rows.at(1)->syncMark()->text().trimmed(), translate(QStringLiteral("synced")));

        // The panel lists neither the default nor the built-in users; the sheet lists every user.
        if (panel) {
            DropdownBase *users = list->filterPanel()->form()->dropdown(QStringLiteral("user"));
            QCOMPARE(users->comboBox()->count(), int(App::userList.size()));
        }
    }

    void thePhoneRowsAndTheSheet()
    {
        ExpenseLargeScreen *list = openList(QStringLiteral("en"));
        QVERIFY(list);
        // At 400 the rows are under the 500 that the currency badge needs, so its absence is the
        // sign that the narrow layout is in place.
        resize(400);
        QVERIFY(waitUntil([&] { return !list->body()->rows().isEmpty() && !list->body()->rows().front()->badge(); }));
        ExpenseListTileWidget *row = list->body()->rows().at(1);
        // The expected text begins with a space.
        QCOMPARE(row->byText(), QStringLiteral(" sokha / ") + App::dateTimeFormat(row->expense().created_date));
        list->appBar()->action(QStringLiteral("filter"))->tap();
        QVERIFY(widgetUi->isBottomSheetOpen());
        // The cast gives null if some other sheet was opened, which the next check catches.
        auto *sheet = qobject_cast<ExpenseBottomSheetWidget *>(widgetUi->currentSheet());
        QVERIFY(sheet);
        // One entry more than the panel's dropdown, which has exactly as many as there are users.
        QCOMPARE(sheet->form()->dropdown(QStringLiteral("user"))->comboBox()->count(), int(App::userList.size()) + 1);
        QVERIFY(saveScreenshots(host, QStringLiteral("expense_filter_sheet")));
        // Searching applies the form and also closes the sheet.
        qobject_cast<ButtonWidget *>(sheet->form()->searchButton())->tap();
        QVERIFY(!widgetUi->isBottomSheetOpen());
        // The phone search replaces the title.
        list->appBar()->action(QStringLiteral("search"))->tap();
        // The bar is rebuilt after the tap, so the field has to be waited for before the title and
        // the add button are checked for absence.
        QVERIFY(waitUntil([&] { return list->appBar()->searchField() != nullptr; }));
        QVERIFY(!list->appBar()->titleWidget());
        QVERIFY(!list->appBar()->action(QStringLiteral("add")));
    }

    void theDateChip()
    {
        // Set before the list opens, because the controller takes its first date range from the
        // clock.
        station->clock.set(DateTime::local(2024, 6, 1, 10, 0));
        ExpenseLargeScreen *list = openList(QStringLiteral("en"));
        QVERIFY(list);
        ExpenseController *c = Registry::instance().find<ExpenseController>();
        QVERIFY(c);
        // Today's single day: nothing to remove, and no clear-all without other filters.
        FilterChipWidget *chip = list->body()->chip(QStringLiteral("dateChip"));
        QVERIFY(chip);
        QCOMPARE(chip->textLabel()->text(), translate(QStringLiteral("date")) + QStringLiteral(": 2024-06-01"));
        // The button exists but is hidden. isHidden() asks about the button itself, while
        // isVisible() would also be false if only a parent were not shown.
        QVERIFY(chip->removeButton()->isHidden());
        QVERIFY(!list->body()->clearAll());

        // A range holds its first and last day. Setting it changes nothing in the list until
        // onFilterClick() applies it together with the user.
        c->dateRanges = std::vector<DateTime> { DateTime::local(2024, 3, 1), DateTime::local(2024, 3, 3) };
        c->onSelectUser(c->filterUserList().at(2));
        c->onFilterClick();
        // The user chip did not exist before, so its appearance shows that the chips were rebuilt;
        // the date chip is then looked up anew rather than read through the old pointer.
        QVERIFY(waitUntil([&] { return list->body()->chip(QStringLiteral("userChip")) != nullptr; }));
        chip = list->body()->chip(QStringLiteral("dateChip"));
        // A range of several days is written as "2024-03-01 to 2024-03-03", whereas the single day
        // above had one date only.
        QCOMPARE(chip->textLabel()->text(),
            translate(QStringLiteral("date")) + QStringLiteral(": 2024-03-01 ") + translate(QStringLiteral("to"))
                + QStringLiteral(" 2024-03-03"));
        QVERIFY(!chip->removeButton()->isHidden());
        QVERIFY(list->body()->clearAll());
        QVERIFY(
            list->body()->chip(QStringLiteral("userChip"))->textLabel()->text().endsWith(QStringLiteral("Sok Sokha")));
        // The panel's date box shows the pending range.
        QCOMPARE(list->filterPanel()->form()->dateBox()->text(),
            translate(QStringLiteral("select_date")) + QStringLiteral(" \n2024-03-01 ")
                + translate(QStringLiteral("to")) + QStringLiteral(" 2024-03-03"));
    }

    void detailAndForm_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("Khmer") << "kh";
    }
    // Walks from the list to the detail page and on to the form, in each language, and saves a
    // picture of all three.
    void detailAndForm()
    {
        QFETCH(QString, language);
        ExpenseLargeScreen *list = openList(language);
        QVERIFY(list);
        QVERIFY(saveScreenshots(host, QStringLiteral("expense_list_") + language));

        // An expense of an earlier shift: no edit action.
        const auto rows = list->body()->rows();
        rows.at(2)->tap();
        QVERIFY(waitUntil([&] { return widgetUi->currentRoute() == expense_routes::detailScreen; }));
        auto *detail = qobject_cast<ExpenseDetailScreen *>(widgetUi->topScreen());
        // The third row belongs to another shift, and an expense can be edited only while its own
        // shift is open.
        QVERIFY(detail && !detail->view()->editButton());
        widgetUi->back();

        rows.at(1)->tap();
        QVERIFY(waitUntil([&] { return widgetUi->currentRoute() == expense_routes::detailScreen; }));
        detail = qobject_cast<ExpenseDetailScreen *>(widgetUi->topScreen());
        QVERIFY(detail->view()->editButton());
        QCOMPARE(detail->view()->row(QStringLiteral("reference"))->value(), QStringLiteral("REF-2"));
        QCOMPARE(detail->view()->row(QStringLiteral("amount"))->value(), App::currencyFormat(1, 10));
        QCOMPARE(detail->view()->row(QStringLiteral("shift"))->value(), QStringLiteral("CS-000001"));
        // This record was given an editor and a time of change in openList(), so it has a line for
        // that besides the one for its creation.
        QCOMPARE(detail->view()->auditLines().size(), 2);
        QVERIFY(saveScreenshots(host, QStringLiteral("expense_detail_") + language));

        detail->view()->editButton()->tap();
        QVERIFY(waitUntil([&] { return widgetUi->currentRoute() == expense_routes::addScreen; }));
        auto *add = qobject_cast<ExpenseAddWidget *>(widgetUi->topScreen());
        QVERIFY(add);
        // The window is still 1280 wide, where the form shows labels above its fields; they appear
        // once the page is laid out.
        QVERIFY(waitUntil([&] { return add->form()->showsLabels(); }));
        QCOMPARE(add->form()->field(QStringLiteral("reference"))->text(), QStringLiteral("REF-2"));
        // The amount 10 comes back into the field with one decimal.
        QCOMPARE(add->form()->field(QStringLiteral("amount"))->text(), QStringLiteral("10.0"));
        QCOMPARE(add->form()->dropdown(QStringLiteral("category"))->comboBox()->currentText(),
            QStringLiteral("Kitchen Supplies"));
        QVERIFY(saveScreenshots(host, QStringLiteral("expense_form_") + language));
        // 520 wide: hints only.
        resize(520);
        QVERIFY(waitUntil([&] { return !add->form()->showsLabels(); }));
        QVERIFY(add->form()->field(QStringLiteral("reference"))->options().label.isEmpty());
    }

private:
    // Returns null when any stage fails, and the callers check it with QVERIFY. Everything is set
    // up before the navigation, as that builds the page and starts loading.
    ExpenseLargeScreen *openList(const QString &language)
    {
        if (!startStation(*station))
            return nullptr;
        // A reference into the back office's own data, so the rows pushed here are what the list
        // will load.
        Json &rows = station->bo->collection(QStringLiteral("Expense"));
        rows.push_back(expenseRow(1, 25.5, QStringLiteral("Office Supplies")));
        rows.push_back(expenseRow(2, 10));
        Json earlier
            = expenseRow(3, 4, QStringLiteral("Water"), QStringLiteral("c5000009-0000-4000-8000-000000000009"));
        earlier["last_modified_by"] = "sokha";
        rows.push_back(earlier);
        rows[1]["last_modified_by"] = "admin";
        rows[1]["last_modified_date"] = "2024-06-01T09:15:00.000";
        // The language is set in both places before any widget exists, so that texts made during
        // construction are already in it.
        App::currentLanguage = language;
        Language::setCurrent(language);
        host = new QWidget;
        host->resize(1280, 800);
        widgetUi = new WidgetUi(host);
        // Makes host the owner, so deleting host in cleanup() takes the WidgetUi along.
        widgetUi->setParent(host);
        // From here on navigation and sheets go to real widgets and no longer to the fake UI,
        // until cleanup() puts that back.
        ui_port::install(widgetUi);
        registerTextInputSheets(*widgetUi);
        registerExpenseScreens(*widgetUi);
        widgetUi->setRoot(new QWidget);
        host->show();
        // Visibility checks and layouts need a window that is really on screen, because a child of
        // an unshown window does not count as visible.
        if (!QTest::qWaitForWindowExposed(host))
            return nullptr;
        widgetUi->navigate(expense_routes::expenseScreen, {});
        auto *screen = qobject_cast<ExpenseScreen *>(widgetUi->topScreen());
        if (!screen)
            return nullptr;
        ExpenseLargeScreen *list = screen->view();
        // Rows alone are not enough: the controller must also have finished loading, or a late
        // reload could replace the rows a test holds.
        if (!waitUntil([&] { return list->body()->rows().size() == 3 && !screen->controller()->isLoading(); }, 8000))
            return nullptr;
        (void)station->settle();
        return list;
    }

    void resize(int width)
    {
        host->resize(width, 800);
        // Lets the events of the resize be handled once. Layouts that need more turns are waited
        // for by the callers.
        QTest::qWait(0);
    }

    std::unique_ptr<Station> station;
    // Deleted by hand in cleanup(), since it has to go before the station does.
    QWidget *host = nullptr;
    WidgetUi *widgetUi = nullptr;
};

ORLIX_REGISTER_GUI_TEST(TstExpenseScreens)
#include "tst_expense_screens.moc"
