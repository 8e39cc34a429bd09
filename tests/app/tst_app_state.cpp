/*
 * Exercises App's lookups, setting rules, permission checks and dialogs by writing its shared
 * static members directly and reading the answers back. Because that state outlives a test, init()
 * resets it first, and each test then fills in what it needs. Fakes stand in for the UI, the clock
 * and the platform, so the tests can count snackbars and sleeps, choose the time and operating
 * system, and run callbacks handed to a dialog.
 */
#include "core/app/app.h"
#include "core/languages/language.h"
#include "fake_clock.h"
#include "fake_platform.h"
#include "fake_ui.h"
#include "wait_until.h"
#include "models/test_registry.h"

#include <QTest>

namespace {
SettingModel setting(int id, const QString &value)
{
    SettingModel s;
    s.id = id;
    s.setting_value = value;
    return s;
}

// The permissions are JSON text, an array of objects with an option_name; std::nullopt makes a
// user who has none recorded.
UserModel userWith(const std::optional<QString> &permissions)
{
    UserModel u;
    u.id = 3;
    u.username = QStringLiteral("dara");
    u.permission_options = permissions;
    return u;
}
} // namespace

class TstAppState : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so a row that
    // sets nothing, such as "absent" in tipProduct, does not see the previous row's settings.
    void init()
    {
        App::resetForTests();
        Language::setCurrent(QStringLiteral("en"));
    }

    void settingsAndConfigRows()
    {
        QVERIFY(!App::settingValue(18));
        // Two rows share id 52 and the first one wins. The default-built row at the end must not
        // be taken for a match when 53 is looked up.
        App::settingList = {setting(52, QStringLiteral("first")), setting(52, QStringLiteral("second")), {}};
        QCOMPARE(App::settingValue(52), std::optional<QString>(QStringLiteral("first")));
        QVERIFY(!App::settingValue(53));

        ConfigDataModel wifi;
        wifi.config_type = QStringLiteral("wifi");
        wifi.data = QStringLiteral("secret");
        App::configDataList = {wifi};
        QCOMPARE(App::getConfig(QStringLiteral("wifi")).data, std::optional<QString>(QStringLiteral("secret")));
        // A missing config comes back as a row without data, so callers test the data and not the
        // row.
        QVERIFY(!App::getConfig(QStringLiteral("outlet_config")).data);

        SystemFeatureModel kot;
        kot.feature_code = QStringLiteral("KOT");
        App::systemFeatureList = {kot};
        QVERIFY(App::systemHasFeature(QStringLiteral("KOT")));
        QVERIFY(!App::systemHasFeature(QStringLiteral("kot")));
    }

    void lookupsWithoutAMatch()
    {
        // A null id gives nothing, while the unknown id 9 below gives a currency without an id; a
        // caller has to tell these two misses apart.
        QVERIFY(!App::getCurrency(std::nullopt));
        CurrencyModel usd;
        usd.id = 1;
        usd.is_main = true;
        CurrencyModel khr;
        khr.id = 2;
        // The main currency is placed second, so the is_main flag has to decide and not the
        // position in the list.
        App::currencyList = {khr, usd};
        QCOMPARE(App::getCurrency(2)->id, std::optional<int>(2));
        QVERIFY(!App::getCurrency(9)->id); // an empty currency, not nothing
        QCOMPARE(App::mainCurrency().id, std::optional<int>(1));

        PaymentTypeModel card;
        card.currency_id = 1;
        card.payment_type_group = QStringLiteral("Card");
        App::paymentTypeList = {card};
        // The card is already in main currency 1, so its group is what rules it out. The cash type
        // copied from it keeps that currency and is accepted.
        QVERIFY(!App::mainPaymentType());
        PaymentTypeModel cash = card;
        cash.payment_type_group = QStringLiteral("Cash");
        cash.id = 5;
        App::paymentTypeList.push_back(cash);
        QCOMPARE(App::mainPaymentType()->id, std::optional<int>(5));

        // What a miss returns depends on the lookup: a sale type is a white blank without an id, a
        // sale status has id 0, and a sale product status is nothing at all.
        const SaleTypeModel blank = App::getSaleType(QStringLiteral("Nope"));
        QCOMPARE(blank.color, std::optional<QString>(QStringLiteral("#FFFFFF")));
        QCOMPARE(blank.sort_order, 0);
        QVERIFY(!blank.id);
        QCOMPARE(App::getSaleStatus(4).id, std::optional<int>(0));
        QVERIFY(!App::getSaleProductStatus(2));
        QVERIFY(App::getUnit(3).has_value()); // empty list: an empty unit
        UnitModel kg;
        kg.id = 1;
        App::unitList = {kg};
        // Once the list holds a unit, an unknown id gives nothing, unlike the empty unit returned
        // for the empty list.
        QVERIFY(!App::getUnit(3));
        QVERIFY(!App::getCurrentTax());
        QVERIFY(!App::isHasTax());
    }

    void stationQuestions()
    {
        QVERIFY(!App::isOrderStation());
        App::currentStation.order_station_allow_payment = false;
        // The flag is false, yet payment is allowed: it counts only once the station is an order
        // station.
        QVERIFY(App::orderStationAllowPayment());
        App::currentStation.is_order_station = true;
        QVERIFY(!App::orderStationAllowPayment());
        App::currentStation.order_station_allow_payment = true;
        QVERIFY(App::orderStationAllowPayment());

        App::currentStation.id = QStringLiteral("st-1");
        TaxConfigurationModel row;
        row.station_id = QStringLiteral("st-1");
        // A rate on the second tax is enough for the station to count as taxed, provided the row
        // carries the current station's id.
        row.tax_2_rate = 0.1;
        App::taxConfigurationList = {row};
        QVERIFY(App::isHasTax());
    }

    void tipProduct_data()
    {
        QTest::addColumn<QString>("setting"); // "-" for absent
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("isTip");
        QTest::newRow("absent") << "-" << 0 << false;
        QTest::newRow("not a number") << "abc" << 0 << false;
        QTest::newRow("zero") << "0" << 0 << false;
        QTest::newRow("known product") << "77" << 77 << true;
        // The id is still reported as 78 because tipProductId() does not consult the product list;
        // isTipProduct() does, and the list holds only 77.
        QTest::newRow("unknown product") << "78" << 78 << false;
    }
    void tipProduct()
    {
        QFETCH(QString, setting);
        QFETCH(int, id);
        QFETCH(bool, isTip);
        // The fetched local named setting hides the helper function, hence the leading :: in the
        // call.
        if (setting != "-")
            App::settingList = {::setting(114, setting)};
        ProductModel p;
        p.id = 77;
        App::productList = {p};
        QCOMPARE(App::tipProductId(), id);
        QCOMPARE(App::isTipProduct(), isTip);
    }

    void closingMomentOfTheWorkingDay_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("now");
        QTest::addColumn<bool>("passed");
        // The working date is 5 January, so "Next Day" at 02:00 closes at 02:00 on the 6th:
        // 01:59:59 is still before it and 02:00:01 is past it.
        QTest::newRow("next day, before") << "Next Day" << "02:00" << "2024-01-06T01:59:59" << false;
        QTest::newRow("next day, after") << "Next Day" << "02:00" << "2024-01-06T02:00:01" << true;
        QTest::newRow("same day, after") << "Same Day" << "02:00" << "2024-01-05T02:00:01" << true;
        QTest::newRow("same day, before") << "Same Day" << "23:30:00" << "2024-01-05T23:29:00" << false;
        // The clock stands weeks after the working day here, so a missing or unreadable time must
        // mean "not passed" rather than fall back to midnight.
        QTest::newRow("no time setting") << "Next Day" << "" << "2024-02-01T00:00:00" << false;
        QTest::newRow("unreadable time") << "Next Day" << "late" << "2024-02-01T00:00:00" << false;
    }
    void closingMomentOfTheWorkingDay()
    {
        QFETCH(QString, day);
        QFETCH(QString, time);
        QFETCH(QString, now);
        QFETCH(bool, passed);
        FakeClock clock(*DateTime::parse(now));
        ScopedClock scope(&clock);
        App::settingList = {setting(47, day), setting(48, time)};
        // Only the date of this value counts, not its 08:00: "Same Day" at 02:00 has already
        // passed at 02:00:01 on the 5th.
        App::currentWorkingDay.working_date = DateTime::local(2024, 1, 5, 8, 0);
        QCOMPARE(App::isConfirmCloseNextDate(), passed);
    }

    void languagesAndJsonSettings()
    {
        App::menuLang = QStringLiteral("kh");
        // Menu names fall back in both directions: with "kh" chosen a missing second text gives
        // the first, and with "en" a missing first text gives the second.
        QCOMPARE(App::getMenuLang(QStringLiteral("Rice"), std::nullopt), QStringLiteral("Rice"));
        QCOMPARE(App::getMenuLang(QStringLiteral("Rice"), QStringLiteral("បាយ")), QStringLiteral("បាយ"));
        App::menuLang = QStringLiteral("en");
        QCOMPARE(App::getMenuLang(std::nullopt, std::nullopt), QString());
        QCOMPARE(App::getMenuLang(std::nullopt, QStringLiteral("បាយ")), QStringLiteral("បាយ"));

        App::currentLanguage = QStringLiteral("kh");
        // Unlike getMenuLang(), textTranslate() has no fallback: a missing "kh" text gives an
        // empty string.
        QCOMPARE(App::textTranslate(QStringLiteral("Rice"), std::nullopt), QString());
        App::currentLanguage = QStringLiteral("en");
        QCOMPARE(App::textTranslate(QStringLiteral("Rice"), QStringLiteral("បាយ")), QStringLiteral("Rice"));

        App::currentLanguage = QStringLiteral("kh");
        App::settingList = {setting(51, QStringLiteral("Current Login Language")),
                            setting(18, QStringLiteral("[{\"receipt_name\":\"A\"},{\"receipt_name\":\"B\"}]")),
                            setting(50, QStringLiteral("not json"))};
        // The setting holds a phrase, not a language code, and it resolves to currentLanguage,
        // here "kh".
        QCOMPARE(App::printCloseReportLang(), QStringLiteral("kh"));
        QCOMPARE(App::getReceiptList().size(), size_t(2));
        // Text that is not JSON gives an empty list instead of an exception.
        QVERIFY(App::getLanguage().empty());
    }

    void snackbarRules()
    {
        ScopedFakeUi s;
        App::warning(QStringLiteral("w"), QStringLiteral("1"));
        // The first warning is still up, so this one is dropped and the count stays at 1.
        App::warning(QStringLiteral("w"), QStringLiteral("2"));
        QCOMPARE(s.ui.snackbars.size(), 1);

        // An error is dropped while one is on screen...
        App::error(QStringLiteral("e"), QStringLiteral("3"));
        QCOMPARE(s.ui.snackbars.size(), 1);
        // ...but may wait in the queue behind others when none is showing.
        s.ui.setSnackbarState(false, 1);
        App::error(QStringLiteral("e"), QStringLiteral("4"));
        QCOMPARE(s.ui.snackbars.size(), 2);
        App::alert(QStringLiteral("a"), QStringLiteral("5")); // the queue is not empty
        QCOMPARE(s.ui.snackbars.size(), 2);
    }

    void closingSnackbarWaitsOnlyWhenOneIsQueued()
    {
        ScopedFakeUi s;
        FakeClock clock;
        ScopedClock scope(&clock);
        bool done = false;
        // The close finishes asynchronously, so its callback sets a flag that is awaited for up to
        // 1000 ms. With no snackbar queued it must finish without sleeping.
        App::onCloseSnackBar().then([&] { done = true; });
        QVERIFY(waitUntil([&] { return done; }, 1000));
        QCOMPARE(clock.sleeps(), 0);

        App::warning(QStringLiteral("w"), QStringLiteral("m"));
        // Without this reset the next wait would end at once on the first call's result.
        done = false;
        App::onCloseSnackBar().then([&] { done = true; });
        QVERIFY(waitUntil([&] { return done; }, 1000));
        QCOMPARE(clock.sleeps(), 1);
        QVERIFY(!s.ui.hasQueuedSnackbars());
    }

    void confirmationDialog()
    {
        ScopedFakeUi s;
        // A null handler leaves the request without an onConfirm but still confirmable, and the
        // button label defaults to the translated "yes".
        App::confirmDialogBox(QStringLiteral("Delete?"), nullptr, QStringLiteral("Title"));
        QCOMPARE(s.ui.confirms.size(), 1);
        QVERIFY(!s.ui.confirms[0].onConfirm);
        QVERIFY(s.ui.confirms[0].canConfirm);
        QCOMPARE(s.ui.confirms[0].confirmLabel, translate(QStringLiteral("yes")));
        App::confirmDialogBox(QStringLiteral("m"), [] {}, QStringLiteral("t"), std::nullopt, false);
        QVERIFY(!s.ui.confirms[1].canConfirm);
    }

    void permissions()
    {
        ScopedFakeUi s;
        App::currentUser = userWith(QStringLiteral("[{\"option_name\":\"make_order\"}]"));
        QVERIFY(App::checkUserPermission(QStringLiteral("make_order")));
        // The name is one letter short of the granted one, so a match on part of the permission
        // text would wrongly pass. The refusal adds the one snackbar; the grant before it added
        // none.
        QVERIFY(!App::checkUserPermission(QStringLiteral("make_orde")));
        QCOMPARE(s.ui.snackbars.size(), 1);
        QCOMPARE(s.ui.lastSnackbar().message, translate(QStringLiteral("you_do_not_have_permission_to_perform_this_action")));
        // The earlier refusal's snackbar is cleared so that the empty check below proves the last
        // argument, true, keeps refusals silent.
        s.ui.reset();
        QVERIFY(!App::checkUserPermission(QStringLiteral("void"), userWith(std::nullopt), true));
        // Permission text that cannot be parsed refuses, just like having none.
        QVERIFY(!App::checkUserPermission(QStringLiteral("void"), userWith(QStringLiteral("{broken")), true));
        QVERIFY(s.ui.snackbars.isEmpty());
    }

    void authorizationOpensThePinDialogAndClearsTheActingUser()
    {
        ScopedFakeUi s;
        // Leftovers of an earlier authorization: authorized() must clear them, or the new action
        // could be attributed to the previous user.
        App::authUser = userWith(std::nullopt);
        App::authUserName = QStringLiteral("dara");
        bool ran = false;
        App::authorized([&] { ran = true; }, QStringLiteral("void_order"));
        QVERIFY(!App::authUser.id);
        QVERIFY(App::authUserName.isEmpty());
        const auto *opened = s.ui.lastOpened(QStringLiteral("authorize"));
        QVERIFY(opened);
        QCOMPARE(opened->args.value(QStringLiteral("permission")).toString(), QStringLiteral("void_order"));
        // The action travels to the dialog as a UiCallback inside its arguments; calling it here
        // plays the part of an accepted PIN.
        opened->args.value(QStringLiteral("onAuthorized")).value<UiCallback>()();
        QVERIFY(ran);
    }

    void windowMenuOnlyOnWindows()
    {
        FakePlatform platform;
        QVERIFY(App::windowTaskBar().empty());
        // The system is looked up on each call, so changing the fake between two calls is enough
        // to make the entries appear.
        platform.info->currentOs = IPlatformInfo::Os::Windows;
        const auto entries = App::windowTaskBar();
        QCOMPARE(entries.size(), size_t(2));
        QCOMPARE(entries[0].key, std::optional<QString>(QStringLiteral("minimize")));
        QCOMPARE(entries[0].iconCode, 0xe931); // "minimize" in the icon font
        QCOMPARE(entries[1].key, std::optional<QString>(QStringLiteral("exit")));
        QCOMPARE(entries[1].iconCode, 0xe5cd); // "close"
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its moc output has to be included after it;
// otherwise its meta-object would be missing at link time.
ORLIX_REGISTER_TEST(TstAppState)
#include "tst_app_state.moc"
